// Writes the nodediff that turns a generated nodelist into next week's (day
// 359, December 25, 2026): a new first line with the new list's CRC, and a few hundred entries
// changed, dropped or added, spread over the whole list, the rest copied; with "every", every
// entry changed (a flag more), the whole list replaced in one block. Usage: generate_nodediff
// OLD_LIST DIFF [every]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "list_lines.h"
#include "nodelist_crc.h"

namespace {

const int kChanges = 300;

// Every entry changed: a flag more on each, the list dropped and added whole.
void changeEvery(const std::vector<std::string> &old, ListDiff &diff) {
    std::vector<std::string> made;
    for (std::size_t i = 1; i < old.size(); ++i)
        made.push_back(old[i].empty() || old[i][0] == ';' ? old[i] : old[i] + ",CHG");
    diff.drop(static_cast<int>(old.size() - 1));
    diff.add(made);
}

// A few hundred entries changed, dropped or added, spread over the list.
void changeSome(const std::vector<std::string> &old, ListDiff &diff) {
    const std::size_t step = old.size() / kChanges + 1;
    int changes = 0;
    for (std::size_t i = 1; i < old.size(); ++i) {
        const std::string &line = old[i];
        if (i % step != 0 || line.empty() || line[0] != ',') {
            diff.copy(line);
            continue;
        }
        switch (changes++ % 3) {
        case 0: // a changed entry: a flag more
            diff.drop(1);
            diff.add({line + ",CHG"});
            break;
        case 1: // a dropped entry
            diff.drop(1);
            break;
        default: // an entry added after this one
            diff.copy(line);
            diff.add({"," + std::to_string(60000 + changes) +
                      ",Added_System,Somewhere,New_Sysop,-Unpublished-,9600,CM"});
            break;
        }
    }
}

} // namespace

int main(int argc, char *argv[]) {
    bool every = argc == 4 && std::string(argv[3]) == "every";
    if (argc != 3 && !every) {
        std::fprintf(stderr, "usage: generate_nodediff OLD_LIST DIFF [every]\n");
        return 1;
    }
    std::vector<std::string> old = readListLines(argv[1]);
    ListDiff diff;
    if (every)
        changeEvery(old, diff);
    else
        changeSome(old, diff);
    diff.flushCopies();
    uint16_t crc = 0;
    for (const std::string &line : diff.made) {
        crc = crc16Update(crc, line.data(), line.size());
        crc = crc16Update(crc, "\r\n", 2);
    }
    char header[128];
    std::snprintf(header, sizeof header,
                  ";A Made-up Nodelist for Friday, December 25, 2026 -- Day number 359 : %05u",
                  static_cast<unsigned>(crc));
    FILE *out = std::fopen(argv[2], "wb");
    if (!out) {
        std::perror(argv[2]);
        return 1;
    }
    // The old list's first line, then its replacement.
    std::string text = old[0] + "\r\nD1\r\nA1\r\n" + header + "\r\n" + diff.commands + "\x1a";
    std::fwrite(text.data(), 1, text.size(), out);
    return std::fclose(out) == 0 ? 0 : 1;
}
