// Box characters: code page 437 bytes unless the stream is a UTF-8 terminal.
#include <gtest/gtest.h>

#include <string>

#include "box_chars.h"
#include "temp_dir.h"
#include <fcntl.h>
#include <unistd.h>

namespace {

TEST(BoxChars, WritesCodePage437BytesToFiles) {
    TempDir dir;
    int descriptor = open(dir.file("f").c_str(), O_WRONLY | O_CREAT, 0600);
    ASSERT_GE(descriptor, 0);
    const BoxGlyphs &glyphs = boxGlyphsFor(descriptor);
    close(descriptor);
    const std::string expected[] = {"\xDA", "\xBF", "\xC0", "\xD9", "\xC4", "\xB3",
                                    "\xC3", "\xB4", "\xC2", "\xC1", "\xC5"};
    const char *actual[] = {glyphs.topLeft,     glyphs.topRight,   glyphs.bottomLeft,
                            glyphs.bottomRight, glyphs.horizontal, glyphs.vertical,
                            glyphs.leftTee,     glyphs.rightTee,   glyphs.teeDown,
                            glyphs.teeUp,       glyphs.cross};
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ(actual[i], expected[i]) << i;
    EXPECT_EQ(std::string(boxGlyphsFor(-1).vertical), "\xB3");
}

TEST(BoxChars, WritesUtf8GlyphsToAUtf8Terminal) {
    int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    int terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    setenv("LC_ALL", "C.UTF-8", 1);
    const BoxGlyphs &glyphs = boxGlyphsFor(terminal);
    unsetenv("LC_ALL");
    EXPECT_EQ(std::string(glyphs.topLeft), "\u250C");
    EXPECT_EQ(std::string(glyphs.horizontal), "\u2500");
    EXPECT_EQ(std::string(glyphs.cross), "\u253C");
    close(terminal);
    close(master);
}

} // namespace
