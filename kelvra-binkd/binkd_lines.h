// The lines of the file binkd includes: a comment for each network's list
// and the domain line binkd needs for it, then one node line for each
// system, "node 2:5020/1042@fidonet f1042.example.ru;*".
#ifndef KELVRA_BINKD_BINKD_LINES_H
#define KELVRA_BINKD_BINKD_LINES_H

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "node_hosts.h"

enum {
    BINKD_DOMAIN_LIMIT = 32,               // the longest domain binkd reads in an address
    NODE_LINE_SIZE = BINKD_LINE_LIMIT + 2, // a line binkd reads whole, and one character more
};

// True when binkd reads domain in an address: 1 to 32 letters, digits, "-"
// or "_", the first a letter (binkd refuses the whole configuration for a
// node line whose domain begins with a digit, "-" or "_").
bool isBinkdDomain(const char *domain);

// Makes the node line of the system zone:net/node@domain with hosts
// (length characters) in line, without its line end. Returns false when
// binkd could not read it whole: longer than 1024 characters, or hosts
// that did not fit one (tooLong).
bool makeNodeLine(char (&line)[NODE_LINE_SIZE], std::size_t *length, int32_t zone, int32_t net,
                  int32_t node, const char *domain, const char *hosts, std::size_t hostsLength,
                  bool tooLong);

// Writes the two comment lines of a network's list, named as its file is:
// "# binkd node lines from FSXNET.233 (fsxnet): 307 systems, 3 without a
// host left out" (the last part only when some were) and "# domain fsxnet
// <outbound> 21", with the lowest zone of its list that binkd's domain
// line takes (1 and up; binkd refuses 0).
void writeListComments(FILE *out, const char *name, const char *domain, std::size_t systems,
                       std::size_t hostless, int32_t lowestZone);

#endif
