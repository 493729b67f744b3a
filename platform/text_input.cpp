#include "text_input.h"

#include "regular_file.h"
#include "text_scan.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

enum { LOOK_AHEAD_SIZE = 4096 };

int fileOf(void *state) {
    return *static_cast<int *>(state);
}

long readFile(void *state, char *data, std::size_t room) {
    for (;;) {
        ssize_t count = read(fileOf(state), data, room);
        if (count >= 0 || errno != EINTR)
            return static_cast<long>(count);
    }
}

bool seekFile(void *state, int64_t offset) {
    return lseek(fileOf(state), static_cast<off_t>(offset), SEEK_SET) >= 0;
}

int64_t fileSize(void *state) {
    struct stat status;
    if (fstat(fileOf(state), &status) != 0)
        return -1;
    return static_cast<int64_t>(status.st_size);
}

int closeFile(void *state) {
    return close(fileOf(state)) == 0 ? 0 : -1;
}

const char *noFailureText(void *) {
    return nullptr;
}

const TextSource kFileSource = {readFile, seekFile, fileSize, closeFile, noFailureText};

// A failed read ends the text there; the failure is reached, and handed
// on, only when every byte before it has been taken (reachTextEnd).
void noteFailure(TextInput *input, long count) {
    input->drained = true;
    if (count >= 0 || input->error || input->pendingError)
        return;
    const char *words = errno ? nullptr : input->source->failure(input->state);
    input->pendingError = errno ? errno : EIO;
    std::snprintf(input->pendingText, sizeof input->pendingText, "%s", words ? words : "");
}

// Reads on past the buffer while the text holds only CR, LF and 0x1A
// bytes, then moves the source back to where the buffer ends. Returns true
// when the text ends with them (the 0x1A before them is the end mark).
bool onlyLineEndsFollow(TextInput *input) {
    const int64_t resume = input->offset + static_cast<int64_t>(input->end);
    char ahead[LOOK_AHEAD_SIZE];
    bool onlyLineEnds = true;
    for (;;) {
        errno = 0;
        long count = input->source->read(input->state, ahead, sizeof ahead);
        if (count <= 0) {
            if (count < 0)
                noteFailure(input, count);
            break;
        }
        std::size_t i = 0;
        while (i < static_cast<std::size_t>(count) && isMarkPadding(ahead[i]))
            ++i;
        if (i < static_cast<std::size_t>(count)) {
            onlyLineEnds = false;
            break;
        }
    }
    if (!input->drained && !input->source->seek(input->state, resume)) {
        errno = errno ? errno : EIO;
        noteFailure(input, -1);
    }
    return onlyLineEnds;
}

// Decides the 0x1A bytes of the buffer not yet looked at. One after which
// only CR, LF and 0x1A bytes follow up to the end of the text ends the text
// there;
// one followed by any other byte is ordinary. Returns false while a 0x1A
// waits for more of the text to be decided.
bool settleMarks(TextInput *input) {
    char *data = input->data;
    for (;;) {
        std::size_t from = input->marksScanned;
        const char *mark =
            static_cast<const char *>(std::memchr(data + from, kEndOfFileMark, input->end - from));
        if (!mark) {
            input->marksScanned = input->end;
            return true;
        }
        std::size_t at = static_cast<std::size_t>(mark - data);
        std::size_t after = at + 1;
        while (after < input->end && isMarkPadding(data[after]))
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
    long count = input->source->read(input->state, input->data + input->end,
                                     TEXT_INPUT_CAPACITY - input->end);
    if (count > 0)
        input->end += static_cast<std::size_t>(count);
    else
        noteFailure(input, count);
}

// Hands the bytes taken since the last time to the follower.
void handOver(TextInput *input) {
    if (input->follower.take && input->begin > input->followed)
        input->follower.take(input->follower.context, input->data + input->followed,
                             input->begin - input->followed);
    input->followed = input->begin;
}

} // namespace

void followTextInput(TextInput *input, TextFollower follower) {
    input->follower = follower;
    input->followed = input->begin;
}

