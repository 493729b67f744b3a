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

// The fields of a gzip file's header beside the member's name, as other
// tools than gzip(1) write them: an extra field (FEXTRA), a comment
// (FCOMMENT) and the header's own CRC (FHCRC).
struct GzipHeader {
    std::string extra, comment; // not empty: written
    bool headerCrc = false;
};

// Writes a gzip file to path holding member with content, with header.
void writeGzip(const std::string &path, const std::string &member, const std::string &content,
               const GzipHeader &header);

// Writes an archive of packing to path holding member with content.
void writePacked(Packing packing, const std::string &path, const std::string &member,
                 const std::string &content);

// Writes an archive of packing (not Gzip) to path holding members in order.
void writeArchive(Packing packing, const std::string &path,
                  const std::vector<ArchiveMember> &members);

#endif
