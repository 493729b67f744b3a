// One run of kelvra-update, the one record that the run hands down to each
// network's update, each step and its inputs: the settings, the lists
// found, and the work of the step being made. Nothing of a run lives
// anywhere else.
#ifndef KELVRA_UPDATE_UPDATE_RUN_H
#define KELVRA_UPDATE_UPDATE_RUN_H

#include "change_report.h"
#include "change_tally.h"
#include "kelvra_private.h"
#include "networks.h"
#include "nodediff.h"
#include "nodelist_crc.h"
#include "nodelist_entry.h"
#include "placed_file.h"
#include "step_inputs.h"
#include "text_input.h"
#include "update_settings.h"

struct ConsolePosition;
struct Network;

// Where a step's made list goes: its file, made when its first bytes come
// and its name is known from its first line; in a dry run nowhere.
struct StepSink {
    const Network *network;
    PlacedFile made;
    bool started;
    bool unnamed; // its first line names no day: it gets no file
    ConsolePosition *position;
    int shown; // the percent shown, or -1
};

// The step being made: its inputs, what its walks find, and its made list.
struct StepWork {
    StepInputs inputs;
    DiffResult result; // the walk that makes the list
    DiffResult again;  // a walk again, for the changes
    ChangeTally tally;
    ListCrc baseCrc; // of the list it applies to, as it is read
    StepSink sink;
    ChangeReport report;
    NodelistEntry now, then; // a change's entry and the one it replaces
    TextInput existing;      // a file of the made list's name, for its first line
};

struct UpdateRun {
    UpdateSettings settings;
    int lock;            // the nodelist directory's descriptor, which holds its lock
    bool withDomains;    // the run covers several networks: -v's addresses name theirs
    ListScan lists;      // the default base's
    NetworkLists others; // every other network's, without -i
    TextInput diffText;  // a nodediff read for its lines' hash
    PackedMember diffMember;
    StepWork step;
};

#endif
