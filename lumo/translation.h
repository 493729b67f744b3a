// The -tf and -tt character translation.
#ifndef LUMO_TRANSLATION_H
#define LUMO_TRANSLATION_H

#include "node_line.h"

// Replaces, in place and in one pass, each character of text that occurs in
// from by the character of to at its first position in from; returns text.
// from and to are of equal length.
char *translateChars(char *text, const char *from, const char *to);

// translateChars with the -tf and -tt strings over every text field of record.
void translateNodeLine(NodeLine &record);

#endif
