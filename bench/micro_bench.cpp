// Micro-benchmarks of the per-line work: the line reader, both line records,
// GETNUMBER and the hunt.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "kelvra.h"
#include "node_detail.h"
#include "node_line.h"
#include "nodelist_crc.h"
#include "section_hunt.h"
#include "text_input.h"

namespace {

const char kLine[] = "Hub,2100,Iron_Gate_Mailbox,Hamburg_DE,Carla_Mendez,49-40-555-0217,33600,"
                     "CM,XA,V34,V42B,IBN,ITN,INA:bbs.example.net,U,ENC,NEC\n";

// A file of lines like kLine, with a Zone line only at its very end.
const std::string &benchFile(std::size_t *lines) {
    static std::string path;
    static std::size_t count;
    if (path.empty()) {
        const char *directory = std::getenv("TMPDIR");
        path = std::string(directory && *directory ? directory : "/tmp") + "/kelvra-bench-" +
               std::to_string(getpid());
        std::atexit([] { std::remove(path.c_str()); });
        FILE *file = std::fopen(path.c_str(), "wb");
        std::string crlfLine(kLine, sizeof kLine - 2);
        crlfLine += "\r\n";
        for (count = 0; count < 200000; ++count)
            std::fwrite(crlfLine.data(), 1, crlfLine.size(), file);
        std::fputs("Zone,7,Last\r\n", file);
        ++count;
        std::fclose(file);
    }
    *lines = count;
    return path;
}

TextInput input;

void BM_ReadTextLine(benchmark::State &state) {
    std::size_t lines;
    const std::string &path = benchFile(&lines);
    std::size_t bytes = 0;
    for (auto _ : state) {
        openTextInput(&input, path.c_str());
        char line[512];
        while (std::size_t read = readTextLine(&input, line, sizeof line))
            benchmark::DoNotOptimize(read);
        bytes += static_cast<std::size_t>(textInputSize(&input));
        closeTextInput(&input);
    }
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_ReadTextLine);

void BM_HuntPerLine(benchmark::State &state) {
    std::size_t lines;
    const std::string &path = benchFile(&lines);
    NOISYMODE = 0;
    for (auto _ : state) {
        openTextInput(&input, path.c_str());
        std::size_t length = 0;
        benchmark::DoNotOptimize(huntSection({"Zone", nullptr, 8, nullptr}, &input, &length));
        closeTextInput(&input);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(lines));
}
BENCHMARK(BM_HuntPerLine);

void BM_NodelistCrc(benchmark::State &state) {
    static std::string text(1 << 20, 'x');
    uint16_t crc = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(crc = crc16Update(crc, text.data(), text.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_NodelistCrc);

void BM_ParseNodeLine(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(parseNodeLine(kLine).node[0]);
}
BENCHMARK(BM_ParseNodeLine);

void BM_ParseNodeDetail(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(parseNodeDetail(kLine).node[0]);
}
BENCHMARK(BM_ParseNodeDetail);

void BM_GetNumber(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(GETNUMBER(kLine));
}
BENCHMARK(BM_GetNumber);

} // namespace

BENCHMARK_MAIN();
