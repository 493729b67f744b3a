/*
 * Keeps a run from writing over the list it reads, and starts reading part of the way in. Both
 * kinds of output, open descriptor and path, come down to one comparison of file statuses, which
 * exits on a match. A seek marks the session, so that startWalk treats the zone as unknown until a
 * Zone line.
 */
#include "nodelist_session.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>

#include "failure_report.h"
#include "run_status.h"
#include "status_line.h"
#include "terminal_output.h"

void reportReadError(const TextInput *input, int error) {
    if (input->errorText[0]) {
        reportLibraryError(input->name, input->errorText);
        return;
    }
    errno = error;
    reportFileError(input->name);
}

namespace {

// Ends the program when output (the status of the output named name) is
// the file that input reads.
void refuseOutputOfStatus(const TextInput &input, const struct stat &output, const char *name) {
    struct stat read;
    // Device and inode together identify a file, whatever path led to it; an input without a
    // status counts as different.
    if (fstat(input.descriptor, &read) != 0 || output.st_dev != read.st_dev ||
        output.st_ino != read.st_ino)
        return;
    reportLine("%s: input file is output file\n", name);
    std::exit(STATUS_OUTPUT_FAILED);
}

} // namespace

void refuseInputAsOutput(const TextInput *input, int descriptor, const char *name) {
    struct stat output;
    if (fstat(descriptor, &output) == 0)
        refuseOutputOfStatus(*input, output, name);
}

void refuseNodelistAsOutput(const NodelistSession *session, int descriptor, const char *name) {
    refuseInputAsOutput(&session->input, descriptor, name);
}

void refuseNodelistAsOutputFile(const NodelistSession *session, const char *path) {
    struct stat output;
    if (stat(path, &output) == 0)
        refuseOutputOfStatus(session->input, output, path);
}

void seekNodelist(NodelistSession *session, int32_t percent) {
    // For size 1050 and percent 50: 10 * 50 + 50 * 50 / 100 = 525. A negative size skips the move,
    // yet the line read below is still dropped.
    int64_t size = textInputSize(&session->input);
    // percent x size / 100 without the product, which could overflow
    if (size >= 0)
        seekTextInput(&session->input, size / 100 * percent + size % 100 * percent / 100);
    session->seeked = true;
    session->length = readTextLine(&session->input, BUF, sizeof BUF);
}

void startRun(NodelistSession *session, int32_t percent) {
    startStatusLine();
    if (percent != 0)
        seekNodelist(session, percent);
}

bool nodelistReadFailed(const NodelistSession *session) {
    return session->input.error != 0;
}

int closeNodelist(NodelistSession *session) {
    return closeTextInput(&session->input);
}
