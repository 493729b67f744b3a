#include "listed_address.h"

#include <cstring>
#include <string_view>

#include "text_builder.h"
#include "text_scan.h"

namespace {

// True when a number field gives a number of 0 to 2147483647.
bool fitsBinkd(const char *number) {
    bool clamped;
    return leadingDecimal(number, &clamped) >= 0 && !clamped;
}

// The number of a field as leadingDecimal reads it, as written: its sign
// and digits (and nothing else of the field, which may hold any byte); "0"
// for a field without digits, which it reads as 0.
std::string_view writtenNumber(const char *field) {
    while (isScanSpace(*field))
        ++field;
    std::size_t sign = *field == '-' || *field == '+' ? 1 : 0, length = sign;
    while (isAsciiDigit(field[length]))
        ++length;
    return length > sign ? std::string_view(field, length) : std::string_view("0");
}

void keepNumber(char (&kept)[ENTRY_WORK_SIZE], bool *fits, const char *number) {
    std::string_view written = writtenNumber(number);
    setField(kept, "");
    std::memcpy(kept, written.data(), written.size());
    *fits = fitsBinkd(number);
}

} // namespace

void startListedSections(ListedSections *sections) {
    keepNumber(sections->zone, &sections->zoneFits, "0");
    keepNumber(sections->net, &sections->netFits, "0");
}

void followListedSections(ListedSections *sections, const AddressedEntry &found) {
    const NodelistEntry &entry = found.entry;
    if (entry.kind == NODE_ZONE)
        keepNumber(sections->zone, &sections->zoneFits, entry.number);
    if (opensSection(entry.kind))
        keepNumber(sections->net, &sections->netFits, entry.number);
}

bool binkdAddresses(const ListedSections &sections, const AddressedEntry &found, const char *domain,
                    char (&text)[LISTED_ADDRESS_SIZE]) {
    // A section's own line is node 0 of its net.
    bool own = opensSection(found.entry.kind);
    if (sections.zoneFits && sections.netFits && (own || fitsBinkd(found.entry.number)))
        return true;
    TextBuilder address = textBuilderOf(text);
    appendText(&address, sections.zone);
    appendBytes(&address, ":", 1);
    appendText(&address, sections.net);
    appendBytes(&address, "/", 1);
    std::string_view node = own ? "0" : writtenNumber(found.entry.number);
    appendBytes(&address, node.data(), node.size());
    appendBytes(&address, "@", 1);
    appendText(&address, domain);
    return false;
}
