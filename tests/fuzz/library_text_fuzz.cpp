// The library's text helpers on any text.
#include <cstring>
#include <string>

#include "kelvra.h"

// Feeds one text, cut at its first NUL by the C-string calls, to the helpers in turn. They may
// write in place, so the text is copied afresh before each; extension removal must not lengthen it
// and cleaning must leave no underscore.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    std::string text(reinterpret_cast<const char *>(data), size);
    std::size_t length = std::strlen(text.c_str());
    GETNUMBER(text.c_str());
    int32_t numeric = STRISNUMERIC(text.c_str());
    if (numeric != 0 && numeric != 1)
        __builtin_trap();
    std::string copy = text;
    if (std::strlen(REMOVEEXT(copy.data())) > length)
        __builtin_trap();
    copy = text;
    if (std::strchr(CLEAN(copy.data()), '_'))
        __builtin_trap();
    copy = text;
    STRTOUPPER(copy.data());
    // A length of 7 gives pieces of 2, 2 and the rest.
    std::size_t third = length / 3;
    std::string zone = text.substr(0, third), net = text.substr(third, third),
                node = text.substr(2 * third);
    VALIDADDRESS(zone.c_str(), net.c_str(), node.c_str());
    return 0;
}
