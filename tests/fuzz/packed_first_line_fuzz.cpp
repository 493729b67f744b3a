// A packed list's first bytes read two ways from the same file: a ZIP
// member's by the peek, without the archive library, and by the archive
// library; a gzip file's by the gzip reader and by zlib's own reading, as
// gzip -d reads it. The input is a recipe for a ZIP or a gzip file around a
// list's text (its first line the input's, the rest one of a few long texts
// made once), each field of the shapes that archivers write or, where the
// recipe says so, any bytes. For each member rule:
// - what the peek reads, the library reads too: the same member, the same
//   first bytes, or, where the file is damaged and the library stops short,
//   the library's bytes the start of the peek's;
// - a list of the plain shapes the peek promises to read, it reads, at any
//   size: leaving it to the library is a failure here, not a slowdown;
// - a member its rule does not take, the peek leaves alone.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <string>
#include <strings.h>
#include <unistd.h>
#include <zlib.h>

#include "fuzz_support.h"
#include "packed_member.h"
#include "packed_peek.h"

namespace {

// The sizes of the texts made: a long and a medium one as real lists, both
// packed over LONG_PACKED, the medium one's text under SHORT_TEXT, beside a
// first line alone; a peek reads each alike.
enum : std::size_t {
    SHORT_PACKED = 32 * 1024,
    LONG_PACKED = 96 * 1024,
    SHORT_TEXT = 200 * 1024,
    LONG_TEXT = 384 * 1024,
    MEDIUM_TAIL = 180 * 1024,
    LONG_TAIL = 400 * 1024,
    // A first line shorter than this leaves the bytes where a tar header
    // has its checksum (and "ustar") to the tail, which has no octal digit
    // and no small letter: the text never reads as a tar archive.
    TAR_CHECKSUM_AT = 148,
    PLAIN_HEADER_MOST = 1024, // a gzip header of plain fields is shorter
};

const char kFirstLine[] =
    ";A FidoNet Nodelist for Friday, December 25, 2026 -- Day number 359 : 12345\r\n";
const char kNameStarts[][10] = {"NODELIST.", "nodelist.", "FILE_ID.", ""};
const char kNameCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-";
const char kTailCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ,,,,____---89 ";

[[noreturn]] void fail(const char *why) {
    std::fprintf(stderr, "packed_first_line_fuzz: %s\n", why);
    std::abort();
}

// The input read a byte at a time; past its end every byte is 0, which is
// always the plain choice.
struct Recipe {
    const uint8_t *data;
    std::size_t size, at;
    unsigned byte() { return at < size ? data[at++] : 0; }
    unsigned number16() {
        unsigned low = byte();
        return low | byte() << 8;
    }
    std::string bytes(std::size_t length) {
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += static_cast<char>(byte());
        return text;
    }
    std::string from(const char *characters, std::size_t length) {
        std::size_t count = std::strlen(characters);
        std::string text;
        for (std::size_t i = 0; i < length; ++i)
            text += characters[byte() % count];
        return text;
    }
};

void put16(std::string &out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

void put32(std::string &out, uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

uint32_t crcOf(const std::string &text) {
    return static_cast<uint32_t>(
        crc32(0, reinterpret_cast<const Bytef *>(text.data()), static_cast<uInt>(text.size())));
}

// Raw deflate data of text; flush Z_FULL_FLUSH leaves it open, byte-aligned,
// for other data to follow.
std::string deflated(const std::string &text, int level, int flush) {
    z_stream stream = {};
    if (deflateInit2(&stream, level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        fail("deflateInit2 failed");
    std::string packed(deflateBound(&stream, static_cast<uLong>(text.size())) + 64, '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef *>(&packed[0]);
    stream.avail_out = static_cast<uInt>(packed.size());
    int status = deflate(&stream, flush);
    if (status != (flush == Z_FINISH ? Z_STREAM_END : Z_OK) || stream.avail_in != 0)
        fail("deflate failed");
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    return packed;
}

// The rest of a list after its first line, and its deflate data alone.
struct Tail {
    std::string text, packed;
    uint32_t crc;
};

enum TailKind { TAIL_LONG, TAIL_MEDIUM, TAIL_NONE, TAIL_KINDS };

const Tail &tailOf(unsigned kind) {
    static Tail tails[TAIL_KINDS];
    static bool made;
    if (!made) {
        made = true;
        std::mt19937 random(359);
        const std::size_t sizes[TAIL_KINDS] = {LONG_TAIL, MEDIUM_TAIL, 0};
        for (unsigned k = 0; k < TAIL_KINDS; ++k) {
            std::string &text = tails[k].text;
            while (text.size() < sizes[k])
                text +=
                    random() % 60 ? kTailCharacters[random() % (sizeof kTailCharacters - 1)] : '\n';
            tails[k].packed = sizes[k] ? deflated(text, 6, Z_FINISH) : "";
            tails[k].crc = crcOf(text);
        }
        if (tails[TAIL_LONG].packed.size() < LONG_PACKED ||
            tails[TAIL_MEDIUM].packed.size() < LONG_PACKED ||
            tails[TAIL_MEDIUM].text.size() + 256 >= SHORT_TEXT)
            fail("the tails are not of the sizes told apart");
    }
    return tails[kind];
}

// A list's text: its first line and a tail.
struct ListText {
    std::string first;
    const Tail *tail;
    std::size_t size() const { return first.size() + tail->text.size(); }
    std::string text() const { return first + tail->text; }
    uint32_t crc() const {
        return static_cast<uint32_t>(
            crc32_combine(crcOf(first), tail->crc, static_cast<z_off_t>(tail->text.size())));
    }
    // The first line's data flushed, the tail's made once after it.
    std::string packed(int level) const {
        if (tail->text.empty())
            return deflated(first, level, Z_FINISH);
        return deflated(first, level, Z_FULL_FLUSH) + tail->packed;
    }
};

std::string bareName(const std::string &name) {
    std::size_t slash = name.rfind('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A member's name as archivers write them, never empty.
std::string plainName(Recipe &recipe) {
    std::string name = kNameStarts[recipe.byte() % 4];
    name += recipe.from(kNameCharacters, recipe.byte() % 8);
    return name.empty() ? "X" : name;
}

bool isList(const char *name, const void *) {
    return strncasecmp(name, "NODELIST.", 9) == 0;
}

const MemberRule kRules[] = {nullptr, isList};
constexpr std::size_t kRuleCount = sizeof kRules / sizeof kRules[0];

bool takes(MemberRule rule, const std::string &bare) {
    return !rule || rule(bare.c_str(), nullptr);
}

// What the peek must do with a file under a rule.
enum Verdict { EITHER, PEEK_READS, LIBRARY_READS };

struct Composed {
    PackedFormat format;
    std::string bytes;
    Verdict verdicts[kRuleCount];
};

// gzip: each flag of the recipe's choice; the odd byte's bits ask for
// reserved flags, another method, no name, any name, any comment, any
// extra field, a trailer that does not hold and a file cut short.
void composeGzip(Recipe &recipe, const ListText &list, Composed *out) {
    unsigned odd = recipe.byte(), chosen = recipe.byte();
    unsigned flags = (chosen & 0x17) | (odd & 4 ? 0 : 0x08);
    if (odd & 1)
        flags |= (recipe.byte() & 0xE0) | 0x20;
    std::string &file = out->bytes;
    file = "\x1F\x8B";
    file += static_cast<char>(odd & 2 ? recipe.byte() : 8);
    file += static_cast<char>(flags);
    file += recipe.bytes(6); // time, extra flags, system
    if (flags & 0x04) {
        std::string extra =
            odd & 32 ? recipe.bytes(recipe.number16() % 4096) : recipe.bytes(recipe.byte());
        put16(file, static_cast<uint32_t>(extra.size()));
        file += extra;
    }
    std::string name;
    if (flags & 0x08) {
        name = odd & 8 ? recipe.bytes(recipe.byte()) : plainName(recipe);
        file += name + '\0';
    }
    if (flags & 0x10) {
        file += odd & 16 ? recipe.bytes(recipe.number16() % 4096)
                         : recipe.from(kNameCharacters, recipe.byte() % 80);
        file += '\0';
    }
    if (flags & 0x02)
        file += recipe.bytes(2); // the header's CRC, which neither reader checks
    std::size_t header = file.size();
    file += list.packed(static_cast<int>(recipe.byte() % 10));
    if (odd & 64) {
        file += recipe.bytes(8);
    } else {
        put32(file, list.crc());
        put32(file, static_cast<uint32_t>(list.size()));
    }
    if (odd & 128)
        file.resize(file.size() - 1 - recipe.number16() % (file.size() - 1));
    for (std::size_t i = 0; i < kRuleCount; ++i) {
        Verdict &verdict = out->verdicts[i];
        verdict = EITHER;
        if (odd == 0 && !takes(kRules[i], name))
            verdict = LIBRARY_READS;
        else if (odd == 0 && list.first.size() < TAR_CHECKSUM_AT && header < PLAIN_HEADER_MOST)
            verdict = PEEK_READS;
    }
    out->format = PACKED_GZIP;
}

// An extra field that says nothing of a member's name or kind: a time
// stamp, a Unix owner or NTFS times, or none.
std::string plainExtra(Recipe &recipe, unsigned kind) {
    std::string extra;
    switch (kind % 4) {
    case 1:
        put16(extra, 0x5455);
        put16(extra, 5);
        extra += '\x01' + recipe.bytes(4);
        break;
    case 2:
        put16(extra, 0x7875);
        put16(extra, 11);
        extra += std::string("\x01\x04", 2) + recipe.bytes(4) + '\x04' + recipe.bytes(4);
        break;
    case 3:
        put16(extra, 0x000A);
        put16(extra, 32);
        extra += std::string(4, '\0');
        put16(extra, 1);
        put16(extra, 24);
        extra += recipe.bytes(24);
        break;
    default: break;
    }
    return extra;
}

struct ZipEntry {
    std::string name;
    bool odd, directory;
    std::size_t packed;
};

// ZIP: up to four members, one of them the list; the odd byte of each asks
// for any name, another method, any flags, any extra field or a packed
// size that is not the data's.
void composeZip(Recipe &recipe, const ListText &list, Composed *out) {
    std::size_t count = 1 + recipe.byte() % 4, listAt = recipe.byte() % count;
    std::string &file = out->bytes, central;
    file.clear();
    ZipEntry entries[4];
    for (std::size_t i = 0; i < count; ++i) {
        unsigned odd = recipe.byte(), kind = recipe.byte();
        ZipEntry &entry = entries[i];
        entry.odd = odd & 31;
        entry.directory = i != listAt && (kind & 1);
        entry.name = odd & 1 ? recipe.bytes(recipe.byte()) : plainName(recipe);
        if (!(odd & 1) && (kind & 2))
            entry.name = "lists/" + entry.name;
        if (entry.directory && !(odd & 1))
            entry.name += '/';
        std::string content = i == listAt       ? list.text()
                              : entry.directory ? ""
                                                : recipe.bytes(recipe.byte());
        uint32_t method = odd & 2 ? recipe.number16() : ((kind & 4) || entry.directory ? 0 : 8);
        uint32_t flags = odd & 4 ? recipe.number16() : 0;
        std::string extra = odd & 8 ? recipe.bytes(recipe.byte()) : plainExtra(recipe, kind >> 3);
        int level = static_cast<int>(recipe.byte() % 10);
        std::string data = method != 8   ? content
                           : i == listAt ? list.packed(level)
                                         : deflated(content, level, Z_FINISH);
        entry.packed = data.size();
        uint32_t stated = odd & 16 ? recipe.number16() | recipe.number16() << 16
                                   : static_cast<uint32_t>(data.size());
        uint32_t crc = i == listAt ? list.crc() : crcOf(content);
        bool described = flags & 0x08; // sizes and CRC after the data
        auto fields = [&](std::string &header, bool local) {
            put16(header, 20);
            put16(header, flags);
            put16(header, method);
            put32(header, 0); // time and date
            put32(header, described && local ? 0 : crc);
            put32(header, described && local ? 0 : stated);
            put32(header, described && local ? 0 : static_cast<uint32_t>(content.size()));
            put16(header, static_cast<uint32_t>(entry.name.size()));
            put16(header, static_cast<uint32_t>(local ? extra.size() : 0));
        };
        uint32_t offset = static_cast<uint32_t>(file.size());
        file += "PK\x03\x04";
        fields(file, true);
        file += entry.name + extra + data;
        if (described) {
            file += "PK\x07\x08";
            put32(file, crc);
            put32(file, stated);
            put32(file, static_cast<uint32_t>(content.size()));
        }
        central += "PK\x01\x02";
        put16(central, 20);
        fields(central, false);
        put16(central, 0); // comment
        put16(central, 0); // disk
        put16(central, 0); // internal attributes
        put32(central, 0); // external attributes
        put32(central, offset);
        central += entry.name;
    }
    std::string end = "PK\x05\x06";
    put32(end, 0);
    put16(end, static_cast<uint32_t>(count));
    put16(end, static_cast<uint32_t>(count));
    put32(end, static_cast<uint32_t>(central.size()));
    put32(end, static_cast<uint32_t>(file.size()));
    put16(end, 0);
    file += central + end;
    for (std::size_t r = 0; r < kRuleCount; ++r) {
        Verdict &verdict = out->verdicts[r];
        verdict = LIBRARY_READS; // no member wanted
        for (std::size_t i = 0; i < count; ++i) {
            const ZipEntry &entry = entries[i];
            if (entry.odd) {
                verdict = EITHER;
                break;
            }
            if (entry.directory || !takes(kRules[r], bareName(entry.name)))
                continue;
            verdict = PEEK_READS;
            break;
        }
    }
    out->format = PACKED_ZIP;
}

struct Reading {
    bool read;
    std::string member, text;
    bool failed; // the library stopped on a failure before the bytes asked for
};

Reading peeked(const char *path, PackedFormat format, MemberRule rule) {
    int descriptor = open(path, O_RDONLY);
    if (descriptor < 0)
        fail("the file cannot be opened");
    char text[PACKED_PEEK_SIZE];
    char member[PACKED_NAME_SIZE];
    std::size_t length = 0;
    bool read = peekPackedMember(descriptor, format, rule, nullptr, text, &length, member);
    close(descriptor);
    if (!read)
        return {false, "", "", false};
    if (!std::memchr(member, '\0', sizeof member) || length > sizeof text)
        fail("the peek's member name is not terminated, or its bytes overrun");
    return {true, member, std::string(text, length), false};
}

// A packed list's first bytes as a reader takes them: with peek, as a scan
// does (the gzip reader's, the peek's), else as the list is read (the
// archive library's for a ZIP member).
Reading readFirstBytes(const char *path, MemberRule rule, bool peek) {
    PackedMember member;
    if (openPackedMember(&member, path, rule, nullptr, peek) != PACKED_OPENED)
        return {false, "", "", true};
    std::string text;
    char piece[PACKED_PEEK_SIZE];
    bool failed = false;
    while (text.size() < sizeof piece) {
        long count = readPackedMember(&member, piece, sizeof piece - text.size());
        failed = count < 0;
        if (count <= 0)
            break;
        text.append(piece, static_cast<std::size_t>(count));
    }
    Reading reading = {true, member.member, text, failed};
    closePackedMember(&member);
    return reading;
}

// The same by zlib's own reading of gzip files, as gzip -d reads them.
Reading readByZlib(const char *path) {
    gzFile file = gzopen(path, "rb");
    if (!file)
        fail("zlib cannot open the file");
    char text[PACKED_PEEK_SIZE];
    int count = gzread(file, text, sizeof text);
    int error = Z_OK;
    gzerror(file, &error);
    gzclose(file);
    bool failed = count < 0 || (error != Z_OK && error != Z_STREAM_END);
    return {true, "", count > 0 ? std::string(text, static_cast<std::size_t>(count)) : "", failed};
}

// One of the two is the other's start, or both the same when neither
// failed.
bool agree(const Reading &ours, const Reading &theirs) {
    const std::string &shorter = ours.text.size() < theirs.text.size() ? ours.text : theirs.text;
    const std::string &longer = ours.text.size() < theirs.text.size() ? theirs.text : ours.text;
    if (!ours.failed && !theirs.failed)
        return ours.text == theirs.text;
    bool shorterFailed = &shorter == &ours.text ? ours.failed : theirs.failed;
    return shorterFailed && longer.compare(0, shorter.size(), shorter) == 0;
}

// A gzip file: the gzip reader beside zlib's own reading.
void compareGzip(const char *path, const ListText &list, const Composed &composed) {
    // The gzip reader unpacks a text that is gzip'd again; zlib does not.
    if (list.first.compare(0, 2, "\x1F\x8B") == 0)
        return;
    Reading zlib = readByZlib(path);
    for (std::size_t i = 0; i < kRuleCount; ++i) {
        Reading ours = readFirstBytes(path, kRules[i], true);
        Verdict verdict = composed.verdicts[i];
        if (ours.read && !agree(ours, zlib))
            fail("the gzip reader's first bytes are not zlib's");
        bool lineRead = zlib.text.find_first_of("\r\n") != std::string::npos;
        if (!ours.read && verdict == PEEK_READS && lineRead && !zlib.failed)
            fail("the gzip reader refused a list of the plain shapes that zlib reads");
        if (verdict == LIBRARY_READS && ours.read)
            fail("the gzip reader read a member that its rule does not take");
    }
}

void writeFile(const std::string &path, const std::string &bytes) {
    FILE *file = std::fopen(path.c_str(), "wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0)
        fail("the file cannot be written");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    Recipe recipe = {data, size, 0};
    bool zip = recipe.byte() & 1;
    ListText list = {"", &tailOf(recipe.byte() % TAIL_KINDS)};
    std::size_t firstLength = recipe.byte();
    list.first = firstLength ? recipe.bytes(firstLength) : kFirstLine;
    static Composed composed;
    if (zip)
        composeZip(recipe, list, &composed);
    else
        composeGzip(recipe, list, &composed);
    static std::string path;
    path = inputPath() + ".packed";
    writeFile(path, composed.bytes);
    if (!zip) {
        compareGzip(path.c_str(), list, composed);
        std::remove(path.c_str());
        return 0;
    }
    for (std::size_t i = 0; i < kRuleCount; ++i) {
        Reading peek = peeked(path.c_str(), composed.format, kRules[i]);
        Reading library = readFirstBytes(path.c_str(), kRules[i], false);
        Verdict verdict = composed.verdicts[i];
        if (peek.read && !library.read && verdict != EITHER)
            fail("the peek read a member that the library does not");
        if (peek.read && library.read && peek.member != library.member)
            fail("the peek read another member than the library");
        bool starts = peek.text.compare(0, library.text.size(), library.text) == 0 &&
                      library.text.size() <= peek.text.size();
        if (peek.read && library.read && (library.failed ? !starts : peek.text != library.text))
            fail("the peek's first bytes are not the library's");
        if (verdict == PEEK_READS && !peek.read)
            fail("the peek left a list of the plain shapes to the library");
        if (verdict == LIBRARY_READS && peek.read)
            fail("the peek read a member that its rule does not take");
    }
    std::remove(path.c_str());
    return 0;
}
