/*
 * kelvra: the helpers and the shared state of the nodelist tools.
 *
 * Texts are single bytes ending in a zero byte; character classes are plain
 * ASCII whatever the locale. Operations that change a text do so in place
 * and return that same text.
 */
#ifndef KELVRA_H
#define KELVRA_H

#include <stdint.h>

#define KELVRA_API __attribute__((visibility("default")))

/* Size of BUF: one nodelist line of at most 511 characters and its terminator. */
#define KELVRA_LINE_SIZE 512
/* Size of the path buffer that FINDNODELIST fills. */
#define KELVRA_PATH_MAX 4096

#ifdef __cplusplus
extern "C" {
#endif

/* Nonzero: status and progress output is written. Starts at 1. */
KELVRA_API extern int32_t NOISYMODE;
/* The one line buffer into which every nodelist line is read. Starts empty. */
KELVRA_API extern char BUF[KELVRA_LINE_SIZE];

/* Turns a to z into A to Z, in place; returns text. */
KELVRA_API char *STRTOUPPER(char *text);
/* Returns 1 when every character of text is 0 to 9 (also for ""), else 0. */
KELVRA_API int32_t STRISNUMERIC(const char *text);
/* Cuts the extension and its dot off path, in place; returns path. The dot
 * must stand after the last "\" or "/" and not be the first character. */
KELVRA_API char *REMOVEEXT(char *path);
/* Returns 1 when zone, net and node are all digits, else 0. */
KELVRA_API int32_t VALIDADDRESS(const char *zone, const char *net, const char *node);
/* Turns every "_" of text into " ", in place; returns text. */
KELVRA_API char *CLEAN(char *text);
/* Returns the leading decimal number of the second comma-separated field of
 * line (at most its first 511 characters are looked at), 0 when there is none;
 * values beyond 32 bits are clamped. line is not changed. */
KELVRA_API int32_t GETNUMBER(const char *line);
/* Finds the newest nodelist of base and writes its path into path
 * (KELVRA_PATH_MAX bytes); returns path, or NULL when there is none.
 *
 * base is a path without extension: NULL means "nodelist" in the current
 * directory, and a base ending in "/" or naming a directory means
 * "nodelist" in that directory. Its directory is searched for regular
 * files (and links to them) whose names begin with the base's last
 * component, ignoring ASCII letter case. The candidates are the numbered
 * nodelists, named, letter case aside, the last component, ".", and an
 * all-digit extension N (an empty one counting as 0), and the packed ones:
 * archives named the last component, ".", a letter and two digits
 * (NODELIST.Z52), or the last component followed by ".zip", ".gz", ".xz" or
 * ".bz2", in which the first regular member whose name is a numbered
 * nodelist is the list (its N counts). A candidate that cannot be opened or
 * read, an archive that cannot be read (damaged, ARC or ARJ, or no archive
 * library), and an empty file are passed over; so is an undated candidate
 * when others carry a date in their first line
 * (";A FidoNet Nodelist for Friday, December 18, 2026 -- ..."), the date
 * being one that exists. The newest date wins, then a plain list over a
 * packed one, then the highest N, then the name first in byte order; when
 * no candidate carries a date, the highest N wins, then a plain list, then
 * byte order: the directory's order never decides. The path is the base's
 * directory part as given, then the found name (the archive's, for a packed
 * list). When names match but none is a candidate, path holds the base
 * alone.
 *
 * NULL sets errno: 0 when no name matches (also in a directory that does
 * not exist), ENAMETOOLONG when base is too long for path, the system's
 * error when the directory cannot be read, and, when every candidate was
 * passed over, the system's error that the first of them met (EIO when
 * none did); path then holds the search pattern, the base followed by "*"
 * (nothing for ENAMETOOLONG). */
KELVRA_API char *FINDNODELIST(const char *base, char *path);

#ifdef __cplusplus
}
#endif

#endif
