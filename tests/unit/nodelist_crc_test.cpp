// The nodelist's CRC-16: the table a byte at a time for short texts, the
// carry-less fold for long ones, both checked against the bit-by-bit
// definition (polynomial 0x1021, from 0, the first bit highest).
#include "nodelist_crc.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

uint16_t crcBitByBit(uint16_t crc, const std::string &text) {
    for (char c : text) {
        crc = static_cast<uint16_t>(crc ^ (static_cast<unsigned char>(c) << 8));
        for (int bit = 0; bit < 8; ++bit)
            crc = static_cast<uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    return crc;
}

uint16_t crcOf(uint16_t crc, const std::string &text) {
    return crc16Update(crc, text.data(), text.size());
}

TEST(NodelistCrc, IsTheXmodemCrc) {
    EXPECT_EQ(crcOf(0, "123456789"), 0x31C3);
    EXPECT_EQ(crcOf(0, ""), 0);
}

// Lengths around the fold's blocks (16 and 64 bytes) and far past them,
// from any CRC before, in one piece or in two.
TEST(NodelistCrc, FoldsLongTextsAsTheDefinitionSays) {
    std::mt19937 random(359);
    for (std::size_t length :
         {1u, 15u, 16u, 63u, 64u, 65u, 79u, 80u, 127u, 128u, 129u, 1000u, 4096u, 65536u, 65537u}) {
        for (int round = 0; round < 4; ++round) {
            std::string text(length, '\0');
            for (char &c : text)
                c = static_cast<char>(random());
            uint16_t before = static_cast<uint16_t>(random());
            SCOPED_TRACE(testing::Message() << length << " bytes after " << before);
            EXPECT_EQ(crcOf(before, text), crcBitByBit(before, text));
            std::size_t cut = random() % (length + 1);
            EXPECT_EQ(crcOf(crcOf(before, text.substr(0, cut)), text.substr(cut)),
                      crcBitByBit(before, text));
        }
    }
}

TEST(NodelistCrc, ReadsTheStatedCrcAndDay) {
    const struct {
        const char *line;
        bool states;
        uint16_t crc;
        bool names;
        int32_t day;
    } cases[] = {
        {";A FidoNet Nodelist for Friday, December 18, 2026 -- Day number 352 : 02616", true, 2616,
         true, 352},
        {";A Friday, October 3, 1986 -- Day number 276 : 20179\r\n", true, 20179, true, 276},
        {";A FidoNet Nodelist -- Day number 352 : 1234", false, 0, true, 352},
        {";A FidoNet Nodelist -- Day number 352 : 012345", false, 0, true, 352},
        {";A FidoNet Nodelist -- Day number 367 : 65535", true, 65535, false, 0},
        {";A FidoNet Nodelist -- Day number 3 : 65536", false, 0, true, 3},
        {";A no numbers", false, 0, false, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        uint16_t crc = 0;
        EXPECT_EQ(statedCrc(c.line, &crc), c.states);
        if (c.states) {
            EXPECT_EQ(crc, c.crc);
        }
        int32_t day = 0;
        EXPECT_EQ(headerDayNumber(c.line, &day), c.names);
        if (c.names) {
            EXPECT_EQ(day, c.day);
        }
    }
}

ListCrcResult crcOfText(const std::string &text, std::size_t cut) {
    ListCrc check = {};
    followListCrc(&check, text.data(), cut);
    followListCrc(&check, text.data() + cut, text.size() - cut);
    return finishListCrc(check);
}

// The text counted is the text every reader reads: a 0x1A ends it only when
// nothing but CR, LF and 0x1A follows; a LF alone counts as CR LF, a last
// line without its end as ended. However the bytes come in pieces.
TEST(NodelistCrc, CountsTheTextTheReadersRead) {
    const std::string header =
        ";A Test Nodelist for Friday, December 18, 2026 -- Day number 352 : ";
    const struct {
        const char *title;
        std::string after; // the bytes after the header line
        std::string counted;
        bool lfOnly;
    } cases[] = {
        {"lines ending in CR LF", "a\r\nb\r\n", "a\r\nb\r\n", false},
        {"the end mark", "a\r\nb\r\n\x1a", "a\r\nb\r\n", false},
        {"the end mark and its padding", "a\r\n\x1a\r\n\x1a\x1a\n", "a\r\n", false},
        {"a 0x1A with text after it", "a\r\n\x1a,666,Evil\r\n\x1a", "a\r\n\x1a,666,Evil\r\n",
         false},
        {"padding with text after it", "a\r\n\x1a\r\n\x1a\r\nb\r\n", "a\r\n\x1a\r\n\x1a\r\nb\r\n",
         false},
        {"a 0x1A inside a line",
         "a\x1a"
         "b\r\n",
         "a\x1a"
         "b\r\n",
         false},
        {"lines ending in LF alone", "a\nb\n", "a\r\nb\r\n", true},
        {"a LF alone only in the padding", "a\r\n\x1a\n", "a\r\n", false},
        {"a last line without its end", "a\r\nb", "a\r\nb\r\n", false},
        {"a last line cut by the end mark", "a\r\nb\x1a", "a\r\nb\r\n", false},
        {"a lone CR", "a\rb\r\n", "a\rb\r\n", false},
        {"nothing after the header", "", "", false},
    };
    for (const auto &c : cases) {
        std::string text = header + "12345\r\n" + c.after;
        for (std::size_t cut = 0; cut <= text.size(); ++cut) {
            SCOPED_TRACE(testing::Message() << c.title << ", in two at " << cut);
            ListCrcResult result = crcOfText(text, cut);
            EXPECT_TRUE(result.stated);
            EXPECT_EQ(result.statedCrc, 12345);
            EXPECT_EQ(result.computedCrc, crcBitByBit(0, c.counted));
            EXPECT_EQ(result.lfOnly, c.lfOnly);
        }
    }
}

} // namespace
