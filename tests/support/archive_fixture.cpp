/*
 * Builds packed files on disk from strings in memory, gzip through zlib and the other packings
 * through libarchive. writePacked takes a single member and sends Gzip to writeGzip, because
 * writeArchive throws for that packing. A gzip file is compressed whole in memory before its file
 * is opened, while writeArchive opens path first and then writes the members one after another.
 */
#include "archive_fixture.h"

#include <archive.h>
#include <archive_entry.h>
#include <cstdio>
#include <stdexcept>
#include <zlib.h>

// gzip keeps the member's name in its header, as gzip(1) writes it.
void writeGzip(const std::string &path, const std::string &member, const std::string &content,
               const GzipHeader &fields) {
    // The zeroed allocator fields make zlib use its own allocation functions.
    z_stream stream = {};
    // 15 is the largest window; adding 16 asks zlib for a gzip wrapper instead of a zlib one.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    gz_header header = {};
    // zlib keeps only pointers to these fields until deflate writes the header, so the copies must
    // live that long. The name and comment end at their first NUL, while extra is counted by
    // extra_len.
    std::string name = member, extra = fields.extra, comment = fields.comment;
    header.name = reinterpret_cast<Bytef *>(name.data());
    // A pointer left null keeps its field, and the flag for it, out of the header.
    if (!extra.empty()) {
        header.extra = reinterpret_cast<Bytef *>(extra.data());
        header.extra_len = static_cast<uInt>(extra.size());
    }
    if (!comment.empty())
        header.comment = reinterpret_cast<Bytef *>(comment.data());
    header.hcrc = fields.headerCrc;
    deflateSetHeader(&stream, &header);
    // compressBound knows nothing of the header strings, so their sizes are added, with 64 bytes
    // to spare for the fixed header, terminators and trailer. The single deflate call below needs
    // all the room at once.
    std::string out(compressBound(static_cast<uLong>(content.size())) + member.size() +
                        extra.size() + comment.size() + 64,
                    '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(content.data()));
    stream.avail_in = static_cast<uInt>(content.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END)
        throw std::runtime_error("deflate failed");
    out.resize(stream.total_out);
    deflateEnd(&stream);
    FILE *file = std::fopen(path.c_str(), "wb");
    std::fwrite(out.data(), 1, out.size(), file);
    std::fclose(file);
}

void writeArchive(Packing packing, const std::string &path,
                  const std::vector<ArchiveMember> &members) {
    archive *writer = archive_write_new();
    switch (packing) {
    case Packing::Zip: archive_write_set_format_zip(writer); break;
    case Packing::TarXz:
        archive_write_set_format_pax_restricted(writer);
        archive_write_add_filter_xz(writer);
        break;
    case Packing::SevenZip: archive_write_set_format_7zip(writer); break;
    case Packing::Gzip: throw std::runtime_error("a gzip file holds one member");
    }
    if (archive_write_open_filename(writer, path.c_str()) != ARCHIVE_OK)
        throw std::runtime_error(archive_error_string(writer));
    for (const ArchiveMember &member : members) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, member.name.c_str());
        if (member.linkTarget.empty()) {
            archive_entry_set_filetype(entry, AE_IFREG);
            // The size goes into the entry before its header is written, as the data follows only
            // afterwards.
            archive_entry_set_size(entry, static_cast<la_int64_t>(member.content.size()));
        } else {
            archive_entry_set_filetype(entry, AE_IFLNK);
            archive_entry_set_symlink(entry, member.linkTarget.c_str());
        }
        archive_entry_set_perm(entry, 0644);
        archive_write_header(writer, entry);
        // A link has no data of its own: its target already went out with the header.
        if (member.linkTarget.empty())
            archive_write_data(writer, member.content.data(), member.content.size());
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
}

void writePacked(Packing packing, const std::string &path, const std::string &member,
                 const std::string &content) {
    if (packing == Packing::Gzip) {
        writeGzip(path, member, content, {});
        return;
    }
    // The empty linkTarget makes the member a regular file.
    writeArchive(packing, path, {{member, content, ""}});
}
