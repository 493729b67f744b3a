// The JSON Lines a program wrote, each line parsed: as Json (nlohmann's
// json, or ordered_json where the members' order is checked too).
#ifndef TESTS_JSON_LINES_H
#define TESTS_JSON_LINES_H

#include <sstream>
#include <string>
#include <vector>

template <typename Json> std::vector<Json> parseJsonLines(const std::string &out) {
    std::vector<Json> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(Json::parse(line));
    return lines;
}

#endif
