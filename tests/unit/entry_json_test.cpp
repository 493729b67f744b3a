// An entry as a JSON line, byte for byte: the baud as a number, the flags
// as an array, and every text a valid JSON string.
#include "entry_json.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// The line writeJsonEntry writes for the entry of line, as node 2:240/1.
std::string jsonOf(const char *line) {
    NodelistEntry entry;
    splitEntry(line, &entry);
    char *bytes = nullptr;
    std::size_t size = 0;
    // The stream allocates the buffer itself and sets bytes and size on a flush or close, so both
    // are read only after fclose, and the buffer is then freed here.
    FILE *out = open_memstream(&bytes, &size);
    // The address and the domain are given beside the entry and have to agree with kMembersBefore.
    writeJsonEntry(out, {2, 240, 1, "fidonet", &entry, false, nullptr});
    std::fclose(out);
    std::string text(bytes, size);
    std::free(bytes);
    return text;
}

// Each row's line begins with ",1,", an empty first field and node 1, so these members are the
// same for all rows.
const char kMembersBefore[] = "{\"address\":\"2:240/1\",\"zone\":2,\"net\":240,\"node\":1,"
                              "\"domain\":\"fidonet\",\"kind\":\"\",";

TEST(EntryJson, WritesEachMemberAsJson) {
    const struct {
        const char *title;
        const char *line;
        // A hex escape in C++ takes in every hex digit after it, so a new row with a letter from a
        // to f there must split the literal. 0x94 and 0xE1 are code page 437 and come out as the
        // UTF-8 pairs C3 B6 and C3 9F, while C3 B6 in the input stays as it is. 0x7F is expected
        // raw, since JSON requires escapes only below 0x20 and for the quote and the backslash.
        const char *members; // from the name on
    } cases[] = {
        {"a nine-digit baud is a number", ",1,N,L,S,P,123456789,CM",
         "\"name\":\"N\",\"location\":\"L\",\"sysop\":\"S\",\"phone\":\"P\",\"baud\":123456789,"
         "\"flags\":[\"CM\"],\"internet\":[]}\n"},
        {"a ten-digit baud stays text", ",1,N,L,S,P,1234567890",
         "\"name\":\"N\",\"location\":\"L\",\"sysop\":\"S\",\"phone\":\"P\",\"baud\":"
         "\"1234567890\",\"flags\":[],\"internet\":[]}\n"},
        {"a run of commas between flags makes no empty flag", ",1,N,L,S,P,9600,CM,,XA,,,V34,",
         "\"name\":\"N\",\"location\":\"L\",\"sysop\":\"S\",\"phone\":\"P\",\"baud\":9600,"
         "\"flags\":[\"CM\",\"XA\",\"V34\"],\"internet\":[]}\n"},
        {"a backslash in short and long texts, and in a flag",
         ",1,C:\\BBS\\Mail_Box,A\\B,S,P,9600,U\\X",
         "\"name\":\"C:\\\\BBS\\\\Mail Box\",\"location\":\"A\\\\B\",\"sysop\":\"S\","
         "\"phone\":\"P\",\"baud\":9600,\"flags\":[\"U\\\\X\"],\"internet\":[]}\n"},
        {"a backslash beside code page 437", ",1,N,L,J\x94rg\\Wei\xE1,P,9600",
         "\"name\":\"N\",\"location\":\"L\",\"sysop\":\"J\xC3\xB6rg\\\\Wei\xC3\x9F\","
         "\"phone\":\"P\",\"baud\":9600,\"flags\":[],\"internet\":[]}\n"},
        {"control characters escaped by their code", ",1,A\x0B\x1B\x7F,Tab\there,S,P,9600",
         "\"name\":\"A\\u000b\\u001b\x7F\",\"location\":\"Tab\\there\",\"sysop\":\"S\","
         "\"phone\":\"P\",\"baud\":9600,\"flags\":[],\"internet\":[]}\n"},
        {"quotes, and a control character in UTF-8 text", ",1,\"Q\",K\xC3\xB6ln\x0E,S,P,9600",
         "\"name\":\"\\\"Q\\\"\",\"location\":\"K\xC3\xB6ln\\u000e\",\"sysop\":\"S\","
         "\"phone\":\"P\",\"baud\":9600,\"flags\":[],\"internet\":[]}\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // The whole line is compared, its final newline included, so a change in the order of
        // members fails too.
        EXPECT_EQ(jsonOf(c.line), std::string(kMembersBefore) + c.members);
    }
}

} // namespace
