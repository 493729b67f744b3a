// Packed nodelists made by the tests themselves.
#ifndef TESTS_ARCHIVE_FIXTURE_H
#define TESTS_ARCHIVE_FIXTURE_H

#include <string>
#include <vector>

enum class Packing { Zip, Gzip, TarXz, SevenZip };

// One member of an archive: a regular file, or a symbolic link to target.
struct ArchiveMember {
    std::string name;
    std::string content;
    std::string linkTarget; // not empty: the member is a symbolic link
};

// Writes an archive of packing to path holding member with content.
void writePacked(Packing packing, const std::string &path, const std::string &member,
                 const std::string &content);

// Writes an archive of packing (not Gzip) to path holding members in order.
void writeArchive(Packing packing, const std::string &path,
                  const std::vector<ArchiveMember> &members);

#endif
