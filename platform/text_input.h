// Text files read as the nodelist tools expect: a CR directly followed by LF
// is dropped, so every line arrives ending in one "\n"; a lone CR is an
// ordinary character; a 0x1A that is the very last byte of the file is not
// read. A read error ends the text as the end of the file does.
#ifndef PLATFORM_TEXT_INPUT_H
#define PLATFORM_TEXT_INPUT_H

#include <cstddef>
#include <cstdint>

enum { TEXT_INPUT_CAPACITY = 64 * 1024 };

struct TextInput {
    int descriptor;
    bool endOfFile; // set by the read that ran out of text, as feof
    bool drained;   // the file has nothing more to give
    std::size_t begin, end;
    char data[TEXT_INPUT_CAPACITY];
};

// Opens path for reading. Returns false, with errno set, when it cannot be
// opened or is a directory.
bool openTextInput(TextInput *input, const char *path);

// Reads as fgets does: the characters up to and including the next "\n", at
// most size-1 of them (a longer line arrives in pieces), always terminated.
// Returns line, or NULL when nothing was left. The end-of-file indicator is
// set when the read ran out of text, also by one that returned a last line
// without "\n"; once set, every further read returns NULL.
char *readTextLine(TextInput *input, char *line, std::size_t size);

// Passes over the whole lines ahead that a read of size would return whole,
// with their "\n", and whose first character is not one of the count
// characters of firsts; stops before the first other line, a long line or a
// last line without "\n", all left for readTextLine. Reads nothing into a
// line buffer, so that a scan for a few kinds of line costs little more
// than finding the line ends.
void skipTextLines(TextInput *input, std::size_t size, const char *firsts, std::size_t count);

inline bool textInputAtEnd(const TextInput *input) {
    return input->endOfFile;
}

// The file's size in bytes, or -1 when it cannot be had.
int64_t textInputSize(const TextInput *input);

// Moves the read position to a byte offset of the file and clears the
// end-of-file indicator. Returns false when the file cannot seek.
bool seekTextInput(TextInput *input, int64_t offset);

// Returns 0, or -1 when closing fails.
int closeTextInput(TextInput *input);

#endif
