// Which lines the -x option leaves out.
#ifndef LUMO_EXCLUSION_H
#define LUMO_EXCLUSION_H

#include "nodelist_entry.h"

// Turns on the exclusion switches that the letters d, h, m and p (any case)
// of text name. Returns 0 when every letter was valid, 1 at the first other
// character; the switches turned on before it stay on.
int parseExcludeSpec(const char *text);

// True when any exclusion switch is on.
bool excludesAny();

// Returns 1 when the switches leave entry's line out, else 0: by its kind
// (Pvt, Down, Hub) or by an MO flag anywhere in its flags field.
int isExcluded(const NodelistEntry &entry);

#endif
