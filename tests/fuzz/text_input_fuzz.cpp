// The line reader: terminator always written, at most size-1 characters,
// CR LF folded, a final 0x1A dropped, nothing lost or invented.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "text_input.h"

namespace {

// What reading as text must yield: each CR before LF dropped, a final 0x1A
// dropped.
std::string expectedText(const std::string &raw) {
    std::string text;
    std::size_t end = raw.size();
    if (end && raw[end - 1] == 0x1A)
        --end;
    for (std::size_t i = 0; i < end; ++i) {
        if (raw[i] == '\r' && i + 1 < end && raw[i + 1] == '\n')
            continue;
        text += raw[i];
    }
    return text;
}

TextInput input;

// Every piece that plain reads return.
std::vector<std::string> plainReads(const std::string &path, std::size_t lineSize) {
    std::vector<std::string> pieces;
    if (!openTextInput(&input, path.c_str()))
        std::abort();
    std::vector<char> line(lineSize);
    while (readTextLine(&input, line.data(), lineSize))
        pieces.emplace_back(line.data());
    closeTextInput(&input);
    return pieces;
}

bool skippable(const std::string &piece, const char *firsts) {
    return !piece.empty() && piece.back() == '\n' && !std::strchr(firsts, piece[0]);
}

// Skipping passes over exactly the pieces that end with a line end and do
// not begin with one of firsts; the reads after it return the rest, in order.
void checkSkipping(const std::string &path, std::size_t lineSize, const char *firsts) {
    std::vector<std::string> expected;
    for (const std::string &piece : plainReads(path, lineSize)) {
        if (!skippable(piece, firsts))
            expected.push_back(piece);
    }
    if (!openTextInput(&input, path.c_str()))
        std::abort();
    std::vector<char> line(lineSize);
    std::vector<std::string> actual;
    for (;;) {
        skipTextLines(&input, lineSize, firsts, std::strlen(firsts));
        if (!readTextLine(&input, line.data(), lineSize))
            break;
        actual.emplace_back(line.data());
    }
    closeTextInput(&input);
    if (actual != expected)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (size < 2)
        return 0;
    // A buffer of one byte holds only the terminator: no read could progress.
    std::size_t lineSize = 2 + (data[0] | (data[1] << 8)) % 700;
    // NUL bytes would hide a line's length from the check; the reader itself
    // takes them as any byte.
    std::string raw(reinterpret_cast<const char *>(data + 2), size - 2);
    for (char &c : raw)
        if (c == '\0')
            c = '\1';
    if (!openTextInput(&input,
                       inputFile(reinterpret_cast<const uint8_t *>(raw.data()), raw.size())))
        std::abort();
    std::vector<char> line(lineSize + 1, '\x7f');
    std::string joined;
    while (readTextLine(&input, line.data(), lineSize)) {
        const char *end = static_cast<const char *>(std::memchr(line.data(), '\0', lineSize));
        if (!end)
            std::abort(); // no terminator within the buffer
        std::size_t length = static_cast<std::size_t>(end - line.data());
        if (length > lineSize - 1 || (length == 0 && lineSize > 1))
            std::abort();
        const char *newline = static_cast<const char *>(std::memchr(line.data(), '\n', length));
        if (newline && newline != end - 1)
            std::abort(); // a line end only at the end
        if (!newline && length < lineSize - 1 && !textInputAtEnd(&input))
            std::abort(); // a short piece only at the end of the text
        joined.append(line.data(), length);
        if (line[lineSize] != '\x7f')
            std::abort();
    }
    if (!textInputAtEnd(&input) || readTextLine(&input, line.data(), lineSize))
        std::abort();
    closeTextInput(&input);
    if (joined != expectedText(raw))
        std::abort();
    std::string path = inputFile(reinterpret_cast<const uint8_t *>(raw.data()), raw.size());
    checkSkipping(path, lineSize, "Z;");
    return 0;
}
