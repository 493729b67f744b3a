// Text files read as the nodelist tools expect: a CR directly followed by LF
// is dropped, so every line arrives ending in one "\n"; a lone CR is an
// ordinary character; a 0x1A after which the file holds nothing but CR and
// LF bytes ends the text (the DOS end-of-file mark), any other 0x1A is
// ordinary. A read error ends the text as the end of the file does; it is
// handed to the input's error handler once.
//
// Every line is found by one scanning rule (findTextLine): a line is then
// either copied out (readTextLine) or passed over in the buffer (passTextLine).
#ifndef PLATFORM_TEXT_INPUT_H
#define PLATFORM_TEXT_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstring>

enum { TEXT_INPUT_CAPACITY = 64 * 1024 };

struct TextInput;

// Called once, when a read of the input fails, with the errno of the failure.
typedef void (*TextInputErrorHandler)(const TextInput *input, int error);

// Where the bytes come from: a plain file, or the member of an archive
// (archive_input.h).
struct TextSource {
    // Returns the bytes read, 0 at the end, -1 with errno (or errorText) set.
    long (*read)(TextInput *input, char *data, std::size_t room);
    // Makes the next read start at offset; false when it cannot.
    bool (*seek)(TextInput *input, int64_t offset);
    // The text's size in bytes, or -1.
    int64_t (*size)(TextInput *input);
    // Returns 0, or -1 when closing fails.
    int (*close)(TextInput *input);
};

enum { TEXT_ERROR_TEXT_SIZE = 256, TEXT_MEMBER_NAME_SIZE = 256 };

struct TextInput {
    int descriptor; // the file itself, also for an archive
    void *archive;  // the archive being read, or NULL for a plain file
    const TextSource *source;
    const char *name; // for the error handler
    TextInputErrorHandler onError;
    int error;                            // of the read that failed, or 0
    char errorText[TEXT_ERROR_TEXT_SIZE]; // the archive library's own text for it, or ""
    char member[TEXT_MEMBER_NAME_SIZE];   // the archive member's name, or ""
    int64_t delivered;                    // bytes the source gave since it was opened or moved
    int64_t knownSize;                    // the text's size where the source knows it, or -1
    bool endOfFile;                       // set by the read that ran out of text, as feof
    bool drained;                         // the text has nothing more to give
    int64_t offset;                       // of data[0] in the text's bytes
    std::size_t begin, end;
    std::size_t marksScanned; // the 0x1A bytes before it are decided
    char data[TEXT_INPUT_CAPACITY];
};

// One line ahead in the input's buffer, as a read of size bytes returns it.
struct TextLine {
    const char *start;    // inside the buffer
    std::size_t length;   // characters of the line, its "\n" included
    std::size_t consumed; // bytes it takes from the text (its CR included)
    bool foldedLineEnd;   // the line's "\n" stands for CR LF in the text
    bool endsText;        // a last line without "\n", shorter than a piece
};

enum TextOpenResult {
    TEXT_OPENED,
    TEXT_OPEN_FAILED, // errno set; EISDIR for a directory
    TEXT_NOT_REGULAR, // a FIFO, a device or a socket
};

// Opens path for reading, without blocking on it even when it is a FIFO or
// a device; only a regular file is taken. onError may be NULL.
TextOpenResult openTextInput(TextInput *input, const char *path,
                             TextInputErrorHandler onError = nullptr);

// Opens path as openTextInput does and returns its descriptor, or -1 (result
// in *result).
int openRegularFile(const char *path, TextOpenResult *result);

// Sets the input up to read through source, from its start.
void startTextInput(TextInput *input, int descriptor, const TextSource *source, const char *name,
                    TextInputErrorHandler onError);

// Makes available what a read of size bytes needs (size is clamped to the
// buffer). Internal to findTextLine.
void fillTextInput(TextInput *input, std::size_t size);

// Finds the next line as a read into a buffer of size bytes returns it (at
// most size-1 characters; a longer line comes in pieces) without taking it.
// Returns false, and sets the end-of-file indicator, when nothing is left.
inline bool findTextLine(TextInput *input, std::size_t size, TextLine *line) {
    if (size < 2 || input->endOfFile)
        return false;
    if (size > TEXT_INPUT_CAPACITY)
        size = TEXT_INPUT_CAPACITY;
    if (!input->drained && input->end - input->begin < size)
        fillTextInput(input, size);
    std::size_t available = input->end - input->begin;
    if (available == 0) {
        input->endOfFile = true;
        return false;
    }
    const std::size_t limit = size - 1;
    const std::size_t window = available < size ? available : size;
    const char *start = input->data + input->begin;
    const char *newline = static_cast<const char *>(std::memchr(start, '\n', window));
    line->start = start;
    line->foldedLineEnd = false;
    line->endsText = false;
    if (newline) {
        std::size_t at = static_cast<std::size_t>(newline - start);
        if (at > 0 && start[at - 1] == '\r') {
            line->length = at;
            line->consumed = at + 1;
            line->foldedLineEnd = true;
        } else {
            line->length = line->consumed = at + 1 <= limit ? at + 1 : limit;
        }
    } else {
        line->length = line->consumed = window < limit ? window : limit;
        line->endsText = window < limit;
    }
    return true;
}

// Takes line (just found) without copying it. A last line without "\n" that
// is shorter than a full piece sets the end-of-file indicator, as fgets does.
inline void passTextLine(TextInput *input, const TextLine &line) {
    input->begin += line.consumed;
    if (line.endsText)
        input->endOfFile = true;
}

// Copies line (just found) into buffer, terminated, and takes it; returns
// its length. buffer holds at least line.length + 1 bytes.
std::size_t takeTextLine(TextInput *input, const TextLine &line, char *buffer);

// Reads as fgets does: the characters up to and including the next "\n", at
// most size-1 of them (a longer line arrives in pieces), always terminated;
// NUL bytes are characters like any other. Returns the number of characters
// placed in line, or 0 when nothing was left. The end-of-file indicator is
// set when the read ran out of text, also by one that returned a last line
// without "\n"; once set, every further read returns 0.
std::size_t readTextLine(TextInput *input, char *line, std::size_t size);

inline bool textInputAtEnd(const TextInput *input) {
    return input->endOfFile;
}

// The offset in the text's bytes of the next line to be read.
inline int64_t textInputOffset(const TextInput *input) {
    return input->offset + static_cast<int64_t>(input->begin);
}

// The text's size in bytes, or -1 when it cannot be had.
int64_t textInputSize(TextInput *input);

// Moves the read position to a byte offset of the text and clears the
// end-of-file indicator. Returns false when the text cannot be moved there.
bool seekTextInput(TextInput *input, int64_t offset);

// Returns 0, or -1 when closing fails.
int closeTextInput(TextInput *input);

#endif
