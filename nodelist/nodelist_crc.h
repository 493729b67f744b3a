// A nodelist's own check: the CRC-16 that the last number of its first line
// states (polynomial 0x1021, initial value 0, not reflected, the XMODEM
// form), over every byte of its text from line 2 on, with CR LF ending
// every line, the last one's included. The text is what every reader reads:
// it ends at the end-of-file mark, never at a 0x1A with text after it.
#ifndef NODELIST_NODELIST_CRC_H
#define NODELIST_NODELIST_CRC_H

#include <cstddef>
#include <cstdint>

#include "text_input.h"

// Folds length bytes into crc.
uint16_t crc16Update(uint16_t crc, const char *bytes, std::size_t length);

// The CRC that a header line states: the five digits after its last ":"
// (leading zeros kept), blanks before them, blanks and line ends after.
// False when it states none.
bool statedCrc(const char *headerLine, uint16_t *crc);

// The same rule over a first line of any length, taken piece by piece as
// it is read: the line's whole text decides, however long it is.
struct StatedCrcScan {
    int state; // where the text after the last ":" stands
    int digits;
    uint32_t value;
};

// Follows length more characters of the line (without its line end).
void scanStatedCrc(StatedCrcScan *scan, const char *text, std::size_t length);

// The CRC the line followed so far states; false when it states none.
bool scannedCrc(const StatedCrcScan &scan, uint16_t *crc);

// The day number that a header line names ("Day number 352"), 1 to 366.
// False when it names none.
bool headerDayNumber(const char *headerLine, int32_t *day);

// Follows a list's text as it stands, from its first byte, for its own
// check: its first line is read for the CRC it states, and every byte after
// that line is counted, a LF alone as CR LF, up to where every reader's text
// ends (a 0x1A after which nothing but CR, LF and 0x1A follows, however far:
// a 0x1A with other text after it is the text's), a last line without its
// line end counted as ended by CR LF.
struct ListCrcState {
    uint16_t crc;
    bool lastCr;   // the last byte counted is a CR: a LF next is no LF alone
    bool lineOpen; // the last byte counted ends no line
    bool lfOnly;   // a line ended in LF alone, counted as CR LF
};

struct ListCrc {
    bool crLfAlone;       // set by the writer of a text whose lines all end in CR LF
    StatedCrcScan stated; // the first line's
    bool headerRead;      // the first line's end was met
    bool counted;         // a byte after the first line was counted
    ListCrcState now;     // every byte after the first line counted
    bool markAhead;       // a 0x1A was met, and nothing but CR, LF and 0x1A after it
    ListCrcState atMark;  // the count before that 0x1A: where the text ends if so
};

// Follows length more bytes of the text.
void followListCrc(ListCrc *check, const char *bytes, std::size_t length);

// The CRC of the text followed, as it ends there; false in *stated when the
// first line states none.
struct ListCrcResult {
    bool stated;
    uint16_t statedCrc, computedCrc;
    bool lfOnly; // a line ended in LF alone, counted as CR LF
};
ListCrcResult finishListCrc(const ListCrc &check);

// A follower of a text input's bytes that counts them into check (see
// followTextInput).
TextFollower listCrcFollower(ListCrc *check);

#endif
