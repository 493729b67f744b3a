// An entry line as the store keeps it: its bytes as they stood, split for
// what it shows, and the marks the store counts.
#ifndef KELVRA_HISTORY_ENTRY_LINE_H
#define KELVRA_HISTORY_ENTRY_LINE_H

#include <cstddef>
#include <cstdint>

#include "nodelist_entry.h"

// Splits the entry of a line's bytes (length of them, not terminated, no
// line end) as every reader splits a line: its first characters.
void splitLineText(const char *text, std::size_t length, NodelistEntry *entry);

// The marks (history_store.h's LineMark) of an entry: its IBN, ITN and IFC
// flags, letter case aside, and an Internet address to reach it at.
int32_t entryMarks(const NodelistEntry &entry);

#endif
