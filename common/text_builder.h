// A line of output assembled in a fixed buffer before it is written whole.
#ifndef COMMON_TEXT_BUILDER_H
#define COMMON_TEXT_BUILDER_H

#include <cstddef>
#include <cstdio>

struct TextBuilder {
    char text[1024];
    std::size_t length;
};

// Appends piece; what does not fit is left out.
void appendText(TextBuilder *builder, const char *piece);
// Appends piece count times.
void appendRepeated(TextBuilder *builder, const char *piece, int count);
// Appends count blanks.
void appendBlanks(TextBuilder *builder, int count);
// Writes the text to stream and empties the builder.
void writeText(TextBuilder *builder, FILE *stream);

#endif
