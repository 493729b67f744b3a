// ZIP archives written as PKZIP and Info-ZIP write the distributed lists:
// each member's sizes and CRC in its local header (no data descriptor),
// stored or deflated. Header-only over zlib, for the tests and the
// benchmarks alike.
#ifndef TESTS_ZIP_WRITER_H
#define TESTS_ZIP_WRITER_H

#include <cstdint>
#include <string>
#include <vector>
#include <zlib.h>

struct ZipMember {
    std::string name;
    std::string content;
    bool deflated = true;
};

namespace zip_writer {

inline void put16(std::string &out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

inline void put32(std::string &out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

inline std::string deflated(const std::string &text) {
    z_stream stream = {};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::string packed(deflateBound(&stream, static_cast<uLong>(text.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef *>(&packed[0]);
    stream.avail_out = static_cast<uInt>(packed.size());
    deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

} // namespace zip_writer

// The bytes of a ZIP archive of members, in order.
inline std::string zipArchive(const std::vector<ZipMember> &members) {
    using namespace zip_writer;
    std::string zip, central;
    for (const ZipMember &member : members) {
        std::string packed = member.deflated ? deflated(member.content) : member.content;
        uint32_t crc =
            static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(member.content.data()),
                                        static_cast<uInt>(member.content.size())));
        auto fields = [&](std::string &out) {
            put16(out, 20); // version needed
            put16(out, 0);  // flags
            put16(out, member.deflated ? 8 : 0);
            put32(out, 0); // time and date
            put32(out, crc);
            put32(out, static_cast<uint32_t>(packed.size()));
            put32(out, static_cast<uint32_t>(member.content.size()));
            put16(out, static_cast<uint32_t>(member.name.size()));
            put16(out, 0); // extra
        };
        uint32_t offset = static_cast<uint32_t>(zip.size());
        zip += "PK\x03\x04";
        fields(zip);
        zip += member.name + packed;
        central += "PK\x01\x02";
        put16(central, 20); // made by
        fields(central);
        put16(central, 0); // comment
        put16(central, 0); // disk
        put16(central, 0); // internal attributes
        put32(central, 0); // external attributes
        put32(central, offset);
        central += member.name;
    }
    std::string end = "PK\x05\x06";
    put32(end, 0);
    put16(end, static_cast<uint32_t>(members.size()));
    put16(end, static_cast<uint32_t>(members.size()));
    put32(end, static_cast<uint32_t>(central.size()));
    put32(end, static_cast<uint32_t>(zip.size()));
    put16(end, 0);
    return zip + central + end;
}

#endif
