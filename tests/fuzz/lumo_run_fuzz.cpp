// The whole net listing over any nodelist: the hunts, then the listing of a
// few fixed nets with option sets taken from the first byte.
#include "fuzz_support.h"
#include "kelvra.h"
#include "list_settings.h"
#include "run_list.h"
#include "translation.h"
#include <cstdio>

namespace {

// Runs the net listing end to end on fuzzed bytes: the first byte picks the options, the rest
// become the nodelist file. One session serves all the requests, so each turn opens the input,
// lists one net and closes the session before the next turn opens it again. Settings and noise
// mode are globals, set anew each turn.
NodelistSession session;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    unsetenv("TERM"); // no console writes
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, std::size_t size) {
    if (size < 1)
        return 0;
    const char *path = inputFile(data + 1, size - 1);
    static const int32_t requests[][2] = {{1, 100}, {2, 250}, {0, 0}, {2147483647, -1}};
    for (const auto &request : requests) {
        listSettings = ListSettings{};
        // A first byte of 9 (8 + 1) turns on formatted output and translation, with both
        // exclusions off.
        listSettings.formatted = data[0] & 1;
        listSettings.excludeMailOnly = data[0] & 2;
        listSettings.excludeHub = data[0] & 4;
        if (data[0] & 8) {
            listSettings.translate = 2;
            listSettings.fromChars = "_ ";
            listSettings.toChars = " _";
            buildTranslation(listSettings.translation, "_ ", " _");
        }
        NOISYMODE = (data[0] & 16) ? 1 : 0;
        session.input = TextInput{};
        if (openTextInput(&session.input, path) != TEXT_OPENED)
            __builtin_trap();
        std::snprintf(session.displayName, sizeof session.displayName, "NODELIST.001");
        QuietStreams quiet;
        ResultOutput output = {nowhere(), "nowhere", 0, false, false};
        listNet(&session, &output, boxGlyphsForLocale(), request[0], request[1]);
        closeNodelist(&session);
    }
    // Put back because the global outlives this call.
    NOISYMODE = 1;
    return 0;
}
