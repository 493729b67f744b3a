#include "result_output.h"

#include <cerrno>
#include <unistd.h>

#include "failure_report.h"
#include "run_status.h"

namespace {

enum { RESULT_BUFFER_SIZE = 64 * 1024 };

} // namespace

void bufferResultOutput(ResultOutput *output) {
    static char buffer[RESULT_BUFFER_SIZE];
    bool terminal = isatty(fileno(output->stream)) == 1;
    std::setvbuf(output->stream, terminal ? nullptr : buffer, terminal ? _IOLBF : _IOFBF,
                 terminal ? BUFSIZ : sizeof buffer);
}

bool resultWritten(ResultOutput *output) {
    if (!output->error && std::ferror(output->stream))
        output->error = errno ? errno : EIO;
    return output->error == 0;
}

bool finishResultOutput(ResultOutput *output) {
    if (std::fflush(output->stream) != 0 && !output->error)
        output->error = errno ? errno : EIO;
    resultWritten(output);
    if (output->stream != stdout && std::fclose(output->stream) != 0 && !output->error)
        output->error = errno ? errno : EIO;
    if (!output->error)
        return true;
    errno = output->error;
    reportFileError(output->name);
    return false;
}

int endRun(NodelistSession *session, ResultOutput *output, bool otherReadFailed) {
    bool written = finishResultOutput(output);
    int closed = closeNodelist(session);
    if (!written)
        return STATUS_OUTPUT_FAILED;
    if (nodelistReadFailed(session) || otherReadFailed)
        return STATUS_READ_FAILED;
    return closed == 0 ? STATUS_DONE : STATUS_CLOSE_FAILED;
}
