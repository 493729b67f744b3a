// Nodelist text as Unicode: text that is already UTF-8 (as modern othernet
// lists write it) stays so; any other has its bytes above 0x7F read as code
// page 437, the FidoNet default, so that what is made of it is always valid
// UTF-8.
#ifndef OUTPUT_CP437_TEXT_H
#define OUTPUT_CP437_TEXT_H

#include <cstddef>

// Room for a text of at most 255 bytes in UTF-8 (3 bytes each) and a terminator.
enum { CP437_UTF8_SIZE = 255 * 3 + 1 };

// True when the length bytes of text are valid UTF-8 (plain ASCII included):
// no overlong forms, surrogates or code points beyond U+10FFFF.
bool isAsciiOrUtf8(const char *text, std::size_t length);

// Writes the length bytes of text into out (size bytes) in UTF-8, ASCII as
// it stands and every other byte as the code page 437 character it is;
// stops where the next character would not fit. Returns the bytes written
// (out is not terminated).
std::size_t cp437ToUtf8(const char *text, std::size_t length, char *out, std::size_t size);

#endif
