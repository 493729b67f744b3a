/*
 * Feeds a list's whole text through a CRC follower and words the line for a mismatch. Both writers
 * print whatever sums they are given, so crcFails is to be asked first.
 */
#include "list_crc_check.h"

#include "failure_report.h"
#include "list_opening.h"

bool checkListCrc(const ListScan &scan, const FoundList &list, ListCrcResult *result) {
    // Static, so one check must end before another starts.
    static TextInput text;
    static PackedMember member;
    char path[KELVRA_PATH_MAX];
    if (!openListText(&text, &member, scan, list, path))
        return false;
    ListCrc crc = {};
    followTextInput(&text, listCrcFollower(&crc));
    passRestOfText(&text);
    // Without this, a partial text's CRC would pass for the list's.
    bool read = text.error == 0; // a failure was reported as it happened
    closeTextInput(&text);
    *result = finishListCrc(crc);
    return read;
}

void writeCrcFails(FILE *out, const char *name, const ListCrcResult &result, const char *after) {
    std::fprintf(out, "%s: CRC fails: stated %05u, computed %05u%s\n", name, result.statedCrc,
                 result.computedCrc, after);
}

void reportCrcFails(const char *name, const ListCrcResult &result, const char *after) {
    reportLine("%s: CRC fails: stated %05u, computed %05u%s\n", name, result.statedCrc,
               result.computedCrc, after);
}
