/*
 * Reads one net in two stages: findNet leaves the input just past the net's opening line, then
 * nextNetPiece or nextNetLine reads on until another section opens. They share the session's input
 * and length, and BUF, which each read overwrites.
 */
#include "net_lines.h"

#include "kelvra.h"
#include "section_hunt.h"
#include "status_line.h"

namespace {

const HuntTarget kZoneHunt = {"Zone", nullptr, 0, nullptr};
const HuntTarget kNetHunt = {"Host", "Region", 0, "Zone"};

} // namespace

bool findNet(NodelistSession *session, int32_t zone, int32_t net) {
    statusNodelistName(session->displayName);
    HuntTarget zoneHunt = kZoneHunt;
    zoneHunt.number = zone;
    session->zoneFound = huntSection(zoneHunt, &session->input, &session->length);
    if (!session->zoneFound)
        return false;
    // For 2:2 the Zone line in BUF already opens the net, so no second hunt runs and its status is
    // written here.
    if (net == zone) {
        statusHunt(kNetHunt.keyword, net);
        statusText("Fnd!");
        return true;
    }
    HuntTarget netHunt = kNetHunt;
    netHunt.number = net;
    return huntSection(netHunt, &session->input, &session->length);
}

bool nextNetPiece(NodelistSession *session, bool *continues) {
    while ((session->length = readTextLine(&session->input, BUF, sizeof BUF)) > 0) {
        *continues = lastReadContinuedLine(&session->input);
        // A later piece is not judged itself: skippingLine still holds what was decided on its
        // line's first piece.
        if (*continues) {
            if (session->skippingLine)
                continue;
            return true;
        }
        session->skippingLine = isCommentLine(BUF);
        if (session->skippingLine)
            continue;
        if (opensSection(sectionKindOfLine(BUF))) {
            session->skippingLine = true;
            return false;
        }
        return true;
    }
    return false;
}

bool nextNetLine(NodelistSession *session) {
    bool continues;
    while (nextNetPiece(session, &continues)) {
        if (!continues)
            return true;
    }
    return false;
}

NetPosition netPosition(const NodelistSession *session) {
    return {textInputOffset(&session->input), session->input.midLine};
}

// The section line that ended a first pass left skippingLine set, which would drop the rest of a
// long line returned to.
bool returnToNetPosition(NodelistSession *session, NetPosition position) {
    session->skippingLine = false;
    // The pieces after a long line's first are passed over as they were.
    return position.midLine ? seekTextInput(&session->input, position.offset)
                            : returnToLineStart(&session->input, position.offset);
}
