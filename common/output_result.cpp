#include "output_result.h"

#include <cerrno>

#include "nodelist_file.h"
#include "text_output.h"

bool finishOutput(FILE *out, const char *name) {
    bool written = std::fflush(out) == 0 && !std::ferror(out);
    int error = textOutputError(out);
    if (out != stdout && std::fclose(out) != 0 && written) {
        written = false;
        error = errno;
    }
    if (written)
        return true;
    if (error != EPIPE) {
        errno = error ? error : EIO;
        reportFileError(name);
    }
    return false;
}
