/*
 * Buffers the result stream and keeps its first error until the end. bufferResultOutput must run
 * before the first write, as setvbuf demands, and finishResultOutput comes last.
 */
#include "output_result.h"

#include <cerrno>
#include <unistd.h>

#include "file_error.h"

namespace {

enum { RESULT_BUFFER_SIZE = 64 * 1024 };

} // namespace

void bufferResultOutput(ResultOutput *output) {
    // Static because standard output is not closed here and still uses the buffer after this
    // function returns.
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
