// One run over the nodelist, as the programs make it: the nodelist open as
// text (plain, or a packed list's member), its name and network, where
// reading stands, the seek, and its end. Finding and opening it is
// list_opening's, its net's lines net_lines', the walk over every entry
// nodelist_walk's.
#ifndef NODELIST_NODELIST_SESSION_H
#define NODELIST_NODELIST_SESSION_H

#include <cstddef>
#include <cstdint>

#include "kelvra.h"
#include "kelvra_private.h"
#include "network_domain.h"
#include "nodelist_entry.h"
#include "text_input.h"

struct NodelistSession {
    TextInput input;
    PackedMember packed; // the source's state when the nodelist is packed
    char path[KELVRA_PATH_MAX];
    char stem[LIST_NAME_SIZE];         // the list's stem, as its name writes it
    char domain[DOMAIN_SIZE];          // the network's domain: "fidonet", or the stem
    char displayName[KELVRA_PATH_MAX]; // the file's name, upper-cased
    std::size_t length;                // of the line in BUF
    bool seeked;                       // the run started part of the way in
    bool skippingLine;                 // the pieces of a line passed over follow
    bool zoneFound;                    // the last findNet found its zone
};

// Ends the program with STATUS_OUTPUT_FAILED, after "<name>: input file is
// output file", when descriptor is the file that input reads (a pointlist).
void refuseInputAsOutput(const TextInput *input, int descriptor, const char *name);

// The same when descriptor is the nodelist itself.
void refuseNodelistAsOutput(const NodelistSession *session, int descriptor, const char *name);

// The same for an output file named path that is not open yet (it may not
// exist; a symbolic link is followed).
void refuseNodelistAsOutputFile(const NodelistSession *session, const char *path);

// Moves forward by percent of the nodelist's size and drops the rest of the
// line the offset falls into (a whole line when it falls on a line's start).
void seekNodelist(NodelistSession *session, int32_t percent);

// Starts the status display and, for a percent other than 0, seeks.
void startRun(NodelistSession *session, int32_t percent);

// True when a read of the nodelist failed (it was reported when it did).
bool nodelistReadFailed(const NodelistSession *session);

// Returns 0, or -1 when closing fails.
int closeNodelist(NodelistSession *session);

// Reports a failed read of input in the perror form, once, when it happens.
void reportReadError(const TextInput *input, int error);

#endif
