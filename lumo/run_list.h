// The net lister's run: the nodelist found, opened and positioned, the net
// hunted and listed.
#ifndef LUMO_RUN_LIST_H
#define LUMO_RUN_LIST_H

#include <cstdint>
#include <cstdio>

#include "address_parser.h"
#include "box_chars.h"
#include "nodelist_session.h"
#include "result_output.h"

// Lists net zone:net of the newest nodelist as the settings say, boxes drawn
// with glyphs; returns the process status. A domain names the network's
// list; without one and without -i, a zone that FidoNet's list lacks is
// looked for in the other networks' lists of the directory.
int runList(const FtnAddress &address, const BoxGlyphs &glyphs);

// Hunts the net in the session's nodelist and lists it to output, from its
// first line to where the next zone, region or net begins or the nodelist
// ends. Returns false when the net is not there.
bool listNet(NodelistSession *session, ResultOutput *output, const BoxGlyphs &glyphs, int32_t zone,
             int32_t net);

#endif
