// The net lister's run: the nodelist found, opened and positioned, the net
// hunted and listed.
#ifndef LUMO_RUN_LIST_H
#define LUMO_RUN_LIST_H

#include <cstdint>
#include <cstdio>

#include "text_input.h"

// Lists net zone:net (decimal texts) of the newest nodelist as the settings
// say; returns the process status.
int runList(const char *zone, const char *net);

// Hunts the net in nodelist and lists it to out, from its Host line to where
// the next zone, region or net begins or the nodelist ends.
void listNet(TextInput *nodelist, FILE *out, const char *name, int32_t zone, int32_t net);

// Writes line (BUF) to out as a raw line or a table row, unless excluded,
// translating as asked, and counts it.
void printNodeLine(char *line, FILE *out);

#endif