void reachTextEnd(TextInput *input) {
    handOver(input);
    input->endOfFile = true;
    if (!input->pendingError || input->error)
        return;
    input->error = input->pendingError;
    std::snprintf(input->errorText, sizeof input->errorText, "%s", input->pendingText);
    if (input->onError)
        input->onError(input, input->errorText[0] ? 0 : input->error);
}

void fillTextInput(TextInput *input, std::size_t size) {
    if (size > TEXT_INPUT_CAPACITY)
        size = TEXT_INPUT_CAPACITY;
    handOver(input);
    input->followed = 0;
    std::size_t kept = input->end - input->begin;
    std::memmove(input->data, input->data + input->begin, kept);
    input->offset += static_cast<int64_t>(input->begin);
    input->marksScanned -= input->begin;
    input->begin = 0;
    input->end = kept;
    bool settled = settleMarks(input);
    while (!input->drained && (input->end < size || !settled)) {
        if (input->end == TEXT_INPUT_CAPACITY) {
            // The buffer is full of line ends and marks after a 0x1A: what
            // follows the buffer decides it.
            if (onlyLineEndsFollow(input)) {
                input->end = input->marksScanned;
                input->drained = true;
            } else {
                input->marksScanned = input->end;
            }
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

void passLinesTo(TextInput *input, const char *lineStart, std::size_t size) {
    const char *from = input->data + input->begin;
    if (lineStart <= from)
        return;
    // The last line passed came in pieces when it is longer than a read.
    const void *before = memrchr(from, '\n', static_cast<std::size_t>(lineStart - 1 - from));
    const char *lastStart = before ? static_cast<const char *>(before) + 1 : from;
    std::size_t characters = static_cast<std::size_t>(lineStart - lastStart);
    if (characters >= 2 && lineStart[-2] == '\r')
        --characters; // CR LF reads as one "\n"
    input->begin = static_cast<std::size_t>(lineStart - input->data);
    input->midLine = false;
    input->lastContinued = size >= 2 && characters > size - 1;
}

void passRestOfText(TextInput *input) {
    TextLine line;
    while (findTextLine(input, TEXT_INPUT_CAPACITY, &line)) {
        input->begin = input->end;
        input->midLine = input->data[input->end - 1] != '\n';
    }
}

std::size_t readTextLine(TextInput *input, char *line, std::size_t size) {
    TextLine found;
    if (!findTextLine(input, size, &found))
        return 0;
    return takeTextLine(input, found, line);
}

void startTextInput(TextInput *input, const TextSource *source, void *state, int descriptor,
                    const char *name, TextInputErrorHandler onError) {
    input->source = source;
    input->state = state;
    input->descriptor = descriptor;
    input->name = name;
    input->onError = onError;
    input->error = 0;
    input->errorText[0] = '\0';
    input->pendingError = 0;
    input->pendingText[0] = '\0';
    input->endOfFile = false;
    input->drained = false;
    input->midLine = false;
    input->lastContinued = false;
    input->offset = 0;
    input->begin = input->end = input->marksScanned = 0;
    input->follower = TextFollower{nullptr, nullptr};
    input->followed = 0;
}

TextOpenResult openTextInput(TextInput *input, const char *path, TextInputErrorHandler onError) {
    RegularFileOpen result;
    int descriptor = openRegularFile(path, &result);
    if (descriptor < 0)
        return result == REGULAR_FILE_OTHER ? TEXT_NOT_REGULAR : TEXT_OPEN_FAILED;
    startTextInput(input, &kFileSource, &input->descriptor, descriptor, path, onError);
    return TEXT_OPENED;
}

int64_t textInputSize(TextInput *input) {
    return input->source->size(input->state);
}

bool seekTextInput(TextInput *input, int64_t offset) {
    if (!input->source->seek(input->state, offset))
        return false;
    input->offset = offset;
    input->begin = input->end = input->marksScanned = input->followed = 0;
    input->drained = false;
    input->endOfFile = false;
    input->midLine = true;
    return true;
}

bool returnToLineStart(TextInput *input, int64_t offset) {
    if (!seekTextInput(input, offset))
        return false;
    input->midLine = false;
    return true;
}

int closeTextInput(TextInput *input) {
    if (!input->source)
        return 0;
    const TextSource *source = input->source;
    input->source = nullptr;
    return source->close(input->state);
}
