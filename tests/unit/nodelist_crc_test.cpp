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

} // namespace
