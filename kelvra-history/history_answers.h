// The answers kelvra-history gives from its store, one verb each; each
// returns the verb's status.
#ifndef KELVRA_HISTORY_HISTORY_ANSWERS_H
#define KELVRA_HISTORY_HISTORY_ANSWERS_H

#include <cstddef>
#include <cstdint>

#include "history_selection.h"

// node ADDRESS: the entry's history, oldest first, one line per event.
int runNode(const FtnAddress &address);

// changes [ADDRESS ...]: what changed between two lists of each network.
int runChanges(const FtnAddress *selections, std::size_t count);

// sysop TEXT: every address whose sysop name held text.
int runSysop(const char *text);

// list NETWORK DATE: the entry lines of the network's list on or before
// date, as they stood.
int runList(const char *domain, int32_t date);

// stats [ADDRESS ...]: the counts of every list.
int runStats(const FtnAddress *selections, std::size_t count);

#endif
