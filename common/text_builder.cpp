/*
 * Gathers pieces in the builder's buffer by length, with no terminator, until writeText sends them
 * in one call and makes the builder ready for the next line.
 */
#include "text_builder.h"

#include <cstring>

void appendText(TextBuilder *builder, const char *piece) {
    std::size_t room = sizeof builder->text - builder->length;
    std::size_t length = std::strlen(piece);
    // With 1020 characters held, a piece of 10 keeps its first 4.
    if (length > room)
        length = room;
    std::memcpy(builder->text + builder->length, piece, length);
    builder->length += length;
}

void appendRepeated(TextBuilder *builder, const char *piece, int count) {
    for (int i = 0; i < count; ++i)
        appendText(builder, piece);
}

void appendBlanks(TextBuilder *builder, int count) {
    appendRepeated(builder, " ", count);
}

void writeText(TextBuilder *builder, FILE *stream) {
    std::fwrite(builder->text, 1, builder->length, stream);
    builder->length = 0;
}
