// Writes a made-up nodelist of about the given size, the same bytes for the
// same size: zones, regions and nets separated by ";" lines, hubs, Pvt, Down
// and Hold systems, long flag lists, CR LF line ends and a final 0x1A.
// For the search by name, one system in every 5000 has a sysop of its own,
// "Wanda_Quill", and one in every hundred "Pat_Rowan"; a net of 2000 nodes (more than the largest
// nets of the real FidoNet lists have) closes the list. Prints the last net's zone:net, its last
// node number and the large net's zone:net.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "nodelist_crc.h"

namespace {

uint32_t state = 2463534242u;

uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

const char *pick(const char *const *words, int count) {
    return words[next() % static_cast<uint32_t>(count)];
}

const char *const kPlaces[] = {"Hamburg_DE", "Berlin_DE",  "London_UK",  "Leeds_UK",   "Paris_FR",
                               "Lyon_FR",    "Ottawa_ON",  "Toronto_ON", "Sydney_NSW", "Perth_WA",
                               "Austin_TX",  "Houston_TX", "Moscow_RU",  "Kiev_UA",    "Oslo_NO"};
const char *const kNames[] = {"Harbor_Lights", "Night_Owl_BBS", "The_Tar_Pit", "Data_Haven",
                              "Citrus_Grove",  "Blue_Wave",     "Old_Pier",    "Iron_Gate_Mailbox",
                              "Sunset_Strip",  "Bit_Bucket",    "Lost_Modem",  "Pioneer_Point"};
const char *const kSysops[] = {"Ada_Bramwell", "Ben_Ortega",  "Carla_Mendez", "Dev_Patel",
                               "Ellen_Park",   "Frank_Ito",   "Gina_Russo",   "Hal_Jones",
                               "Iris_Cole",    "Jon_Kessler", "Kim_Nguyen",   "Lou_Becker"};
const char *const kFlags[] = {"CM,XA,V34,V42B,IBN,ITN,INA:bbs.example.net,U,ENC,NEC",
                              "XA,V32B,V42B,MNP,IBN,INA:fido.example.org",
                              "CM,MO,IBN:24555,ITN:60177,INA:mail.example.com,U,PING",
                              "XA,V34,IFC,IBN,INA:node.example.net,U,ICM,NC",
                              "CM,XX,H16,V32T,VFC,V42B,IBN,ITN,IVM,INA:b.example.de"};
const char *const kKeywords[] = {"", "", "", "", "", "", "", "", "Pvt", "Down", "Hold"};

int systems = 0;

void line(std::string &out, const char *keyword, int number, const char *name, int zone) {
    char text[400];
    ++systems;
    const char *sysop = systems % 5000 == 0   ? "Wanda_Quill"
                        : systems % 100 == 50 ? "Pat_Rowan"
                                              : pick(kSysops, 12);
    int length =
        std::snprintf(text, sizeof text, "%s,%d,%s,%s,%s,%d-%d-555-%04u,%s,%s\r\n", keyword, number,
                      name, pick(kPlaces, 15), sysop, zone * 10 + static_cast<int>(next() % 9),
                      static_cast<int>(next() % 900 + 100), next() % 10000,
                      (next() % 3) ? "33600" : "9600", pick(kFlags, 5));
    out.append(text, static_cast<std::size_t>(length));
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: generate_nodelist BYTES FILE\n");
        return 1;
    }
    const std::size_t target = std::strtoull(argv[1], nullptr, 10);
    FILE *file = std::fopen(argv[2], "wb");
    if (!file) {
        std::perror(argv[2]);
        return 1;
    }
    // The header states the CRC of the text after it, written once known.
    const std::string header =
        ";A Made-up Nodelist for Friday, December 18, 2026 -- Day number 352 : 00000\r\n";
    std::string out = header + ";A\r\n";
    uint16_t crc = 0;
    std::size_t counted = header.size(); // the bytes of out not yet in the CRC begin here
    auto flush = [&] {
        crc = crc16Update(crc, out.data() + counted, out.size() - counted);
        std::fwrite(out.data(), 1, out.size(), file);
        counted = 0;
    };
    int zone = 1, lastNet = 0, lastNode = 0, net = 100;
    std::size_t written = 0;
    auto size = [&] { return written + out.size(); };
    while (size() < target) {
        out += ";\r\n";
        line(out, "Zone", zone, "Zone_Coordinator", zone);
        for (int region = zone * 10; region < zone * 10 + 8 && size() < target; ++region) {
            out += ";\r\n";
            line(out, "Region", region, "Region_Coordinator", zone);
            for (int n = 0; n < 25 && size() < target; ++n, ++net) {
                out += ";\r\n";
                line(out, "Host", net, pick(kNames, 12), zone);
                out += ";E Net segment compiled by the net coordinator\r\n";
                int nodes = 20 + static_cast<int>(next() % 60);
                for (int node = 1; node <= nodes; ++node) {
                    bool hub = node % 20 == 1;
                    line(out, hub ? "Hub" : pick(kKeywords, 11), hub ? node * 100 : node,
                         pick(kNames, 12), zone);
                    lastNode = hub ? node * 100 : node;
                }
                lastNet = net;
            }
        }
        ++zone;
        if (out.size() > (1u << 24)) {
            flush();
            written += out.size();
            out.clear();
        }
    }
    const int largeNet = net;
    out += ";\r\n";
    line(out, "Host", largeNet, "Large_Net", zone - 1);
    for (int node = 1; node <= 2000; ++node)
        line(out, "", node, pick(kNames, 12), zone - 1);
    flush();
    std::fputc('\x1a', file);
    char digits[8];
    std::snprintf(digits, sizeof digits, "%05u", static_cast<unsigned>(crc));
    std::fseek(file, static_cast<long>(header.size() - 7), SEEK_SET);
    std::fwrite(digits, 1, 5, file);
    std::fclose(file);
    std::printf("%d:%d %d %d:%d\n", zone - 1, lastNet, lastNode, zone - 1, largeNet);
    return 0;
}
