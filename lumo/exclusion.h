// Which lines the -x option leaves out.
#ifndef LUMO_EXCLUSION_H
#define LUMO_EXCLUSION_H

#include "node_line.h"

// Turns on the exclusion switches that the letters d, h, m and p (any case)
// of text name. Returns 0 when every letter was valid, 1 at the first other
// character; the switches turned on before it stay on.
int parseExcludeSpec(const char *text);

// Returns 1 when the switches leave record's line out, else 0.
int isExcluded(const NodeLine &record);

#endif
