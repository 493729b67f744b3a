// The walk over every entry of the nodelist, each with its full address and
// its kind, worked out from the Zone, Region and Host lines passed.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "list_opening.h"
#include "name_match.h"
#include "nodelist_session.h"
#include "nodelist_walk.h"
#include "temp_dir.h"

namespace {

struct Walked {
    std::string address;
    NodeKind kind;
    std::string name;
};

// Every entry of text, walked from its start or from a seek of percent.
std::vector<Walked> walk(const std::string &text, int32_t percent = 0) {
    TempDir dir;
    dir.write("nodelist.001", text);
    static NodelistSession session;
    openNodelist(&session, dir.file("nodelist").c_str());
    if (percent)
        seekNodelist(&session, percent);
    std::vector<Walked> entries;
    NodelistWalk place = startWalk(&session);
    static AddressedEntry found;
    while (nextEntry(&session, &place, &found)) {
        EXPECT_TRUE(found.known);
        entries.push_back({std::to_string(found.zone) + ":" + std::to_string(found.net) + "/" +
                               std::to_string(found.node),
                           found.entry.kind, found.entry.name});
    }
    closeNodelist(&session);
    return entries;
}

void expectWalked(const std::vector<Walked> &entries, const std::vector<Walked> &expected) {
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].address);
        EXPECT_EQ(entries[i].address, expected[i].address);
        EXPECT_EQ(entries[i].kind, expected[i].kind);
        EXPECT_EQ(entries[i].name, expected[i].name);
    }
}

TEST(NodelistWalk, AddressesEveryEntry) {
    const std::string longLine = ",9,Long," + std::string(600, 'x') + "\r\n";
    const std::vector<Walked> entries = walk(";A header\r\n"
                                             "Zone,2,Europe\r\n"
                                             ",2,Zone_Independent\r\n"
                                             ";E comment\r\n"
                                             "Region,24,Germany\r\n"
                                             "Pvt,1,Region_Independent\r\n"
                                             "\r\n"
                                             "Host,240,Berlin\r\n"
                                             "Hub,100,Spree\r\n"
                                             "hold,7,Held\r\n"
                                             "Down,6,Gone\r\n" +
                                             longLine +
                                             "Zone,3,Australasia\r\n"
                                             "Host,640,Brisbane\r\n"
                                             ",1,Riverside\x1a");
    expectWalked(entries, {
                              {"2:2/0", NODE_ZONE, "Europe"},
                              {"2:2/2", NODE_OTHER, "Zone Independent"},
                              {"2:24/0", NODE_REGION, "Germany"},
                              {"2:24/1", NODE_PRIVATE, "Region Independent"},
                              {"2:240/0", NODE_HOST, "Berlin"},
                              {"2:240/100", NODE_HUB, "Spree"},
                              {"2:240/7", NODE_HOLD, "Held"},
                              {"2:240/6", NODE_DOWN, "Gone"},
                              {"2:240/9", NODE_OTHER, "Long"}, // its later pieces are no entries
                              {"3:3/0", NODE_ZONE, "Australasia"},
                              {"3:640/0", NODE_HOST, "Brisbane"},
                              {"3:640/1", NODE_OTHER, "Riverside"},
                          });
}

// After a seek the zone is not known until a Zone line: the regions, nets
// and nodes before it are passed over, never shown as zone 0.
TEST(NodelistWalk, KnowsNoAddressAfterASeekUntilAZoneLine) {
    std::string text = "Zone,2,Europe\r\nHost,24,Berlin\r\n";
    for (int i = 0; i < 20; ++i)
        text += ",1" + std::to_string(i) + ",Node_" + std::to_string(i) + "\r\n";
    text += "Region,240,Later\r\n,1,Region_Node\r\nZone,3,Next\r\nHost,5,Five\r\n";
    expectWalked(walk(text, 50), {
                                     {"3:3/0", NODE_ZONE, "Next"},
                                     {"3:5/0", NODE_HOST, "Five"},
                                 });
    EXPECT_EQ(walk(text).size(), 26u);
}

