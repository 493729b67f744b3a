// The whole node lookup over any nodelist, for a few fixed addresses.
#include "country_list.h"
#include "fuzz_support.h"
#include "kelvra.h"
#include "lookup_settings.h"
#include "node_lookup.h"
#include <cstdio>

namespace {

// Reused by each request of each input, so input and displayName are set again before every
// lookup.
NodelistSession session;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    unsetenv("TERM");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (size < 1)
        return 0;
    const char *path = inputFile(data + 1, size - 1);
    // Zone, net and node of each lookup; the last node is the largest int32_t, a boundary value.
    static const int32_t requests[][3] = {
        {1, 100, 0}, {2, 250, 1}, {2, 250, 17}, {1, 1, 2147483647}};
    for (const auto &request : requests) {
        lookupSettings = LookupSettings{};
        // The first byte only picks modes and never reaches the nodelist text: 3 turns both on, 2
        // only NOISYMODE.
        lookupSettings.countryEnabled = data[0] & 1;
        NOISYMODE = (data[0] & 2) ? 1 : 0;
        session.input = TextInput{};
        if (openTextInput(&session.input, path) != TEXT_OPENED)
            __builtin_trap();
        std::snprintf(session.displayName, sizeof session.displayName, "NODELIST.001");
        QuietStreams quiet;
        lookupNode(&session, request[0], request[1], request[2], false);
        closeNodelist(&session);
    }
    // NOISYMODE outlives the call, so the input's choice is undone here.
    NOISYMODE = 1;
    return 0;
}
