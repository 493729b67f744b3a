// The line reader: terminator always written, at most size-1 characters,
// CR LF folded, a final 0x1A dropped, nothing lost or invented.
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "text_input.h"

namespace {

// What reading as text must yield: each CR before LF dropped, and the text
// ended at a 0x1A after which only CR, LF and 0x1A bytes follow.
std::string expectedText(const std::string &raw) {
    std::string text;
    std::size_t end = raw.size();
    std::size_t tail = end;
    while (tail > 0 && (raw[tail - 1] == '\r' || raw[tail - 1] == '\n' || raw[tail - 1] == 0x1A))
        --tail;
    std::size_t mark = raw.find('\x1a', tail);
    if (mark != std::string::npos)
        end = mark;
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
    if (openTextInput(&input, path.c_str()) != TEXT_OPENED)
        std::abort();
    std::vector<char> line(lineSize);
    while (std::size_t length = readTextLine(&input, line.data(), lineSize))
        pieces.emplace_back(line.data(), length);
    closeTextInput(&input);
    return pieces;
}

// Passing over the lines that begin with one of firsts leaves exactly the
// other pieces that plain reads return, in order.
void checkPassing(const std::string &path, std::size_t lineSize, const char *firsts) {
    std::vector<std::string> expected;
    for (const std::string &piece : plainReads(path, lineSize)) {
        if (!std::strchr(firsts, piece[0]))
            expected.push_back(piece);
    }
    if (openTextInput(&input, path.c_str()) != TEXT_OPENED)
        std::abort();
    std::vector<char> buffer(lineSize);
    std::vector<std::string> actual;
    TextLine line;
    while (findTextLine(&input, lineSize, &line)) {
        if (std::strchr(firsts, line.start[0])) {
            passTextLine(&input, line);
            continue;
        }
        std::size_t length = takeTextLine(&input, line, buffer.data());
        actual.emplace_back(buffer.data(), length);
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
    std::size_t lineSize = 2 + static_cast<std::size_t>(data[0] | (data[1] << 8)) % 700;
    std::string raw(reinterpret_cast<const char *>(data + 2), size - 2);
    if (openTextInput(&input, inputFile(reinterpret_cast<const uint8_t *>(raw.data()),
                                        raw.size())) != TEXT_OPENED)
        std::abort();
    std::vector<char> line(lineSize + 1, '\x7f');
    std::string joined;
    bool previousEnded = true;
    while (std::size_t length = readTextLine(&input, line.data(), lineSize)) {
        const char *end = line.data() + length;
        if (lastReadContinuedLine(&input) == previousEnded)
            std::abort(); // a piece continues a line exactly when the last did not end one
        previousEnded = end[-1] == '\n';
        if (*end != '\0')
            std::abort(); // no terminator after the characters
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
    checkPassing(path, lineSize, "Z;");
    return 0;
}