// Only a line's first piece begins a line: a keyword that a later piece
// of a long comment or name begins with opens nothing.
TEST(NodelistWalk, TakesNoLaterPieceForALine) {
    const std::string pad(511, 'x');
    expectWalked(walk("Zone,1,One\r\n;" + pad.substr(1) + "Zone,9,Phantom\r\n" + ",5," + pad +
                      "Host,7,Phantom\r\n,6,Six\r\n"),
                 {
                     {"1:1/0", NODE_ZONE, "One"},
                     {"1:1/5", NODE_OTHER, std::string(ENTRY_WORK_SIZE - 4, 'x').c_str()},
                     {"1:1/6", NODE_OTHER, "Six"},
                 });
}

TEST(NodelistWalk, NamesTheKinds) {
    const struct {
        NodeKind kind;
        const char *name;
    } cases[] = {{NODE_OTHER, ""},    {NODE_ZONE, "Zone"}, {NODE_REGION, "Region"},
                 {NODE_HOST, "Host"}, {NODE_HUB, "Hub"},   {NODE_PRIVATE, "Pvt"},
                 {NODE_DOWN, "Down"}, {NODE_HOLD, "Hold"}};
    for (const auto &c : cases)
        EXPECT_STREQ(nodeKindName(c.kind), c.name);
}

// What the search by name's walk finds, and the entries it counted: with
// its marks (the lines between candidates passed over a buffer at a time)
// or without (every line looked at).
std::string searchWalk(const std::string &path, const char *text, bool marked, int32_t percent) {
    static SearchNeedle needle;
    makeSearchNeedle(text, &needle);
    EntryFilter filter = needleFilter(needle);
    if (!marked)
        filter.marks = LineMarks{};
    static NodelistSession session;
    openNodelist(&session, path.c_str());
    if (percent)
        seekNodelist(&session, percent);
    NodelistWalk place = startWalk(&session);
    place.counting = true;
    static AddressedEntry found;
    std::string walked;
    while (nextEntry(&session, &place, &found, &filter)) {
        walked += std::to_string(found.zone) + ":" + std::to_string(found.net) + "/" +
                  std::to_string(found.node) + " " + found.entry.name + "|" + found.entry.location +
                  "|" + found.entry.sysop + "\n";
    }
    closeNodelist(&session);
    return walked + "read " + std::to_string(place.read);
}

// Random lists of the shapes the walk meets, over several buffers: Zone,
// Region, Host, Hub and Pvt lines, comments, blank lines, LF and CR LF
// ends, lines of more than a read, the searched words in every field and
// in a long line's later pieces.
std::string randomList(std::mt19937 &random) {
    const char *const words[] = {"Citrus_Grove", "Hamburg",   "quill", "Wanda Quill", "ZETA",
                                 "Harbor",       "Rowan_Pat", "x",     "Zürich",      "q_z"};
    const char *const keywords[] = {"",     "",     "",       "",     "Hub", "Pvt", "Down",
                                    "Hold", "Host", "Region", "Zone", ";E",  ";",   "hub"};
    std::string text =
        ";A FidoNet Nodelist for Friday, December 18, 2026 -- Day number 352 : 1\r\n";
    while (text.size() < 300000) {
        const char *keyword = keywords[random() % (sizeof keywords / sizeof keywords[0])];
        auto word = [&] { return std::string(words[random() % (sizeof words / sizeof words[0])]); };
        std::string line = std::string(keyword) + "," + std::to_string(random() % 400) + "," +
                           word() + "," + word() + "," + word() + ",1-2-3,9600,CM," + word();
        switch (random() % 40) {
        case 0: line = ""; break;
        case 1: line += "," + std::string(500 + random() % 1200, 'y') + word(); break;
        case 2: line = std::string(510 + random() % 4, 'y') + word(); break;
        default: break;
        }
        text += line + (random() % 3 ? "\r\n" : "\n");
    }
    return text + "\x1a";
}

TEST(NodelistWalk, PassesOverTheSameLinesAsLookingAtEach) {
    std::mt19937 random(352);
    const char *const texts[] = {"quill", "wanda quill", "CITRUS", "rowan pat", "q z",
                                 "ü",     "x",           "ha",     "zeta"};
    for (int round = 0; round < 6; ++round) {
        TempDir dir;
        dir.write("nodelist.352", randomList(random));
        for (const char *text : texts) {
            for (int32_t percent : {0, 37}) {
                SCOPED_TRACE(testing::Message()
                             << "round " << round << ", \"" << text << "\", seek " << percent);
                EXPECT_EQ(searchWalk(dir.file("nodelist"), text, true, percent),
                          searchWalk(dir.file("nodelist"), text, false, percent));
            }
        }
    }
}

} // namespace
