// Fills a directory as a sysop's nodelist directory looks after a year: this
// week's list, NODELIST.352 of Friday, December 18, 2026, and the 52 lists
// of the weeks before it, each a ZIP archive holding NODELIST.ddd with its
// own dated first line, all with the text of a generated list.
// Usage: make_weekly_lists LIST DIRECTORY
#include <archive.h>
#include <archive_entry.h>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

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
    archive *zip = archive_write_new();
    archive_write_set_format_zip(zip);
    if (archive_write_open_filename(zip, path.c_str()) != ARCHIVE_OK) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), archive_error_string(zip));
        std::exit(1);
    }
    archive_entry *entry = archive_entry_new();
    archive_entry_set_pathname(entry, member.c_str());
    archive_entry_set_filetype(entry, AE_IFREG);
    archive_entry_set_perm(entry, 0644);
    archive_entry_set_size(entry, static_cast<la_int64_t>(text.size()));
    archive_write_header(zip, entry);
    archive_write_data(zip, text.data(), text.size());
    archive_entry_free(entry);
    archive_write_close(zip);
    archive_write_free(zip);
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
