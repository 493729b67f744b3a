// The file search of the nodelist finder: the regular files of a directory
// (symbolic links to them included) whose names begin with a given text,
// ignoring ASCII letter case.
#ifndef PLATFORM_FILE_SEARCH_H
#define PLATFORM_FILE_SEARCH_H

#include <cstddef>
#include <dirent.h>

enum {
    FILE_SEARCH_NAME_SIZE = 256,  // longest bare file name and its terminator
    FILE_SEARCH_PATH_SIZE = 4096, // longest directory path and its terminator
};

struct FileSearch {
    DIR *directory;
    char prefix[FILE_SEARCH_NAME_SIZE];
    std::size_t prefixLength;
};

enum FileSearchResult {
    FILE_FOUND,
    FILE_NONE,   // no (further) matching name; also a directory that does not exist
    FILE_FAILED, // the directory cannot be read: errno says why
};

// pattern is a path whose last character is "*": the directory part up to its
// last "/" (the current directory without one), then the start of the names
// wanted. Stores the first matching bare name in name. A directory that
// cannot be opened or read (no permission, no memory, I/O, or one removed
// while it is the current one) fails; after FILE_NONE and FILE_FAILED there
// is nothing to close.
FileSearchResult findFirstFile(FileSearch *search, const char *pattern,
                               char (&name)[FILE_SEARCH_NAME_SIZE]);

// Stores the next matching name; FILE_NONE when none is left.
FileSearchResult findNextFile(FileSearch *search, char (&name)[FILE_SEARCH_NAME_SIZE]);

// Ends a search that findFirstFile started with FILE_FOUND.
void findClose(FileSearch *search);

#endif
