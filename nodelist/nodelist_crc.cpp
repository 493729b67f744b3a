/*
 * Computes a list's CRC-16 while its text goes by in pieces, and picks out the one its first line
 * states. followListCrc gives the first line to the digit scanner and the rest to the counter,
 * which turns lone LFs into CR LF; what must last from one piece to the next is in ListCrc, which
 * has to start zeroed but for crLfAlone. Whether a 0x1A ends the text shows only later, so the
 * count before it is kept beside the running one, and finishListCrc picks between them.
 */
#include "nodelist_crc.h"

#include <array>
#include <cstring>

#include "crc16_fold.h"
#include "line_marks.h"
#include "processor_features.h"

#include "text_scan.h"

namespace {

const char kDayNumber[] = "Day number ";

enum { STATED_CRC_DIGITS = 5, MAX_DAY = 366 };

// Each entry is the CRC of one byte from a zero start. Byte 1 begins as 0x0100, reaches 0x8000
// after seven shifts, and the eighth gives 0x11021, cut to 0x1021. Bits above the low 16 do not
// feed back, so one cut at the end is enough.
constexpr std::array<uint16_t, 256> crc16Table() {
    std::array<uint16_t, 256> entries = {};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        uint32_t crc = byte << 8;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
        entries[byte] = static_cast<uint16_t>(crc);
    }
    return entries;
}

constexpr std::array<uint16_t, 256> kTable = crc16Table();

uint16_t crc16ByTable(uint16_t crc, const unsigned char *bytes, std::size_t length) {
    uint32_t value = crc;
    for (std::size_t i = 0; i < length; ++i) {
        uint32_t index = ((value >> 8) ^ bytes[i]) & 0xFF;
        value = ((value << 8) ^ kTable[index]) & 0xFFFF;
    }
    return static_cast<uint16_t>(value);
}

// The carry-less multiply, where the processor has it.
bool canFold() {
#if defined(KELVRA_CRC16_FOLD)
    return processorHasCarrylessMultiply();
#else
    return false;
#endif
}

} // namespace

uint16_t crc16Update(uint16_t crc, const char *bytes, std::size_t length) {
    const unsigned char *text = reinterpret_cast<const unsigned char *>(bytes);
#if defined(KELVRA_CRC16_FOLD)
    if (length >= CRC16_FOLD_LEAST && canFold()) {
        unsigned char rest[16];
        // The fold takes crc in and leaves 16 bytes that stand for all it took, so the table
        // starts them from 0, not from crc again, then goes on with the bytes left over.
        std::size_t folded = crc16Fold(crc, bytes, length, rest);
        return crc16ByTable(crc16ByTable(0, rest, sizeof rest), text + folded, length - folded);
    }
#endif
    return crc16ByTable(crc, text, length);
}

namespace {

// The text after the last ":": blanks, the digits, blanks and line ends.
enum ScanState { SCAN_NO_COLON = 0, SCAN_AFTER_COLON, SCAN_DIGITS, SCAN_TRAILING, SCAN_NONE };

void scanCharacter(StatedCrcScan *scan, char c) {
    // A colon starts the scan over, which leaves the text after the last one to decide.
    if (c == ':') {
        *scan = StatedCrcScan{SCAN_AFTER_COLON, 0, 0};
        return;
    }
    bool blank = c == ' ', lineEnd = c == '\r' || c == '\n';
    switch (scan->state) {
    case SCAN_AFTER_COLON:
        if (isAsciiDigit(c))
            scan->state = SCAN_DIGITS;
        else if (!blank)
            scan->state = SCAN_NONE;
        break;
    // A sixth digit spoils the number, so value stays at most 99999 however long the line.
    case SCAN_DIGITS:
        if (blank || lineEnd)
            scan->state = SCAN_TRAILING;
        else if (!isAsciiDigit(c) || scan->digits == STATED_CRC_DIGITS)
            scan->state = SCAN_NONE;
        break;
    case SCAN_TRAILING:
        if (!blank && !lineEnd)
            scan->state = SCAN_NONE;
        break;
    default: break;
    }
    if (scan->state == SCAN_DIGITS && isAsciiDigit(c)) {
        scan->value = scan->value * 10 + static_cast<uint32_t>(c - '0');
        ++scan->digits;
    }
}

} // namespace

void scanStatedCrc(StatedCrcScan *scan, const char *text, std::size_t length) {
    for (std::size_t i = 0; i < length; ++i)
        scanCharacter(scan, text[i]);
}

// "00123" gives 123, while "123" is refused for its three digits. Five digits may still pass
// 65535, as 70000 does, and are refused too. On false *crc is left alone.
bool scannedCrc(const StatedCrcScan &scan, uint16_t *crc) {
    bool stated = (scan.state == SCAN_DIGITS || scan.state == SCAN_TRAILING) &&
                  scan.digits == STATED_CRC_DIGITS && scan.value <= 0xFFFF;
    if (stated)
        *crc = static_cast<uint16_t>(scan.value);
    return stated;
}

bool statedCrc(const char *headerLine, uint16_t *crc) {
    StatedCrcScan scan = {};
    scanStatedCrc(&scan, headerLine, std::strlen(headerLine));
    return scannedCrc(scan, crc);
}

