#ifndef PINTA_NODE_LOOKUP_H
#define PINTA_NODE_LOOKUP_H

#include <cstdint>

#include "text_input.h"

// Hunts zone and net in nodelist and reports node zone:net/node on standard
// output: node 0 is the Host line itself; any other is looked for up to
// where the next zone, region or net begins or the nodelist ends, and
// "No entry found" is written when it is not there.
void lookupNode(TextInput *nodelist, const char *name, int32_t zone, int32_t net, int32_t node);

#endif
