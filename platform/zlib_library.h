// zlib, loaded when a packed list is first looked into (a run over plain
// lists never loads it): its CRC-32 for a gzip file's check, and its
// inflate for the first bytes of ZIP and gzip lists. Its header is not
// needed here: a function is had by its name.
#ifndef PLATFORM_ZLIB_LIBRARY_H
#define PLATFORM_ZLIB_LIBRARY_H

// zlib's crc32 (uLong crc32(uLong crc, const Bytef *buf, uInt len)).
typedef unsigned long (*ZlibCrc32)(unsigned long crc, const unsigned char *bytes, unsigned length);

// One of zlib's functions, or NULL when zlib (or the function) cannot be
// loaded.
void *zlibFunction(const char *name);

#endif
