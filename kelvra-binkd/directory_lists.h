// Whether a file is a list or a nodediff of the nodelist directory, found
// as the programs find them: the node lines must never replace one, read
// or not (an older week's list, another network's, a nodediff still to be
// applied).
#ifndef KELVRA_BINKD_DIRECTORY_LISTS_H
#define KELVRA_BINKD_DIRECTORY_LISTS_H

#include "kelvra_private.h"

// True when the file at path (a symbolic link followed; false when there is
// none) is one of the files of the directory of scan (the scan of the base
// read) that are lists or nodediffs: by name, FidoNet's lists and
// nodediffs and the lists of scan's stem; by their text, every other
// network's lists and nodediffs. Any regular file whose text (plain, or a
// packed file's first member) begins with a list's header line is one as
// well, wherever it stands and whatever its name. networks is the scan of
// the directory's other networks when the run has made it (NULL: it is
// made here).
bool isListOfDirectory(const char *path, const ListScan &scan, const ListScan *networks);

#endif
