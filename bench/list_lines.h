// The lines of a generated list, for the generators that change one.
#ifndef BENCH_LIST_LINES_H
#define BENCH_LIST_LINES_H

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// The lines of a CR LF file up to its 0x1A, without their line ends.
inline std::vector<std::string> readListLines(const char *path) {
    std::vector<std::string> lines;
    FILE *file = std::fopen(path, "rb");
    if (!file) {
        std::perror(path);
        std::exit(1);
    }
    std::string line;
    for (int c; (c = std::fgetc(file)) != EOF && c != 0x1A;) {
        if (c == '\n') {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            lines.push_back(line);
            line.clear();
        } else {
            line += static_cast<char>(c);
        }
    }
    std::fclose(file);
    return lines;
}

// A nodediff's commands made line by line beside the new list's lines
// after its first.
struct ListDiff {
    std::string commands;
    std::vector<std::string> made; // the new list's lines after its first
    int copied = 0;

    void flushCopies() {
        if (copied > 0)
            commands += "C" + std::to_string(copied) + "\r\n";
        copied = 0;
    }
    void copy(const std::string &line) {
        ++copied;
        made.push_back(line);
    }
    void drop(int count) {
        flushCopies();
        commands += "D" + std::to_string(count) + "\r\n";
    }
    void add(const std::vector<std::string> &lines) {
        flushCopies();
        commands += "A" + std::to_string(lines.size()) + "\r\n";
        for (const std::string &line : lines) {
            commands += line + "\r\n";
            made.push_back(line);
        }
    }
};

#endif
