#ifndef LUMO_NET_ARGUMENT_H
#define LUMO_NET_ARGUMENT_H

// Splits the net argument, in place: with a ":" the zone and the net are its
// first two tokens between colons (a run of colons counting as one, text
// after a further colon ignored); without, the zone is "1" and the net the
// whole argument. A part that is missing is NULL.
void splitNetArgument(char *argument, const char **zone, const char **net);

// Returns 1 when zone and net are both present and all digits, else 0.
int isNetArgument(const char *zone, const char *net);

#endif