bool headerDayNumber(const char *headerLine, int32_t *day) {
    const char *at = std::strstr(headerLine, kDayNumber);
    if (!at)
        return false;
    const char *p = at + sizeof kDayNumber - 1;
    int32_t value = 0;
    int digits = 0;
    // Reads up to a fourth digit so that "3520" is refused, not taken as 352.
    for (; isAsciiDigit(*p) && digits < 4; ++p, ++digits)
        value = value * 10 + (*p - '0');
    if (digits == 0 || digits > 3 || value < 1 || value > MAX_DAY)
        return false;
    *day = value;
    return true;
}

namespace {

void countBytes(ListCrcState *state, const char *bytes, std::size_t length) {
    if (length == 0)
        return;
    state->crc = crc16Update(state->crc, bytes, length);
    state->lastCr = bytes[length - 1] == '\r';
    state->lineOpen = bytes[length - 1] != '\n';
}

// Counts text that holds no 0x1A, each LF alone as CR LF (where there may
// be one).
void countText(ListCrcState *state, const char *bytes, std::size_t length, bool crLfAlone) {
    if (crLfAlone) {
        countBytes(state, bytes, length);
        return;
    }
    // A LF whose CR ended the piece before is counted first, since hasBareLineEnd is given only
    // this piece.
    if (length > 0 && bytes[0] == '\n' && state->lastCr) {
        countBytes(state, bytes, 1);
        ++bytes;
        --length;
    }
    const char *end = bytes + length;
    if (!hasBareLineEnd(bytes, end)) {
        countBytes(state, bytes, length);
        return;
    }
    while (bytes < end) {
        const char *lineEnd = static_cast<const char *>(
            std::memchr(bytes, '\n', static_cast<std::size_t>(end - bytes)));
        if (!lineEnd) {
            countBytes(state, bytes, static_cast<std::size_t>(end - bytes));
            return;
        }
        // At the start of the bytes the CR to look for is in the state; reading in front of
        // lineEnd there could leave the buffer.
        bool bare = lineEnd == bytes ? !state->lastCr : lineEnd[-1] != '\r';
        countBytes(state, bytes, static_cast<std::size_t>(lineEnd - bytes));
        if (bare) {
            countBytes(state, "\r\n", 2);
            state->lfOnly = true;
        } else {
            countBytes(state, lineEnd, 1);
        }
        bytes = lineEnd + 1;
    }
}

// Follows the first line: the CRC it states, up to its "\n". Returns how
// many bytes it took.
std::size_t followHeader(ListCrc *check, const char *bytes, std::size_t length) {
    const char *lineEnd = static_cast<const char *>(std::memchr(bytes, '\n', length));
    std::size_t text = lineEnd ? static_cast<std::size_t>(lineEnd - bytes) : length;
    scanStatedCrc(&check->stated, bytes, text);
    // Stays false until the LF comes, so a first line spread over pieces goes on in the next call.
    check->headerRead = lineEnd != nullptr;
    return lineEnd ? text + 1 : text;
}

} // namespace

void followListCrc(ListCrc *check, const char *bytes, std::size_t length) {
    if (!check->headerRead) {
        std::size_t taken = followHeader(check, bytes, length);
        bytes += taken;
        length -= taken;
    }
    if (length > 0)
        check->counted = true;
    while (length > 0) {
        std::size_t taken = 0;
        if (check->markAhead) {
            // The padding after a 0x1A counts as the text's only when other
            // text follows it.
            while (taken < length && isMarkPadding(bytes[taken]))
                ++taken;
            // Stays true only when the piece ended within the padding. Otherwise the 0x1A was
            // text, and the next turn looks for another, even when this one took nothing.
            check->markAhead = taken == length;
            countText(&check->now, bytes, taken, check->crLfAlone);
        } else {
            const char *mark =
                static_cast<const char *>(std::memchr(bytes, kEndOfFileMark, length));
            taken = mark ? static_cast<std::size_t>(mark - bytes) : length;
            countText(&check->now, bytes, taken, check->crLfAlone);
            if (mark) {
                // Saved before the mark is counted: "AB", 0x1A, CR, LF ends after B, while "AB",
                // 0x1A, "C" goes on with now, which holds the 0x1A as a byte.
                check->atMark = check->now;
                check->markAhead = true;
                countBytes(&check->now, mark, 1);
                ++taken;
            }
        }
        bytes += taken;
        length -= taken;
    }
}

ListCrcResult finishListCrc(const ListCrc &check) {
    // Works on a copy, so closing the last line leaves check as it was, to be followed further or
    // finished again.
    ListCrcState state = check.markAhead ? check.atMark : check.now;
    if (check.counted && state.lineOpen)
        countBytes(&state, "\r\n", 2);
    ListCrcResult result = {};
    result.stated = scannedCrc(check.stated, &result.statedCrc);
    result.computedCrc = state.crc;
    result.lfOnly = state.lfOnly;
    return result;
}

namespace {

void followCrc(void *context, const char *bytes, std::size_t length) {
    followListCrc(static_cast<ListCrc *>(context), bytes, length);
}

} // namespace

TextFollower listCrcFollower(ListCrc *check) {
    // Holds a pointer to check, which has to last as long as the follower is used.
    return TextFollower{followCrc, check};
}
