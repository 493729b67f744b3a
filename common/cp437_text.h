// Nodelist text as Unicode: bytes above 0x7F are read as code page 437,
// the FidoNet default, so that what is made of them is always valid UTF-8.
#ifndef COMMON_CP437_TEXT_H
#define COMMON_CP437_TEXT_H

#include <string>

// Appends text to out in UTF-8: ASCII as it stands, every other byte as the
// code page 437 character it is.
void appendCp437AsUtf8(std::string &out, const char *text);

#endif
