// The -tf and -tt character translation.
#ifndef LUMO_TRANSLATION_H
#define LUMO_TRANSLATION_H

#include <cstddef>

#include "node_line.h"

// Fills table (256 entries) so that each character of from maps to the
// character of to at its first position in from, and every other byte to
// itself. from and to are of equal length.
void buildTranslation(unsigned char (&table)[256], const char *from, const char *to);

// Replaces each of the length bytes of text by its table entry, in one
// pass, NUL bytes included; returns text.
char *translateBytes(char *text, std::size_t length, const unsigned char (&table)[256]);

// translateBytes over the text with the table of from and to; returns text.
char *translateChars(char *text, const char *from, const char *to);

// The -tf and -tt translation of the settings over every text field of record.
void translateNodeLine(NodeLine &record);

#endif
