/*
 * Maps bytes through a 256-entry table, built once from the two strings and then applied to any
 * text. Each byte gives one byte, so lengths, and column widths measured before translating, still
 * hold.
 */
#include "translation.h"

#include <cstring>
#include <initializer_list>

#include "list_settings.h"

void buildTranslation(unsigned char (&table)[256], const char *from, const char *to) {
    bool set[256] = {};
    for (int byte = 0; byte < 256; ++byte)
        table[byte] = static_cast<unsigned char>(byte);
    for (std::size_t i = 0; from[i] && to[i]; ++i) {
        unsigned char byte = static_cast<unsigned char>(from[i]);
        // The first pairing wins: from "aab" and to "xyz" make a into x and b into z; y goes
        // unused.
        if (!set[byte]) {
            set[byte] = true;
            table[byte] = static_cast<unsigned char>(to[i]);
        }
    }
}

char *translateBytes(char *text, std::size_t length, const unsigned char (&table)[256]) {
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
    for (std::size_t i = 0; i < length; ++i)
        text[i] = static_cast<char>(table[static_cast<unsigned char>(text[i])]);
    return text;
}

char *translateChars(char *text, const char *from, const char *to) {
    unsigned char table[256];
    buildTranslation(table, from, to);
    return translateBytes(text, std::strlen(text), table);
}

void translateNodeLine(NodeLine &record) {
    for (char *field : {record.node, record.name, record.location, record.sysop, record.phone,
                        record.baud, record.flags})
        translateBytes(field, std::strlen(field), listSettings.translation);
}
