// Packed nodelists made by the tests themselves.
#ifndef TESTS_ARCHIVE_FIXTURE_H
#define TESTS_ARCHIVE_FIXTURE_H

#include <string>

enum class Packing { Zip, Gzip, TarXz, SevenZip };

// Writes an archive of packing to path holding member with content.
void writePacked(Packing packing, const std::string &path, const std::string &member,
                 const std::string &content);

#endif
