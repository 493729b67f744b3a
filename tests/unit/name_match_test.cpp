// The search by name's comparison of a field with the folded text.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "name_match.h"

namespace {

bool holds(const char *field, const char *text) {
    std::string needle = text;
    foldSearchText(needle.data());
    return holdsFolded(field, std::strlen(field), needle.c_str(), needle.size());
}

TEST(NameMatch, ComparesAsFolded) {
    const struct {
        const char *field, *text;
        bool expected;
    } cases[] = {
        {"Berlin Net", "berlin", true},
        {"berlin_Bxx", "berlin", true}, // a lower-case match before an upper-case start
        {"Bxx berlin", "BERLIN", true}, // an upper-case start that fails, then a match
        {"BerBerlin", "berlin", true},  // a false start on the same letter
        {"bbberlin", "berlin", true},
        {"Spree_Hub", "spree hub", true}, // "_" and blank as one
        {"Spree Hub", "spree_hub", true},
        {"Spree-Hub", "spree hub", false},
        {"Potsdam", "P", true}, // one letter
        {"Potsdam", "", true},  // every field holds the empty text
        {"", "", true},
        {"", "a", false},
        {"Pots", "potsdam", false},     // longer than the field
        {"M\x81nchen", "m\x81n", true}, // bytes above 0x7F compared as they are
        {"M\x9Anchen", "m\x81n", false},
        {"endswithx", "x", true},
        {"xstart", "X", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " / " + c.text);
        EXPECT_EQ(holds(c.field, c.text), c.expected);
    }
}

TEST(NameMatch, FoldsTheText) {
    char text[] = "Wanda_QUILL 42";
    EXPECT_STREQ(foldSearchText(text), "wanda quill 42");
}

} // namespace
