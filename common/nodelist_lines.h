// What a nodelist line is, judged by its first characters.
#ifndef COMMON_NODELIST_LINES_H
#define COMMON_NODELIST_LINES_H

#include <cstring>

// A comment line: its first character is ";".
inline bool isCommentLine(const char *line) {
    return line[0] == ';';
}

// The line's first characters are keyword (not empty), letter case counting.
// Most lines differ in their first character, which is tested first.
inline bool beginsWithKeyword(const char *line, const char *keyword) {
    return line[0] == keyword[0] && std::strncmp(line, keyword, std::strlen(keyword)) == 0;
}

// A line that opens the next zone, region or net, and so ends a net.
inline bool endsNet(const char *line) {
    return beginsWithKeyword(line, "Zone") || beginsWithKeyword(line, "Region") ||
           beginsWithKeyword(line, "Host");
}

#endif
