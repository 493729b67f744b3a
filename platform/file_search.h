// The file search of the nodelist finder: the ordinary files of a directory
// whose names begin with a given text, ignoring ASCII letter case.
#ifndef PLATFORM_FILE_SEARCH_H
#define PLATFORM_FILE_SEARCH_H

#include <cstddef>
#include <dirent.h>

// Longest bare file name plus its terminator.
enum { FILE_SEARCH_NAME_SIZE = 256 };

struct FileSearch {
    DIR *directory;
    char prefix[FILE_SEARCH_NAME_SIZE];
    std::size_t prefixLength;
};

// pattern is a path whose last character is "*": the directory part up to its
// last "/" (the current directory without one), then the start of the names
// wanted. Regular files and symbolic links to them take part. Stores the
// first matching bare name in name and returns true; returns false when
// nothing matches, leaving nothing to close.
bool findFirstFile(FileSearch *search, const char *pattern, char (&name)[FILE_SEARCH_NAME_SIZE]);

// Stores the next matching name and returns true; false when none is left.
bool findNextFile(FileSearch *search, char (&name)[FILE_SEARCH_NAME_SIZE]);

// Ends a search that findFirstFile started successfully.
void findClose(FileSearch *search);

#endif
