// Packed nodelists: an archive (ZIP, gzip, xz, bzip2, 7-Zip, RAR, LHA and
// the other formats libarchive reads) whose first member is a nodelist, read
// as it stands in the archive, without unpacking it to disk.
#ifndef PLATFORM_ARCHIVE_INPUT_H
#define PLATFORM_ARCHIVE_INPUT_H

#include <cstddef>
#include <cstdint>

#include "text_input.h"

// True when name is, letter case aside, stem followed by ".", a letter and
// two digits (NODELIST.Z52), or by ".zip", ".gz", ".xz" or ".bz2".
bool isPackedName(const char *name, const char *stem, std::size_t stemLength);

// True when the last component of path ends as a packed name does.
bool looksPacked(const char *path);

enum { TEXT_MEMBER_NAME_SIZE = 256 };

// The state of a packed list's member while it is read.
struct PackedMember {
    int descriptor;   // the archive file
    const char *path; // of the archive
    void *archive;    // the archive library's reader
    int64_t delivered; // bytes given since the member was opened or moved
    int64_t knownSize; // the member's size where the archive gives it, or -1
    char member[TEXT_MEMBER_NAME_SIZE];   // the member's bare name
    char errorText[TEXT_ERROR_TEXT_SIZE]; // the archive library's words for a failure
};

enum PackedLook {
    PACKED_MEMBER,  // member and firstLine hold the first member's name and line
    PACKED_NONE,    // not an archive that can be read, or one without members
    PACKED_DAMAGED, // an archive whose header or data cannot be read
};

// Looks into the archive at path: the bare name of its first member and, up
// to size-1 characters, its first line.
PackedLook peekPackedNodelist(const char *path, char (&member)[TEXT_MEMBER_NAME_SIZE],
                              char *firstLine, std::size_t size);

// Opens the archive's first member as the input's text, with member as the
// source's state (its name in member->member). A damaged archive fails with
// TEXT_OPEN_FAILED and the archive library's text in member->errorText
// (errno 0).
TextOpenResult openPackedInput(TextInput *input, PackedMember *member, const char *path,
                               TextInputErrorHandler onError = nullptr);

#endif
