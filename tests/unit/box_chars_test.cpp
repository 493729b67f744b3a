// Box characters follow the locale's character set, whatever the stream.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "box_chars.h"

namespace {

struct LocaleCase {
    const char *lcAll, *lcCtype, *lang;
    bool utf8;
};

// Null removes the variable, while "" sets it to an empty string, which the table tests as a case
// of its own.
void setOrUnset(const char *variable, const char *value) {
    if (value)
        setenv(variable, value, 1);
    else
        unsetenv(variable);
}

TEST(BoxChars, FollowTheLocalesCodeset) {
    const LocaleCase cases[] = {
        {"C.UTF-8", nullptr, nullptr, true},
        {"en_US.utf8", nullptr, nullptr, true},
        {"de_DE.UTF-8@euro", nullptr, nullptr, true},
        {nullptr, "C.UTF-8", nullptr, true},
        {nullptr, nullptr, "en_GB.UTF-8", true},
        {"", "", "C.utf8", true}, // empty variables do not count
        {"C", nullptr, "en_US.UTF-8", false},
        {"POSIX", nullptr, nullptr, false},
        {"en_US.ISO-8859-1", nullptr, nullptr, false},
        {"UTF-8", nullptr, nullptr, false}, // a name without a codeset
        {nullptr, nullptr, nullptr, false},
    };
    for (const LocaleCase &c : cases) {
        SCOPED_TRACE(std::string(c.lcAll ? c.lcAll : "-") + " " + (c.lcCtype ? c.lcCtype : "-") +
                     " " + (c.lang ? c.lang : "-"));
        // LC_ALL goes before LC_CTYPE, and that before LANG, so "C" with LANG "en_US.UTF-8"
        // expects false. All three are set for each case, lest one keep its value from the case
        // before.
        setOrUnset("LC_ALL", c.lcAll);
        setOrUnset("LC_CTYPE", c.lcCtype);
        setOrUnset("LANG", c.lang);
        EXPECT_EQ(localeUsesUtf8(), c.utf8);
        EXPECT_EQ(std::string(boxGlyphsForLocale().vertical), c.utf8 ? "\u2502" : "\xB3");
    }
    // Whichever case is last in the table, later tests in this process start without these
    // variables.
    unsetenv("LC_ALL");
    unsetenv("LC_CTYPE");
    unsetenv("LANG");
}

} // namespace
