// kelvra-update -k N: old weeks cleared, once every list of the run is in
// place. Of each network, the N newest lists are kept (by the ranking that
// chooses the newest; the files of one list, plain and packed, count as one)
// and the older numbered lists removed, with the nodediffs whose list is
// removed, or whose made list is here (kept or removed): they are done with. A
// file is removed only when its content is a list or nodediff of that
// network (a list's first line names the network as the newest one's
// does), never through a symbolic link (the link is left), never a list
// this run made, and a network whose update failed keeps everything. One
// line for each removal on standard error, the kept lists newest first.
#ifndef KELVRA_UPDATE_OLD_WEEKS_H
#define KELVRA_UPDATE_OLD_WEEKS_H

#include <cstddef>

#include "network_update.h"
#include "update_settings.h"

// Clears the old weeks of each network (a dry run says what it would
// remove); a removal that fails is reported and marks its network failed.
void clearOldWeeks(const UpdateSettings &settings, Network *networks, std::size_t count);

#endif
