// The pointlists of -p, read beside the nodelist for the points it does
// not hold.
#ifndef PINTA_POINTLISTS_H
#define PINTA_POINTLISTS_H

#include "pointlist.h"

// Adds path to the pointlists read; ends the program when memory runs out.
void addPointlist(const char *path);

// True when -p named a pointlist.
bool pointlistsNamed();

// Opens every pointlist named once, so that one that cannot be opened ends
// the run at its start, as the country list does: after its line (the
// perror form, or the archive library's words for a packed one), with
// STATUS_CANNOT_OPEN; one that is standard output ends it as the nodelist
// would (refuseInputAsOutput).
void checkPointlists();

// What a reading of the pointlists hands each list, as it is opened and
// when it is read, and each of its points to.
struct PointVisitor {
    void (*startList)(const Pointlist &list, void *context); // may be NULL
    void (*takePoint)(const PointEntry &point, void *context);
    void (*endList)(const Pointlist &list, void *context); // may be NULL
    void *context;
};

// Reads every pointlist, in the order named, to its end. Returns false
// when one could not be opened or read (its line was written when it
// failed).
bool visitPoints(const PointVisitor &visitor);

#endif
