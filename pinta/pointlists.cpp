/*
 * Keeps the paths given with -p in lookupSettings and reads those lists in order, handing each
 * point to a visitor's callbacks. The check at the start and the later reading open the lists
 * separately, through one shared Pointlist.
 */
#include "pointlists.h"

#include <cstdlib>
#include <unistd.h>

#include "failure_report.h"
#include "growing_array.h"
#include "lookup_settings.h"
#include "nodelist_session.h"
#include "run_status.h"

namespace {

enum { FIRST_POINTLISTS = 4 };

// Holds one open list at a time, so a visitor's callback must not call visitPoints or
// checkPointlists.
Pointlist pointlist;

} // namespace

void addPointlist(const char *path) {
    if (!roomForItem(&lookupSettings.pointlists, lookupSettings.pointlistCount,
                     &lookupSettings.pointlistCapacity, FIRST_POINTLISTS))
        endOutOfMemory("pinta", STATUS_CANNOT_OPEN);
    // Only the pointer is kept: path must stay valid until the last reading.
    lookupSettings.pointlists[lookupSettings.pointlistCount++] = path;
}

bool pointlistsNamed() {
    return lookupSettings.pointlistCount > 0;
}

void checkPointlists() {
    for (std::size_t i = 0; i < lookupSettings.pointlistCount; ++i) {
        if (!openPointlist(&pointlist, lookupSettings.pointlists[i]))
            std::exit(STATUS_CANNOT_OPEN);
        refuseInputAsOutput(&pointlist.input, STDOUT_FILENO, "standard output");
        closePointlist(&pointlist);
    }
}

bool visitPoints(const PointVisitor &visitor) {
    static PointEntry point;
    bool read = true;
    for (std::size_t i = 0; i < lookupSettings.pointlistCount; ++i) {
        if (!openPointlist(&pointlist, lookupSettings.pointlists[i])) {
            // The remaining lists are still read; the failed one gets neither startList nor
            // endList.
            read = false;
            continue;
        }
        if (visitor.startList)
            visitor.startList(pointlist, visitor.context);
        // The one static point is filled anew each time, so takePoint must copy what it wants to
        // keep.
        while (nextPoint(&pointlist, &point))
            visitor.takePoint(point, visitor.context);
        if (visitor.endList)
            visitor.endList(pointlist, visitor.context);
        read = !pointlistReadFailed(&pointlist) && read;
        closePointlist(&pointlist);
    }
    return read;
}
