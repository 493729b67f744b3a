// The walk over every entry of the nodelist, each with its full address and
// its kind, worked out from the Zone, Region and Host lines passed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nodelist_session.h"
#include "temp_dir.h"

namespace {

struct Walked {
    std::string address;
    EntryKind kind;
    std::string name;
};

std::vector<Walked> walk(const std::string &text) {
    TempDir dir;
    dir.write("nodelist", text);
    static NodelistSession session;
    EXPECT_EQ(openTextInput(&session.input, dir.file("nodelist").c_str()), TEXT_OPENED);
    std::vector<Walked> entries;
    NodelistWalk place = {};
    static NodelistEntry entry;
    while (nextEntry(&session, &place, &entry)) {
        entries.push_back({std::to_string(entry.zone) + ":" + std::to_string(entry.net) + "/" +
                               std::to_string(entry.node),
                           entry.kind, entry.fields.name ? entry.fields.name : ""});
    }
    closeNodelist(&session);
    return entries;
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
    const std::vector<Walked> expected = {
        {"2:2/0", ENTRY_ZONE, "Europe"},      {"2:2/2", ENTRY_NODE, "Zone_Independent"},
        {"2:24/0", ENTRY_REGION, "Germany"},  {"2:24/1", ENTRY_PVT, "Region_Independent"},
        {"2:240/0", ENTRY_HOST, "Berlin"},    {"2:240/100", ENTRY_HUB, "Spree"},
        {"2:240/7", ENTRY_HOLD, "Held"},      {"2:240/6", ENTRY_DOWN, "Gone"},
        {"2:240/9", ENTRY_NODE, "Long"}, // its further pieces are no entries
        {"3:3/0", ENTRY_ZONE, "Australasia"}, {"3:640/0", ENTRY_HOST, "Brisbane"},
        {"3:640/1", ENTRY_NODE, "Riverside"},
    };
    ASSERT_EQ(entries.size(), expected.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].address);
        EXPECT_EQ(entries[i].address, expected[i].address);
        EXPECT_EQ(entries[i].kind, expected[i].kind);
        EXPECT_EQ(entries[i].name, expected[i].name);
    }
}

TEST(NodelistWalk, NamesTheKinds) {
    const struct {
        EntryKind kind;
        const char *name;
    } cases[] = {{ENTRY_NODE, ""},     {ENTRY_ZONE, "Zone"}, {ENTRY_REGION, "Region"},
                 {ENTRY_HOST, "Host"}, {ENTRY_HUB, "Hub"},   {ENTRY_PVT, "Pvt"},
                 {ENTRY_DOWN, "Down"}, {ENTRY_HOLD, "Hold"}};
    for (const auto &c : cases)
        EXPECT_STREQ(entryKindName(c.kind), c.name);
}

} // namespace
