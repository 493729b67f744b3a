// What the programs write besides their results, spelled out byte for byte.
#ifndef TESTS_EXPECTED_TEXT_H
#define TESTS_EXPECTED_TEXT_H

#include <cstdio>
#include <string>

// The usage banner box: columns 2 to 78, the program's title in columns 4 on,
// "Quorvane" from column 23, in code page 437 bytes.
inline std::string bannerBox(const std::string &programTitle) {
    const std::string rule(75, '\xC4');
    std::string first = " " + programTitle;
    first += std::string(20 - first.size(), ' ') + "Quorvane";
    first += std::string(75 - first.size(), ' ');
    std::string second = " Beta Beta" + std::string(65, ' ');
    return "\n \xDA" + rule + "\xBF\n \xB3" + first + "\xB3\n \xB3" + second + "\xB3\n \xC0" +
           rule + "\xD9\n\n";
}

// The status display as standard error has it: the display name, the zone
// hunt and, when net is not empty, the net hunt, each with its mark.
inline std::string statusLine(const std::string &name, const std::string &zone,
                              const std::string &zoneMark, const std::string &net = "",
                              const std::string &netMark = "") {
    std::string text = " >>> " + name + " <<<  Hunting for Zone " + zone + ": " + zoneMark;
    if (!net.empty())
        text += "  Hunting for Host " + net + ": " + netMark;
    return text;
}

// pinta's labelled report, the country line only when country is given.
inline std::string nodeReport(const std::string &address, const std::string &name,
                              const std::string &sysop = "", const std::string &phone = "",
                              const std::string &location = "", const std::string &baud = "",
                              const std::string &flags = "", const char *country = nullptr) {
    std::string text = "      Address: " + address + "\n     BBS Name: " + name +
                       "\n   Sysop Name: " + sysop + "\n Phone Number: " + phone +
                       "\n     Location: " + location + "\n";
    if (country)
        text += std::string("      Country: ") + country + "\n";
    return text + "         Baud: " + baud + "\n        Flags: " + flags + "\n";
}

// The text with each code page 437 box character turned into its UTF-8
// glyph, as the programs draw boxes under a UTF-8 locale.
inline std::string withUtf8Glyphs(const std::string &text) {
    static const struct {
        char cp437;
        const char *glyph;
    } kGlyphs[] = {
        {'\xDA', "\u250C"}, {'\xBF', "\u2510"}, {'\xC0', "\u2514"}, {'\xD9', "\u2518"},
        {'\xC4', "\u2500"}, {'\xB3', "\u2502"}, {'\xC3', "\u251C"}, {'\xB4', "\u2524"},
        {'\xC2', "\u252C"}, {'\xC1', "\u2534"}, {'\xC5', "\u253C"},
    };
    std::string utf8;
    for (char c : text) {
        const char *glyph = nullptr;
        for (const auto &known : kGlyphs) {
            if (known.cp437 == c)
                glyph = known.glyph;
        }
        utf8 += glyph ? std::string(glyph) : std::string(1, c);
    }
    return utf8;
}

// pinta -n's line for one match: its address, kind, name, location and sysop.
inline std::string searchMatch(const std::string &address, const std::string &kind,
                               const std::string &name, const std::string &location,
                               const std::string &sysop) {
    char line[512];
    std::snprintf(line, sizeof line, "%-16s %-6s %-30s %-24s %s\n", address.c_str(), kind.c_str(),
                  name.c_str(), location.c_str(), sysop.c_str());
    return line;
}

// A report with the Status line that every entry but an ordinary node's
// has, right after its Address line.
inline std::string withStatus(const std::string &report, const std::string &kind) {
    std::size_t address = report.find('\n') + 1;
    return report.substr(0, address) + "       Status: " + kind + "\n" + report.substr(address);
}

const std::string kLumoBanner = bannerBox("lumo/2 0.91");
const std::string kPintaBanner = bannerBox("pinta/2 0.91");

const std::string kLumoUsage =
    " Usage: lumo <options> <net>\n"
    "\n"
    " where <options> are any combination of:\n"
    "\n"
    "    -i <input Nodelist>    Nodelist.### by default (do not specify extension\n"
    "    -o <output list>       Output destination, defaults to stdout\n"
    "    -f                     Formatted output requested\n"
    "    -q                     Quiet display mode (no status display)\n"
    "    -tf\"string\"            Translate characters from this string\n"
    "    -tt\"string\"            Translate characters to this string\n"
    "    -s <seek %>            Seek a percentage of the file size\n"
    "    -x <exclude string>    Exclude nodes, string is made up of any combination\n"
    "                           of the following:\n"
    "                                 d - down      h - hub\n"
    "                                 p - private   m - mail only\n"
    "    -j                     JSON Lines output, one object for each entry\n"
    "\n"
    " and <net> is either zone:net or just net\n";

const std::string kPintaUsage =
    " Usage: pinta <options> <node>\n"
    "\n"
    " where <options> are any combination of:\n"
    "\n"
    "    -i <input Nodelist>    Nodelist.### by default (do not specify extension\n"
    "    -h                     This help list\n"
    "    -s <seek %>            Seek a percentage of the file size\n"
    "    -q                     Quiet display mode (no status display)\n"
    "    -c[country list]       Display country name - if no country list is\n"
    "                           specified, country.lst is assumed to be in the\n"
    "                           current directory.  If the list file IS specified\n"
    "                           then no space can be between -c and the filename\n"
    "    -n <text>              Find systems whose name, location or sysop holds text\n"
    "    -p <pointlist>         Read the points of a pointlist too (may be repeated)\n"
    "    -j                     JSON Lines output, one object for each entry\n"
    "\n"
    " and <node> is either zone:net/node or just net/node\n"
    " (with -p, zone:net/node.point is a point)\n";

#endif
