// pinta -n: every entry of the nodelist whose system name, location or
// sysop name holds a text.
#ifndef PINTA_NAME_SEARCH_H
#define PINTA_NAME_SEARCH_H

#include <cstddef>

// Searches the newest nodelist for text as the settings say and writes one
// line per match (or one JSON object under -j); returns the process status:
// 0 when a system matched, STATUS_NONE_FOUND when none did.
int runNameSearch(const char *text);

#endif
