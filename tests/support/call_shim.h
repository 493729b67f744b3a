// The preloaded shim of support/call_shim.cpp for a run: the environment
// that loads it, and the calls it recorded. For the end-to-end tests, built
// with the shim's path (and the sanitizer's run time, which loads first).
#ifndef TESTS_CALL_SHIM_H
#define TESTS_CALL_SHIM_H

#include <fstream>
#include <string>
#include <vector>

// The environment of a run whose calls go to log; fail, when not empty,
// is what KELVRA_CALL_FAIL makes fail.
inline std::vector<std::string> callShimEnvironment(const std::string &log,
                                                    const std::string &fail = "") {
    std::vector<std::string> environment = {"KELVRA_CALL_LOG=" + log,
                                            std::string("LD_PRELOAD=") + PRELOAD_FIRST +
                                                (PRELOAD_FIRST[0] ? ":" : "") + CALL_SHIM_PATH};
    if (!fail.empty())
        environment.push_back("KELVRA_CALL_FAIL=" + fail);
    return environment;
}

// The calls recorded in log, one line each, but the writes.
inline std::vector<std::string> recordedCalls(const std::string &log) {
    std::vector<std::string> calls;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("write ", 0) != 0)
            calls.push_back(line);
    }
    return calls;
}

#endif
