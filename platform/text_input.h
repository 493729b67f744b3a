// Text files read as the nodelist tools expect: a CR directly followed by LF
// is dropped, so every line arrives ending in one "\n"; a lone CR is an
// ordinary character; a 0x1A after which the file holds nothing but CR, LF
// and further 0x1A bytes ends the text (the DOS end-of-file mark, and the
// padding old transfers left up to a block's end), however far those bytes
// run; any other 0x1A is ordinary. A read error ends the text as the end of
// the file does; it is handed to the input's error handler once, when
// reading reaches it: once every byte before it has been taken, never
// earlier because the reader reads ahead.
//
// Every line is found by one scanning rule (findTextLine): a line is then
// either copied out (readTextLine) or passed over in the buffer
// (passTextLine). A line longer than a read comes in pieces; the reader
// tells the first piece of a line from the pieces that continue it.
#ifndef PLATFORM_TEXT_INPUT_H
#define PLATFORM_TEXT_INPUT_H

#include <cstddef>
#include <cstdint>
#include <cstring>

enum { TEXT_INPUT_CAPACITY = 64 * 1024 };

struct TextInput;

// Called once, when a read of the input fails, with the errno of the failure
// (0 when the source words it itself: input->errorText).
typedef void (*TextInputErrorHandler)(const TextInput *input, int error);

// Where the bytes come from: a plain file, or a packed list's member. Each
// source keeps its own state behind the state pointer.
struct TextSource {
    // Returns the bytes read, 0 at the end, -1 with errno set (0 when the
    // source's failure text says why).
    long (*read)(void *state, char *data, std::size_t room);
    // Makes the next read start at offset; false when it cannot.
    bool (*seek)(void *state, int64_t offset);
    // The text's size in bytes, or -1.
    int64_t (*size)(void *state);
    // Returns 0, or -1 when closing fails.
    int (*close)(void *state);
    // The source's own words for its last failure, or NULL (errno says).
    const char *(*failure)(void *state);
};

enum { TEXT_ERROR_TEXT_SIZE = 256 };

// Sees the text's bytes as reading takes them, in their order and as they
// stand (a CR LF as two bytes), every byte of the text once: never the
// end-of-file mark and its padding, nor anything after a failure.
struct TextFollower {
    void (*take)(void *context, const char *bytes, std::size_t length);
    void *context; // NULL take: none follows
};

struct TextInput {
    const TextSource *source;
    void *state;      // the source's own
    int descriptor;   // the file behind the text, plain or packed
    const char *name; // for the error handler
    TextInputErrorHandler onError;
    int error;                            // errno of the read that failed, or 0
    char errorText[TEXT_ERROR_TEXT_SIZE]; // the source's words for it, or ""
    int pendingError;                     // a failure met ahead, not yet reached
    char pendingText[TEXT_ERROR_TEXT_SIZE];
    bool endOfFile;     // set by the read that ran out of text, as feof
    bool drained;       // the text has nothing more to give
    bool midLine;       // the next piece continues a line
    bool lastContinued; // the piece last taken continued a line
    int64_t offset;     // of data[0] in the text's bytes
    std::size_t begin, end;
    std::size_t marksScanned; // the 0x1A bytes before it are decided
    TextFollower follower;
    std::size_t followed; // the bytes before it have been handed to the follower
    char data[TEXT_INPUT_CAPACITY];
};

// One line ahead in the input's buffer, as a read of size bytes returns it.
struct TextLine {
    const char *start;    // inside the buffer
    std::size_t length;   // characters of the line, its "\n" included
    std::size_t consumed; // bytes it takes from the text (its CR included)
    bool foldedLineEnd;   // the line's "\n" stands for CR LF in the text
    bool endsText;        // a last line without "\n", shorter than a piece
    bool continuesLine;   // a later piece of a line longer than a read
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

// Sets the input up to read through source (with its state), from its
// start; descriptor is the file behind it.
void startTextInput(TextInput *input, const TextSource *source, void *state, int descriptor,
                    const char *name, TextInputErrorHandler onError);

// From now on, hands every byte that reading takes to follower: a text
// read to its end from its start, without a seek, is handed over whole.
void followTextInput(TextInput *input, TextFollower follower);

// Makes available what a read of size bytes needs (size is clamped to the
// buffer). Internal to findTextLine.
void fillTextInput(TextInput *input, std::size_t size);

// Sets the end-of-file indicator; a failure that ended the text is reached
// now and handed to the error handler. Internal to findTextLine.
void reachTextEnd(TextInput *input);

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
        reachTextEnd(input);
        return false;
    }
    const std::size_t limit = size - 1;
    const std::size_t window = available < size ? available : size;
    const char *start = input->data + input->begin;
    const char *newline = static_cast<const char *>(std::memchr(start, '\n', window));
    line->start = start;
    line->foldedLineEnd = false;
    line->endsText = false;
    line->continuesLine = input->midLine;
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

// True when line (just found) ends its line: the next piece begins one.
inline bool endsItsLine(const TextLine &line) {
    return line.foldedLineEnd || line.start[line.length - 1] == '\n';
}

// Takes line (just found) without copying it. A last line without "\n" that
// is shorter than a full piece sets the end-of-file indicator, as fgets does.
inline void passTextLine(TextInput *input, const TextLine &line) {
    input->begin += line.consumed;
    input->lastContinued = line.continuesLine;
    input->midLine = !endsItsLine(line);
    if (line.endsText)
        reachTextEnd(input);
}

// The whole lines ahead in the buffer, as they stand: [*from, *to) from the
// next line's start up to just after the buffer's last "\n". False when
// the next piece continues a line or no "\n" is ahead in the buffer. The
// bytes before *from are not the text's.
inline bool wholeLinesAhead(const TextInput *input, const char **from, const char **to) {
    if (input->midLine || input->endOfFile || input->begin >= input->end)
        return false;
    const char *start = input->data + input->begin;
    std::size_t available = input->end - input->begin;
    const void *last = memrchr(start, '\n', available);
    if (!last)
        return false;
    *from = start;
    *to = static_cast<const char *>(last) + 1;
    return true;
}

// Passes over the whole lines ahead (wholeLinesAhead) up to lineStart, one
// of their line starts or their end, as passing every piece of size bytes
// of them in turn would.
void passLinesTo(TextInput *input, const char *lineStart, std::size_t size);

// Takes the rest of the text at once, up to its end (the end-of-file
// indicator is then set, a failure reached), as passing every line would.
void passRestOfText(TextInput *input);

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

// True when the piece last read or passed over continued a line longer than
// a read, rather than beginning one.
inline bool lastReadContinuedLine(const TextInput *input) {
    return input->lastContinued;
}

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
// end-of-file indicator; the next piece read counts as continuing a line
// (the offset may fall inside one). Returns false when the text cannot be
// moved there.
bool seekTextInput(TextInput *input, int64_t offset);

// Returns to a position that textInputOffset gave at the start of a line:
// the next piece begins a line.
bool returnToLineStart(TextInput *input, int64_t offset);

// The source's own words for its last failure (a seek that could not be
// made, a read), or NULL when errno says why.
inline const char *textInputFailure(TextInput *input) {
    return input->source->failure(input->state);
}

// Returns 0, or -1 when closing fails; an input closed already, or never
// opened (all zero), closes as 0.
int closeTextInput(TextInput *input);

#endif
