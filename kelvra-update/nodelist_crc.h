// A nodelist's own check: the CRC-16 that the last number of its first line
// states (polynomial 0x1021, initial value 0, not reflected, the XMODEM
// form), over every byte from line 2 up to the first 0x1A, with CR LF
// ending every line, the last one's included.
#ifndef KELVRA_UPDATE_NODELIST_CRC_H
#define KELVRA_UPDATE_NODELIST_CRC_H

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

// Follows the bytes of a list's lines after its first into its CRC.
struct ListCrc {
    uint16_t crc;
    bool ended;    // the first 0x1A was met: the rest counts no more
    bool lineOpen; // the last piece folded in ended inside a line
    bool lfOnly;   // a line ended in LF alone, counted as CR LF
};

// Folds a piece of a line that the text reader gave (its "\n" standing for
// CR LF when folded) into the CRC.
void foldListLine(ListCrc *check, const TextLine &line);

// Folds whole lines as they stand in the text (length bytes from a line's
// start to just after a line end), each ending in CR LF, into the CRC.
void foldListLines(ListCrc *check, const char *text, std::size_t length);

// Ends the CRC at the end of the text: a last line without line end is
// counted as ended by CR LF.
uint16_t finishListCrc(ListCrc *check);

#endif
