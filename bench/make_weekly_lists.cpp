// Fills a directory as a sysop's nodelist directory looks after a year: this
// week's list, NODELIST.352 of Friday, December 18, 2026, and the 52 lists
// of the weeks before it, each a ZIP archive as PKZIP writes them holding
// NODELIST.ddd with its own dated first line, all with the text of a
// generated list.
//
// With --archive, writes instead an archive of WEEKS weekly lists filed by
// year (DIRECTORY/2017/nodelist.w06 ...), the first with the entries of
// LIST, each next one with about PERMILLE per thousand of its entries
// changed, removed or added (a third each), each with its own dated first
// line and CRC; the week before the last is also written plain, with the
// nodediff that makes the last, into DIRECTORY/update/. Prints the bytes of
// the first list, the bytes of every entry line changed or added since,
// and the address of an entry of the last list.
// Usage: make_weekly_lists LIST DIRECTORY
//        make_weekly_lists --archive LIST DIRECTORY WEEKS PERMILLE
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "list_lines.h"
#include "nodelist_crc.h"
#include "zip_writer.h"

namespace {

const int kWeeks = 52;

std::string readFile(const char *path) {
    FILE *file = std::fopen(path, "rb");
    if (!file) {
        std::perror(path);
        std::exit(1);
    }
    std::string text;
    char block[65536];
    for (std::size_t count; (count = std::fread(block, 1, sizeof block, file)) > 0;)
        text.append(block, count);
    std::fclose(file);
    return text;
}

// The date a number of days after the given one (days may be negative),
// and its day number.
std::tm dateAfter(int year, int month, int day, int days) {
    std::tm date = {};
    date.tm_year = year - 1900;
    date.tm_mon = month - 1;
    date.tm_mday = day + days;
    date.tm_hour = 12;
    std::time_t when = timegm(&date);
    gmtime_r(&when, &date);
    return date;
}

// A list's first line for date, in network's name, with its CRC.
std::string headerLine(const std::tm &date, const char *network, uint16_t crc) {
    char text[128];
    std::strftime(text, sizeof text, "%A, %B %d, %Y", &date);
    char number[40];
    std::snprintf(number, sizeof number, " -- Day number %03d : %05u", date.tm_yday + 1,
                  static_cast<unsigned>(crc));
    return std::string(";A ") + network + " Nodelist for " + text + number;
}

// The first line of the list of the week `weeksBefore` weeks before this
// one, and its day number.
std::string headerOf(int weeksBefore, int *day) {
    std::tm date = dateAfter(2026, 12, 18, -7 * weeksBefore);
    *day = date.tm_yday + 1;
    return headerLine(date, "FidoNet", 0) + "\r\n";
}

void writeZip(const std::string &path, const std::string &member, const std::string &text) {
    const std::string zip = zipArchive({{member, text}});
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(zip.data(), 1, zip.size(), file) != zip.size() ||
        std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

void writeFile(const std::string &path, const std::string &text) {
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(text.data(), 1, text.size(), file) != text.size() ||
        std::fclose(file) != 0) {
        std::perror(path.c_str());
        std::exit(1);
    }
}

uint32_t state = 88172645u;

uint32_t nextRandom() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// One week's changes: the new list and its nodediff, and the bytes of the
// lines changed or added.
struct Week {
    ListDiff diff;
    std::size_t changedBytes = 0;

    void add(const std::string &line) {
        diff.add({line});
        changedBytes += line.size();
    }
};

int addedNumber = 0;

// Changes about permille per thousand of the entries of lines (after the
// first): a third get another phone number, a third are removed, and a
// third get a new node after them.
Week changeWeek(const std::vector<std::string> &lines, int permille) {
    Week week;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        bool ordinary = !line.empty() && line[0] == ',';
        if (!ordinary || static_cast<int>(nextRandom() % 1000) >= permille) {
            week.diff.copy(line);
            continue;
        }
        switch (nextRandom() % 3) {
        case 0: {
            std::string changed = line;
            std::size_t phone = 0;
            for (int comma = 0; comma < 5 && phone != std::string::npos; ++comma)
                phone = changed.find(',', phone + 1);
            if (phone != std::string::npos && phone + 4 < changed.size())
                changed[phone + 4] = static_cast<char>('0' + nextRandom() % 10);
            week.diff.drop(1);
            week.add(changed + (changed == line ? ",CHG" : ""));
            break;
        }
        case 1: week.diff.drop(1); break;
        default:
            week.diff.copy(line);
            week.add("," + std::to_string(40000 + addedNumber++ % 20000) +
                     ",Added_System,Somewhere,New_Sysop,-Unpublished-,9600,CM,IBN");
            break;
        }
    }
    week.diff.flushCopies();
    return week;
}

