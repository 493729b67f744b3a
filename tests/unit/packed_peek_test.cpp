// The first bytes of ZIP, gzip and tar.xz lists read without the archive
// library (a gzip file's by the gzip reader), whatever their size and
// wherever damaged after their first line, and every shape that is left to
// the library.
#include "packed_peek.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <random>
#include <string>
#include <unistd.h>

#include "archive_fixture.h"
#include "temp_dir.h"
#include "zip_writer.h"

namespace {

// A text as long as a real list (or size) and as hard to pack.
std::string longText(const std::string &first, std::size_t size = 400000) {
    // The fixed seed gives the same text on every run, so the packed bytes, and what a cut file
    // still holds of them, come out the same each time.
    std::mt19937 random(359);
    // The characters added run from '!' (33) to 'z' (122), 90 in all, so no space or line end is
    // among them. The only line ends are those in first, which lets a test tell from a '\n' that
    // the first line came through.
    std::string text = first;
    while (text.size() < size)
        text += static_cast<char>('!' + random() % 90);
    return text;
}

// The search is held to position 0, so this is a test of the prefix alone. A path such as
// lists/NODELIST.359 would not match; the case that expects that member to be found therefore
// needs the rule to be asked about the name without its directory.
bool isList(const char *name, const void *) {
    return std::string(name).rfind("NODELIST.", 0) == 0;
}

// When read is false both strings are empty; the test then compares nothing else.
struct Peeked {
    bool read;
    std::string member, text;
};

// A gzip file's first bytes as a scan reads them: by the gzip reader, or by
// the peek for a tar archive in it.
Peeked openAndRead(const std::string &path, MemberRule rule) {
    PackedMember member;
    // A file that cannot be opened as a packed member and one with no wanted member look the same
    // from here: not read, with no name and no text.
    if (openPackedMember(&member, path.c_str(), rule, nullptr, true) != PACKED_OPENED)
        return {false, "", ""};
    std::string text;
    char piece[PACKED_PEEK_SIZE];
    long count;
    // A read may give fewer bytes than asked for, so the loop goes on until the text is as long as
    // a peek or a read gives nothing more. Asking only for what is left keeps the text from
    // growing past PACKED_PEEK_SIZE. A count of zero or below ends it, and what was decoded before
    // damage is kept.
    while (text.size() < sizeof piece &&
           (count = readPackedMember(&member, piece, sizeof piece - text.size())) > 0)
        text.append(piece, static_cast<std::size_t>(count));
    // The name is copied into a string of its own here, before the member it stands in is closed.
    Peeked read = {true, member.member, text};
    closePackedMember(&member);
    return read;
}

Peeked peek(const std::string &path, PackedFormat format, MemberRule rule) {
    // Both ways give the same Peeked, so one table of cases can check gzip files beside ZIP and xz
    // ones.
    if (format == PACKED_GZIP)
        return openAndRead(path, rule);
    int descriptor = open(path.c_str(), O_RDONLY);
    char text[PACKED_PEEK_SIZE];
    // Starts empty, so that a peek that finds nothing and leaves the name alone still gives "".
    char member[PACKED_NAME_SIZE] = "";
    std::size_t length = 0;
    bool read = peekPackedMember(descriptor, format, rule, nullptr, text, &length, member);
    close(descriptor);
    // The text is taken by its length, as it may hold any byte and need not end in NUL. After a
    // failed peek the buffer is not looked at.
    return {read, member, read ? std::string(text, length) : ""};
}

// A tar header of one file, its checksum holding.
std::string tarHeader() {
    // One tar block of NUL bytes. Each replace below puts in as many bytes as it takes out, so the
    // header stays 512 bytes long and the fields stay at their offsets.
    std::string header(512, '\0');
    header.replace(0, 12, "NODELIST.359");
    header.replace(100, 7, "0000644");
    // The size is written in octal: 12 is 10 bytes, the length of the text that the tar case puts
    // after this header.
    header.replace(124, 11, "00000000012");
    // The checksum is defined as the sum of the header with its own eight bytes taken as spaces,
    // so they must be in place before the bytes are summed.
    header.replace(148, 8, "        ");
    header[156] = '0';
    unsigned sum = 0;
    // Bytes are added as unsigned, as the tar format has it, whatever the sign of char on the
    // platform.
    for (char c : header)
        sum += static_cast<unsigned char>(c);
    char checksum[8];
    // Six octal digits are enough, since 512 bytes of 255 add up to 377000 octal. This header sums
    // to 2002, which is written as 003722.
    std::snprintf(checksum, sizeof checksum, "%06o", sum);
    // Six digits and a NUL replace seven of the eight spaces; the last space stays, which is the
    // usual form of the field.
    header.replace(148, 7, std::string(checksum, 6) + '\0');
    return header;
}

TEST(PackedPeek, ReadsThePlainShapesAndLeavesTheRest) {
    // The first line takes 51 bytes with its CR LF, so the case of 100 bytes holds it whole.
    const std::string list = longText(";A FidoNet Nodelist for Friday, December 25, 2026\r\n");
    const struct {
        const char *title;
        // Writes the file named "packed" into the case's directory, where the loop below looks for
        // it. Other files it makes there, such as "whole" and "inner", are only steps on the way.
        std::function<void(const TempDir &)> write;
        PackedFormat format;
        MemberRule rule;
        bool read;
        const char *member;
        std::size_t shown = PACKED_PEEK_SIZE; // the list's first bytes given; 0: its first line
                                              // and what could be decoded after it
    } cases[] = {
        {"a deflated member",
         [&](const TempDir &d) {
             d.write("packed", zipArchive({{"NODELIST.359", list}}));
         },
         PACKED_ZIP, isList, true, "NODELIST.359"},
        {"a stored member",
         [&](const TempDir &d) {
             d.write("packed", zipArchive({{"NODELIST.359", list, false}}));
         },
         PACKED_ZIP, isList, true, "NODELIST.359"},
        {"a directory and another file before the list",
         [&](const TempDir &d) {
             // The list comes last, so the peek has to step over an entry without data and 400000
             // bytes of another file before it gets there.
             d.write("packed", zipArchive({{"lists/", "", false},
                                           {"lists/FILE_ID.DIZ", longText("about")},
                                           {"lists/NODELIST.359", list}}));
         },
         PACKED_ZIP, isList, true, "NODELIST.359"},
        {"the first regular member, when any is wanted",
         [&](const TempDir &d) {
             // The name would fail isList, so the case passes only if a null rule accepts the
             // first file that is not a directory.
             d.write("packed", zipArchive({{"dir/", "", false}, {"NODEDIFF.359", list}}));
         },
         PACKED_ZIP, nullptr, true, "NODEDIFF.359"},
        {"a member whose sizes follow its data, deflated",
         [&](const TempDir &d) {
             writePacked(Packing::Zip, d.file("packed"), "NODELIST.359", list);
         },
         PACKED_ZIP, isList, true, "NODELIST.359"},
        {"a member whose sizes follow its data, after another one",
         [&](const TempDir &d) {
             // The list is wanted and present, but the header of the member before it does not say
             // how long its data is, so where the list starts cannot be told from that header.
             // Such an archive has to be refused, not guessed at.
             writeArchive(Packing::Zip, d.file("packed"),
                          {{"FILE_ID.DIZ", "about", ""}, {"NODELIST.359", list, ""}});
         },
         PACKED_ZIP, isList, false, ""},
        {"a short member, whole",
         [&](const TempDir &d) {
             d.write("packed", zipArchive({{"NODELIST.359", list.substr(0, 100)}}));
         },
         PACKED_ZIP, isList, true, "NODELIST.359", 100},
        {"a gzip file cut after its first line",
         [&](const TempDir &d) {
             writePacked(Packing::Gzip, d.file("whole"), "NODELIST.359", list);
             d.write("packed", d.read("whole").substr(0, 300));
         },
         PACKED_GZIP, isList, true, "NODELIST.359", 0},
        {"a gzip file cut inside its first line",
         [&](const TempDir &d) {
             // A gzip header takes 10 bytes and the name with its NUL 13 more, so at most 17 bytes
             // of packed data are left of the 40, too few for the 51 bytes of the first line.
             writePacked(Packing::Gzip, d.file("whole"), "NODELIST.359", list);
             d.write("packed", d.read("whole").substr(0, 40));
         },
         PACKED_GZIP, isList, false, ""},
        {"no member wanted",
         [&](const TempDir &d) {
             d.write("packed", zipArchive({{"README", list}}));
         },
         PACKED_ZIP, isList, false, ""},
        {"a named gzip file",
         [&](const TempDir &d) {
             writePacked(Packing::Gzip, d.file("packed"), "NODELIST.359", list);
         },
         PACKED_GZIP, isList, true, "NODELIST.359"},
        {"a gzip file with an extra field, a comment and a header CRC",
         [&](const TempDir &d) {
             // The extra field is given with its length of 9 because it holds NUL bytes, at the
             // first of which a plain literal would end.
             writeGzip(d.file("packed"), "NODELIST.359", list,
                       {std::string("UT\x05\x00\x01\x00\x00\x00\x00", 9), "weekly list", true});
         },
         PACKED_GZIP, isList, true, "NODELIST.359"},
        {"a gzip file with a header CRC",
         [&](const TempDir &d) {
             writeGzip(d.file("packed"), "NODELIST.359", list, {"", "", true});
         },
         PACKED_GZIP, isList, true, "NODELIST.359"},
        // Its text under 256 KiB: read as any other, whatever its size.
        {"a gzip file whose text is short",
         [&](const TempDir &d) {
             writePacked(Packing::Gzip, d.file("packed"), "NODELIST.359", list.substr(0, 200000));
         },
         PACKED_GZIP, isList, true, "NODELIST.359"},
        {"a gzip file whose text is a gzip file itself",
         [&](const TempDir &d) {
             // Both layers must come off: the text expected is the list's own, not the inner
             // file's packed bytes, and the name expected is without the .gz.
             writePacked(Packing::Gzip, d.file("inner"), "NODELIST.359", list);
             writePacked(Packing::Gzip, d.file("packed"), "NODELIST.359.gz", d.read("inner"));
         },
         PACKED_GZIP, isList, true, "NODELIST.359"},
        {"a gzip file holding a tar archive",
         [&](const TempDir &d) {
             // The header's 512 bytes, 10 of text and 502 of padding make two whole tar blocks.
             // Only the 10 bytes that the header counts may come back, none of the padding.
             writePacked(Packing::Gzip, d.file("packed"), "lists.tar",
                         tarHeader() + list.substr(0, 10) + std::string(502, '\0'));
         },
         PACKED_GZIP, isList, true, "NODELIST.359", 10},
        {"a tar archive packed with xz, a link before the list",
         [&](const TempDir &d) {
             // The link's name passes isList and comes first, so a peek that went by names alone
             // would stop at it and find no text.
             writeArchive(Packing::TarXz, d.file("packed"),
                          {{"NODELIST.999", "", "elsewhere"}, {"NODELIST.359", list, ""}});
         },
         PACKED_XZ, isList, true, "NODELIST.359"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        // A new directory for each case, so no "packed" file of an earlier one can be read by
        // mistake.
        TempDir dir;
        c.write(dir);
        Peeked peeked = peek(dir.file("packed"), c.format, c.rule);
        EXPECT_EQ(peeked.read, c.read);
        if (c.read) {
            EXPECT_EQ(peeked.member, c.member);
            if (c.shown == 0) {
                // How much can be decoded from a cut file is not fixed, so the text is compared
                // with as much of the list as it is long. An empty text would pass this, which is
                // why the next check asks for a line end.
                EXPECT_EQ(peeked.text, list.substr(0, peeked.text.size()));
                EXPECT_NE(peeked.text.find('\n'), std::string::npos);
                EXPECT_LT(peeked.text.size(), PACKED_PEEK_SIZE);
            } else {
                // Comparing whole strings checks the length as well: one byte too many or too few
                // fails.
                EXPECT_EQ(peeked.text, list.substr(0, c.shown));
            }
        }
    }
}

} // namespace
