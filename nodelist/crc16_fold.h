// The nodelist's CRC-16 over long texts, folded 64 bytes at a time with the
// processor's carry-less multiply (PCLMULQDQ): the same value as the table
// a byte at a time, many times faster. Private to nodelist_crc.
#ifndef NODELIST_CRC16_FOLD_H
#define NODELIST_CRC16_FOLD_H

#include <cstddef>
#include <cstdint>

enum { CRC16_FOLD_LEAST = 64 }; // the shortest text the fold takes

// Folds the whole 16-byte blocks of bytes (at least CRC16_FOLD_LEAST of
// them) after crc down to the 16 bytes of rest, and returns how many bytes
// it took: the CRC of rest (from 0, by the table), then of the bytes left
// after those, is the CRC of the whole. Defined only where the build has
// the folding form.
std::size_t crc16Fold(uint16_t crc, const char *bytes, std::size_t length,
                      unsigned char (&rest)[16]);

#endif