// The first line of the list of week (0: Friday, January 6, 2017) with
// the CRC of its text, its day number and its year.
std::string weekHeader(int week, int *day, int *year, uint16_t crc) {
    std::tm date = dateAfter(2017, 1, 6, 7 * week);
    *day = date.tm_yday + 1;
    *year = date.tm_year + 1900;
    return headerLine(date, "Made-up", crc);
}

std::string listText(const std::string &header, const std::vector<std::string> &lines) {
    std::string text = header + "\r\n";
    for (const std::string &line : lines)
        text += line + "\r\n";
    return text + "\x1a";
}

uint16_t linesCrc(const std::vector<std::string> &lines) {
    uint16_t crc = 0;
    for (const std::string &line : lines) {
        crc = crc16Update(crc, line.data(), line.size());
        crc = crc16Update(crc, "\r\n", 2);
    }
    return crc;
}

int makeArchive(const char *listPath, const std::string &directory, int weeks, int permille) {
    std::vector<std::string> lines = readListLines(listPath);
    std::size_t firstBytes = 0, changedBytes = 0;
    std::string previous;
    mkdir(directory.c_str(), 0755);
    mkdir((directory + "/update").c_str(), 0755);
    for (int week = 0; week < weeks; ++week) {
        Week changes;
        if (week > 0) {
            changes = changeWeek(lines, permille);
            changedBytes += changes.changedBytes;
            changes.diff.made.insert(changes.diff.made.begin(), lines[0]);
        } else {
            changes.diff.made = lines;
        }
        std::vector<std::string> body(changes.diff.made.begin() + 1, changes.diff.made.end());
        int day, year;
        std::string header = weekHeader(week, &day, &year, linesCrc(body));
        std::string text = listText(header, body);
        if (week == 0)
            firstBytes = text.size();
        char folder[16], name[32], member[32];
        std::snprintf(folder, sizeof folder, "/%d", year);
        // The hundreds of the day number in the letter (w to z), as no two
        // archives of a year may share a name.
        std::snprintf(name, sizeof name, "/nodelist.%c%02d", "wxyz"[day / 100], day % 100);
        std::snprintf(member, sizeof member, "NODELIST.%03d", day);
        mkdir((directory + folder).c_str(), 0755);
        writeZip(directory + folder + name, member, text);
        if (week == weeks - 2)
            writeFile(directory + "/update/nodelist." + std::string(member + 9), text);
        if (week == weeks - 1 && week > 0)
            writeFile(directory + "/update/nodediff." + std::string(member + 9),
                      previous + "\r\nD1\r\nA1\r\n" + header + "\r\n" + changes.diff.commands +
                          "\x1a");
        previous = header;
        changes.diff.made[0] = header;
        lines.swap(changes.diff.made);
    }
    // An ordinary entry of the last list: its zone and net from the
    // section lines before it.
    int zone = 0, net = 0, node = 0;
    for (std::size_t i = lines.size(); i-- > 1 && node == 0;) {
        if (lines[i][0] == ',')
            node = std::atoi(lines[i].c_str() + 1);
    }
    for (const std::string &line : lines) {
        if (line.rfind("Zone,", 0) == 0)
            zone = net = std::atoi(line.c_str() + 5);
        else if (line.rfind("Host,", 0) == 0 || line.rfind("Region,", 0) == 0)
            net = std::atoi(line.c_str() + line.find(',') + 1);
    }
    std::printf("%zu %zu %d:%d/%d\n", firstBytes, changedBytes, zone, net, node);
    return 0;
}

} // namespace

int main(int argc, char *argv[]) {
    if (argc == 6 && std::string(argv[1]) == "--archive")
        return makeArchive(argv[2], argv[3], std::atoi(argv[4]), std::atoi(argv[5]));
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_weekly_lists LIST DIRECTORY\n");
        return 1;
    }
    std::string text = readFile(argv[1]);
    std::string body = text.substr(text.find('\n') + 1);
    std::string directory = argv[2];
    int day;
    std::string thisWeek = headerOf(0, &day) + body;
    FILE *plain = std::fopen((directory + "/nodelist.352").c_str(), "wb");
    if (!plain || std::fwrite(thisWeek.data(), 1, thisWeek.size(), plain) != thisWeek.size() ||
        std::fclose(plain) != 0) {
        std::perror("nodelist.352");
        return 1;
    }
    // nodelist.z00 .. z51: the day numbers of a year repeat their last two
    // digits, so the archives are numbered by the week instead.
    for (int week = 1; week <= kWeeks; ++week) {
        std::string header = headerOf(week, &day);
        char name[32], member[32];
        std::snprintf(name, sizeof name, "/nodelist.z%02d", week - 1);
        std::snprintf(member, sizeof member, "NODELIST.%03d", day);
        writeZip(directory + name, member, header + body);
    }
    return 0;
}
