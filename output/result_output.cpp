/*
 * Carries a run's results from the choice of stream to the exit status, keeping the first write
 * error in ResultOutput so that later failures cannot replace it. endRun finishes the output,
 * closes the nodelist and ranks the failures into one status.
 */
#include "result_output.h"

#include <cerrno>
#include <unistd.h>

#include "failure_report.h"
#include "run_status.h"
#include "terminal_output.h"

namespace {

enum { RESULT_BUFFER_SIZE = 64 * 1024 };

} // namespace

ResultOutput standardResultOutput() {
    return {resultStream(), "standard output", 0, outputIsTerminal(), true};
}

ResultOutput fileResultOutput(FILE *stream, const char *path) {
    return {stream, path, 0, isatty(fileno(stream)) == 1, false};
}

void bufferResultOutput(ResultOutput *output) {
    // A buffer of our own either way: a stream made unbuffered before
    // would otherwise keep its one byte, and each line go out in two writes.
    static char buffer[RESULT_BUFFER_SIZE];
    std::setvbuf(output->stream, buffer, output->terminal ? _IOLBF : _IOFBF, sizeof buffer);
}

bool resultWritten(ResultOutput *output) {
    // The stream's error flag stays set but errno may be overwritten, so this belongs right after
    // a write; EIO stands in when errno is 0.
    if (!output->error && std::ferror(output->stream))
        output->error = errno ? errno : EIO;
    return output->error == 0;
}

bool finishResultOutput(ResultOutput *output) {
    if (output->standard && output->stream == resultStream())
        return flushResults() && !output->error; // said once, where it failed
    if (std::fflush(output->stream) != 0 && !output->error)
        output->error = errno ? errno : EIO;
    // A flush can succeed although an earlier write failed; the stream's error flag still tells.
    resultWritten(output);
    if (!output->standard && std::fclose(output->stream) != 0 && !output->error)
        output->error = errno ? errno : EIO;
    if (!output->error)
        return true;
    errno = output->error;
    reportFileError(output->name);
    return false;
}

int endRun(NodelistSession *session, ResultOutput *output, bool otherReadFailed) {
    bool written = finishResultOutput(output);
    // Closed before any return, so that failed output does not leave the nodelist open.
    int closed = closeNodelist(session);
    if (!written)
        return STATUS_OUTPUT_FAILED;
    if (nodelistReadFailed(session) || otherReadFailed)
        return STATUS_READ_FAILED;
    return closed == 0 ? STATUS_DONE : STATUS_CLOSE_FAILED;
}
