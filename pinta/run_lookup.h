#ifndef PINTA_RUN_LOOKUP_H
#define PINTA_RUN_LOOKUP_H

#include "address_parser.h"

// Looks up address in the newest nodelist as the settings say; returns the
// process status.
int runLookup(const FtnAddress &address);

#endif
