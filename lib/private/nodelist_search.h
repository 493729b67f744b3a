// The one search for nodelists in a directory, with the rules that choose
// the list read: FINDNODELIST's, and the programs' through the private
// entry.
#ifndef LIB_NODELIST_SEARCH_H
#define LIB_NODELIST_SEARCH_H

#include "kelvra_private.h"

int scanLists(const char *base, ListScan *scan);
int scanNetworks(const char *directory, ListScan *scan);
int scanDiffs(const char *base, ListScan *scan);
int scanStemDiffs(const char *directory, const char *stem, ListScan *scan);
const FoundList *newestList(ListScan *scan, const char *stem);
void freeScan(ListScan *scan);
bool isNumberedList(const char *name, const char *stem);
bool numberedListMember(const char *bareName, const void *stem);
bool newerList(const FoundList &candidate, const FoundList &other);
void examineFile(const char *path, FoundList *list);

#endif
