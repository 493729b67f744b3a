// A list read whole for its own CRC before anything acts on it: kelvra-update
// -c, the update's newest list and every list kelvra-binkd reads. The text
// counted is the one every reader reads (nodelist_crc.h).
#ifndef NODELIST_LIST_CRC_CHECK_H
#define NODELIST_LIST_CRC_CHECK_H

#include <cstdio>

#include "kelvra_private.h"
#include "nodelist_crc.h"

// Reads list (of scan's directory) to its end for its CRC, into *result.
// False, after its failure in the perror form (the archive library's words
// for a packed list), when it cannot be opened or read to its end.
bool checkListCrc(const ListScan &scan, const FoundList &list, ListCrcResult *result);

// True when the list states a CRC that its text does not give.
inline bool crcFails(const ListCrcResult &result) {
    return result.stated && result.statedCrc != result.computedCrc;
}

// Writes "NAME: CRC fails: stated 02616, computed 18957", then after and a
// line end, to out (the results of kelvra-update -c).
void writeCrcFails(FILE *out, const char *name, const ListCrcResult &result, const char *after);

// The same line on standard error, as a failure.
void reportCrcFails(const char *name, const ListCrcResult &result, const char *after);

#endif
