#include "text_input.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kEndOfTextMark = 0x1A;

bool isLineEndByte(char c) {
    return c == '\r' || c == '\n';
}

long readFile(TextInput *input, char *data, std::size_t room) {
    for (;;) {
        ssize_t count = read(input->descriptor, data, room);
        if (count >= 0 || errno != EINTR)
            return static_cast<long>(count);
    }
}

bool seekFile(TextInput *input, int64_t offset) {
    return lseek(input->descriptor, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

int64_t fileSize(TextInput *input) {
    struct stat status;
    if (fstat(input->descriptor, &status) != 0)
        return -1;
    return static_cast<int64_t>(status.st_size);
}

int closeFile(TextInput *input) {
    return close(input->descriptor) == 0 ? 0 : -1;
}

const TextSource kFileSource = {readFile, seekFile, fileSize, closeFile};

// Decides the 0x1A bytes of the buffer not yet looked at. One after which
// only CR and LF bytes follow up to the end of the text ends the text there;
// one followed by any other byte is ordinary. Returns false while a 0x1A
// waits for more of the text to be decided.
bool settleMarks(TextInput *input) {
    char *data = input->data;
    for (;;) {
        std::size_t from = input->marksScanned;
        const char *mark =
            static_cast<const char *>(std::memchr(data + from, kEndOfTextMark, input->end - from));
        if (!mark) {
            input->marksScanned = input->end;
            return true;
        }
        std::size_t at = static_cast<std::size_t>(mark - data);
        std::size_t after = at + 1;
        while (after < input->end && isLineEndByte(data[after]))
            ++after;
        if (after < input->end) {
            input->marksScanned = after;
            continue;
        }
        if (!input->drained) {
            input->marksScanned = at;
            return false;
        }
        input->end = input->marksScanned = at;
        return true;
    }
}

void takeFromSource(TextInput *input) {
    errno = 0;
    long count =
        input->source->read(input, input->data + input->end, TEXT_INPUT_CAPACITY - input->end);
    if (count > 0) {
        input->end += static_cast<std::size_t>(count);
        return;
    }
    input->drained = true;
    if (count < 0 && !input->error) {
        input->error = errno ? errno : EIO;
        if (input->onError)
            input->onError(input, input->error);
    }
}

} // namespace

void fillTextInput(TextInput *input, std::size_t size) {
    if (size > TEXT_INPUT_CAPACITY)
        size = TEXT_INPUT_CAPACITY;
    std::size_t kept = input->end - input->begin;
    std::memmove(input->data, input->data + input->begin, kept);
    input->offset += static_cast<int64_t>(input->begin);
    input->marksScanned -= input->begin;
    input->begin = 0;
    input->end = kept;
    bool settled = settleMarks(input);
    while (!input->drained && (input->end < size || !settled)) {
        if (input->end == TEXT_INPUT_CAPACITY) {
            // A whole buffer of line ends after a 0x1A: the text goes on
            // past what can be seen, so the 0x1A is taken as ordinary.
            input->marksScanned = input->end;
            break;
        }
        takeFromSource(input);
        settled = settleMarks(input);
    }
}

std::size_t takeTextLine(TextInput *input, const TextLine &line, char *buffer) {
    if (line.foldedLineEnd) {
        std::memcpy(buffer, line.start, line.length - 1);
        buffer[line.length - 1] = '\n';
    } else {
        std::memcpy(buffer, line.start, line.length);
    }
    buffer[line.length] = '\0';
    passTextLine(input, line);
    return line.length;
}

std::size_t readTextLine(TextInput *input, char *line, std::size_t size) {
    TextLine found;
    if (!findTextLine(input, size, &found))
        return 0;
    return takeTextLine(input, found, line);
}

int openRegularFile(const char *path, TextOpenResult *result) {
    int descriptor = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    *result = TEXT_OPEN_FAILED;
    if (descriptor < 0)
        return -1;
    struct stat status;
    if (fstat(descriptor, &status) != 0)
        *result = TEXT_OPEN_FAILED;
    else if (S_ISDIR(status.st_mode))
        *result = (errno = EISDIR, TEXT_OPEN_FAILED);
    else if (!S_ISREG(status.st_mode))
        *result = TEXT_NOT_REGULAR;
    else if (fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK) == 0)
        *result = TEXT_OPENED;
    if (*result == TEXT_OPENED)
        return descriptor;
    int saved = errno;
    close(descriptor);
    errno = saved;
    return -1;
}

void startTextInput(TextInput *input, int descriptor, const TextSource *source, const char *name,
                    TextInputErrorHandler onError) {
    input->descriptor = descriptor;
    input->archive = nullptr;
    input->source = source;
    input->name = name;
    input->onError = onError;
    input->error = 0;
    input->errorText[0] = '\0';
    input->member[0] = '\0';
    input->delivered = 0;
    input->knownSize = -1;
    input->endOfFile = false;
    input->drained = false;
    input->offset = 0;
    input->begin = input->end = input->marksScanned = 0;
}

TextOpenResult openTextInput(TextInput *input, const char *path, TextInputErrorHandler onError) {
    TextOpenResult result;
    int descriptor = openRegularFile(path, &result);
    if (descriptor >= 0)
        startTextInput(input, descriptor, &kFileSource, path, onError);
    return result;
}

int64_t textInputSize(TextInput *input) {
    return input->source->size(input);
}

bool seekTextInput(TextInput *input, int64_t offset) {
    if (!input->source->seek(input, offset))
        return false;
    input->offset = offset;
    input->begin = input->end = input->marksScanned = 0;
    input->drained = false;
    input->endOfFile = false;
    return true;
}

int closeTextInput(TextInput *input) {
    return input->source->close(input);
}
