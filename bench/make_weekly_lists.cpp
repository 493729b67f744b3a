// Fills a directory as a sysop's nodelist directory looks after a year: this
// week's list, NODELIST.352 of Friday, December 18, 2026, and the 52 lists
// of the weeks before it, each a ZIP archive as PKZIP writes them holding
// NODELIST.ddd with its own dated first line, all with the text of a
// generated list.
// Usage: make_weekly_lists LIST DIRECTORY
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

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

// The first line of the list of the week `weeksBefore` weeks before this
// one, and its day number.
std::string headerOf(int weeksBefore, int *day) {
    std::tm date = {};
    date.tm_year = 2026 - 1900;
    date.tm_mon = 11;
    date.tm_mday = 18 - 7 * weeksBefore;
    date.tm_hour = 12;
    std::time_t when = timegm(&date);
    gmtime_r(&when, &date);
    char text[128];
    std::strftime(text, sizeof text, ";A FidoNet Nodelist for %A, %B %d, %Y", &date);
    *day = date.tm_yday + 1;
    char number[40];
    std::snprintf(number, sizeof number, " -- Day number %03d : 00000\r\n", *day);
    return std::string(text) + number;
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

} // namespace

int main(int argc, char *argv[]) {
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
