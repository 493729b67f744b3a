// Nodelists and nodediffs made by the tests of kelvra-update: a list as
// distributed (its header's CRC over its lines), a nodediff from one list
// to the next, and a run of the program.
#ifndef TESTS_UPDATE_FIXTURE_H
#define TESTS_UPDATE_FIXTURE_H

#include <cstdio>
#include <string>
#include <vector>

#include "program_run.h"
#include "temp_dir.h"

// CRC-16, polynomial 0x1021, initial value 0, as the header states it.
inline unsigned crc16(const std::string &bytes) {
    unsigned crc = 0;
    for (char byte : bytes) {
        crc ^= static_cast<unsigned>(static_cast<unsigned char>(byte)) << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? ((crc << 1) ^ 0x1021) & 0xFFFF : (crc << 1) & 0xFFFF;
    }
    return crc;
}

inline std::string headerOf(const std::string &date, int day, unsigned crc,
                            const std::string &network = "FidoNet") {
    char text[200];
    std::snprintf(text, sizeof text, ";A %s Nodelist for %s -- Day number %03d : %05u",
                  network.c_str(), date.c_str(), day, crc);
    return text;
}

// A list as distributed: CR LF line ends, a final 0x1A, the header's CRC
// over the lines after it.
inline std::string list(const std::string &date, int day, const std::vector<std::string> &lines,
                        const std::string &network = "FidoNet") {
    std::string body;
    for (const std::string &line : lines)
        body += line + "\r\n";
    return headerOf(date, day, crc16(body), network) + "\r\n" + body + "\x1a";
}

// The text as every reader reads it after its first line, with CR LF
// ending every line, as its CRC counts it: up to the end-of-file mark (a
// 0x1A followed by nothing but CR, LF and 0x1A), a LF alone as CR LF.
inline std::string countedText(const std::string &text) {
    std::string rest = text.substr(text.find('\n') + 1);
    std::size_t end = rest.size();
    while (end > 0 && (rest[end - 1] == '\r' || rest[end - 1] == '\n' || rest[end - 1] == '\x1a'))
        --end;
    std::size_t mark = rest.find('\x1a', end);
    if (mark != std::string::npos)
        rest.erase(mark);
    std::string counted;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == '\n' && (i == 0 || rest[i - 1] != '\r'))
            counted += '\r';
        counted += rest[i];
    }
    if (!counted.empty() && counted.back() != '\n')
        counted += "\r\n";
    return counted;
}

// The text with its header's CRC (the five digits after its first line's
// last ":") made the one its text gives.
inline std::string withItsCrc(std::string text) {
    std::size_t colon = text.rfind(':', text.find('\n'));
    char digits[6];
    std::snprintf(digits, sizeof digits, "%05u", crc16(countedText(text)));
    return text.replace(colon + 2, 5, digits);
}

inline std::string firstLine(const std::string &text) {
    return text.substr(0, text.find_first_of("\r\n"));
}

// The CRC a list's header states, as five digits.
inline std::string statedCrcOf(const std::string &text) {
    std::string header = firstLine(text);
    return header.substr(header.size() - 5);
}

// A nodediff whose first line is header.
inline std::string diffWithHeader(const std::string &header,
                                  const std::vector<std::string> &lines) {
    std::string text = header + "\r\n";
    for (const std::string &line : lines)
        text += line + "\r\n";
    return text + "\x1a";
}

inline std::string diff(const std::string &oldList, const std::vector<std::string> &lines) {
    return diffWithHeader(firstLine(oldList), lines);
}

// The nodediff that makes newList from oldList by dropping every line of
// the old list and adding every line of the new one.
inline std::string replacingDiff(const std::string &oldList, std::size_t oldLines,
                                 const std::string &newList,
                                 const std::vector<std::string> &lines) {
    std::vector<std::string> commands = {"D" + std::to_string(oldLines + 1),
                                         "A" + std::to_string(lines.size() + 1),
                                         firstLine(newList)};
    commands.insert(commands.end(), lines.begin(), lines.end());
    return diff(oldList, commands);
}

struct Update {
    int status;
    std::string out, err;
};

inline Update update(const TempDir &dir, const std::vector<std::string> &arguments,
                     RunOptions options = {}) {
    ProgramResult result =
        runProgramWith(KELVRA_UPDATE_PATH, "kelvra-update", arguments, dir.path(), options);
    return {result.status, result.out, result.err};
}

#endif
