// One network's update: its newest list, the nodediffs of its base, and the
// steps that apply them in turn, oldest first, each list made verified by
// its CRC before it takes its place; then a line for each nodediff that
// was not applied, but for one already superseded (its list older than the
// newest here).
#ifndef KELVRA_UPDATE_NETWORK_UPDATE_H
#define KELVRA_UPDATE_NETWORK_UPDATE_H

#include <cstddef>
#include <cstdint>

#include "kelvra.h"
#include "kelvra_private.h"
#include "network_domain.h"

// A list that a step of this run made (or, in a dry run, would make), or
// found in place already as the one it would make.
struct MadeStep {
    char name[LIST_NAME_SIZE];
    char header[LIST_LINE_SIZE]; // its first line (its first 255 characters)
    int32_t date;
    int64_t bytes;    // its size, as made
    std::size_t diff; // the nodediff it is made from, in the network's scan
    bool onDisk;      // it is in the directory: made there, or found there
    bool madeHere;    // made by this run
};

struct Network {
    const char *home;      // the nodelist directory: where its lists are made ("" or ending in "/")
    const ListScan *lists; // the scan that holds its lists
    const FoundList *newest;   // its newest list, NULL when every one was passed over
    char stem[LIST_NAME_SIZE]; // as its newest list's name writes it
    char domain[DOMAIN_SIZE];
    const char *base; // the base of the default network (NULL: nodelist), else NULL
    bool other;       // another network's: its nodediffs are its stem's own
    ListScan diffs;
    bool *applied; // by nodediff of the scan: taken by a step
    MadeStep *made;
    std::size_t madeCount, madeCapacity;
    bool failed;        // a step or a scan failed, or a nodediff was not applied
    bool newestChecked; // a step read its newest list, and said so when its CRC failed
};

struct UpdateRun;

// The name of network's list whose first line is header: the stem, its
// letter case kept, and the day (1 to 366) header names. False when it
// names none.
bool listNameOfDay(const Network &network, const char *header, char (&name)[LIST_NAME_SIZE]);

// The name and first line of the list the next step applies to.
const char *currentListName(const Network &network);
const char *currentListHeader(const Network &network);

// The paths that the lines name: the directory as given, and the name; of
// the list the next step applies to, of a list made in the nodelist
// directory, and of the network's nodediff diff.
void currentListPath(const Network &network, char (&path)[KELVRA_PATH_MAX]);
void madeListPath(const Network &network, const char *name, char (&path)[KELVRA_PATH_MAX]);
void diffPath(const Network &network, std::size_t diff, char (&path)[KELVRA_PATH_MAX]);

// Brings network's newest list up to date, a line on standard error for
// each step and each nodediff left; network->failed says whether all went.
void runNetwork(UpdateRun *run, Network *network);

// Gives back what a network's update holds.
void freeNetwork(Network *network);

#endif
