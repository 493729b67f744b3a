/*
 * Hands out the library's list search and packed reader as one constant table of function
 * pointers, filled by position in KelvraPrivate's member order.
 */
#include "kelvra_private.h"

#include "nodelist_search.h"

namespace {

const KelvraPrivate kPrivate = {
    scanLists,        scanNetworks,     scanDiffs,        scanStemDiffs,      newestList,
    freeScan,         newerList,        isNumberedList,   numberedListMember, openPackedMember,
    readPackedMember, seekPackedMember, packedMemberSize, closePackedMember,  examineFile,
};

} // namespace

const KelvraPrivate *kelvra_private(void) {
    return &kPrivate;
}
