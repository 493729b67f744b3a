// A change of an entry in words, one line each (kelvra-update -v, the
// history of a node):
//   added   2:5020/1042  f1042.ru, Moscow, Michael Dukelsky
//   changed 2:5020/1044  Phone Number 7-495-1234567 (was 7-495-7654321); Flags CM,IBN (was CM)
//   removed 2:5020/9  Old BBS, Moscow, Ivan Petrov
#ifndef OUTPUT_CHANGE_WORDS_H
#define OUTPUT_CHANGE_WORDS_H

#include <cstdint>
#include <cstdio>

#include "nodelist_entry.h"
#include "text_builder.h"

enum {
    CHANGE_KIND_WIDTH = 7,         // "changed", the widest kind of a change
    CHANGE_WORDS_LINE_SIZE = 8192, // every field twice, each shorter than a line
};

// "entry" for a count of one, else "entries": the counts of changes.
inline const char *entryNoun(int64_t count) {
    return count == 1 ? "entry" : "entries";
}

// Appends the words of a change after its address: for an entry added or
// removed (was NULL), its BBS name, location and sysop; for one changed
// from was, every field that differs, as writeChangeWords writes them.
void appendChangeText(TextBuilder *line, const NodelistEntry &entry, const NodelistEntry *was);

// Writes the line of one change to out: its kind ("added", "changed" or
// "removed") and its address (with "@domain" when domain is not NULL),
// then, for an entry added or removed, its BBS name, location and sysop;
// for one changed (was: the entry it replaces), every field that differs,
// in the nodelist's order, under the label of the node's report, the
// kind of an ordinary node being "ordinary". Names are shown with blanks
// for underscores, the flags as written.
void writeChangeWords(FILE *out, const char *kind, int32_t zone, int32_t net, int32_t node,
                      const char *domain, const NodelistEntry &entry, const NodelistEntry *was);

#endif
