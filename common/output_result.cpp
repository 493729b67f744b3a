#include "output_result.h"

#include <cerrno>

#include "file_error.h"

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
