#include "text_input.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char kEndOfFileMark = 0x1A;

std::size_t available(const TextInput *input) {
    return input->end - input->begin;
}

void markDrained(TextInput *input) {
    input->drained = true;
    if (input->end > input->begin && input->data[input->end - 1] == kEndOfFileMark)
        --input->end;
}

// Makes at least wanted bytes available unless the file runs out first. A
// byte is handed out only with the one after it in the buffer (or once the
// file is drained), so that a CR before an LF and a final 0x1A are known.
void fill(TextInput *input, std::size_t wanted) {
    std::memmove(input->data, input->data + input->begin, available(input));
    input->end = available(input);
    input->begin = 0;
    while (!input->drained && input->end < wanted) {
        ssize_t count =
            read(input->descriptor, input->data + input->end, TEXT_INPUT_CAPACITY - input->end);
        if (count > 0)
            input->end += static_cast<std::size_t>(count);
        else if (count < 0 && errno == EINTR)
            continue;
        else
            markDrained(input);
    }
}

} // namespace

bool openTextInput(TextInput *input, const char *path) {
    int descriptor = open(path, O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return false;
    struct stat status;
    if (fstat(descriptor, &status) == 0 && S_ISDIR(status.st_mode)) {
        close(descriptor);
        errno = EISDIR;
        return false;
    }
    input->descriptor = descriptor;
    input->endOfFile = false;
    input->drained = false;
    input->begin = input->end = 0;
    return true;
}

char *readTextLine(TextInput *input, char *line, std::size_t size) {
    if (size == 0 || input->endOfFile)
        return nullptr;
    std::size_t limit = size - 1;
    if (!input->drained && available(input) < size)
        fill(input, size);
    std::size_t window = available(input) < size ? available(input) : size;
    if (window == 0) {
        input->endOfFile = true;
        return nullptr;
    }
    const char *start = input->data + input->begin;
    const char *newline = static_cast<const char *>(std::memchr(start, '\n', window));
    std::size_t copied;   // characters placed in line
    std::size_t consumed; // bytes taken from the file
    if (newline) {
        std::size_t at = static_cast<std::size_t>(newline - start);
        if (at > 0 && start[at - 1] == '\r') {
            std::memcpy(line, start, at - 1);
            line[at - 1] = '\n';
            copied = at;
            consumed = at + 1;
        } else {
            copied = consumed = at + 1 <= limit ? at + 1 : limit;
            std::memcpy(line, start, copied);
        }
    } else {
        copied = consumed = window < limit ? window : limit;
        std::memcpy(line, start, copied);
        if (copied < limit)
            input->endOfFile = true;
    }
    line[copied] = '\0';
    input->begin += consumed;
    return line;
}

void skipTextLines(TextInput *input, std::size_t size, const char *firsts, std::size_t count) {
    if (size == 0 || input->endOfFile)
        return;
    for (;;) {
        if (!input->drained && available(input) < size)
            fill(input, size);
        const char *at = input->data + input->begin;
        const char *end = input->data + input->end;
        bool stopped = false;
        while (at < end) {
            if (std::memchr(firsts, *at, count)) {
                stopped = true;
                break;
            }
            std::size_t window = static_cast<std::size_t>(end - at) < size
                                     ? static_cast<std::size_t>(end - at)
                                     : size;
            const char *newline = static_cast<const char *>(std::memchr(at, '\n', window));
            if (!newline) {
                stopped = window == size; // a line too long for one read
                break;
            }
            std::size_t characters = static_cast<std::size_t>(newline - at) + 1;
            if (newline > at && newline[-1] == '\r')
                --characters;
            if (characters > size - 1) {
                stopped = true;
                break;
            }
            at = newline + 1;
        }
        input->begin = static_cast<std::size_t>(at - input->data);
        if (stopped || input->drained)
            return;
    }
}

int64_t textInputSize(const TextInput *input) {
    struct stat status;
    if (fstat(input->descriptor, &status) != 0)
        return -1;
    return static_cast<int64_t>(status.st_size);
}

bool seekTextInput(TextInput *input, int64_t offset) {
    if (lseek(input->descriptor, static_cast<off_t>(offset), SEEK_SET) < 0)
        return false;
    input->begin = input->end = 0;
    input->drained = false;
    input->endOfFile = false;
    return true;
}

int closeTextInput(TextInput *input) {
    return close(input->descriptor) == 0 ? 0 : -1;
}
