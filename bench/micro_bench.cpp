// Micro-benchmarks of the per-line work: the line reader, both line records,
// GETNUMBER and the hunt; and each vector kernel of the line marks beside
// the memchr loop that would stand in its place.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "kelvra.h"
#include "line_marks.h"
#include "node_detail.h"
#include "node_line.h"
#include "nodelist_crc.h"
#include "section_hunt.h"
#include "text_input.h"

namespace {

// With its line feed this is 125 characters. The parsing benchmarks take it as it stands, while
// benchFile swaps the line end for CR LF.
const char kLine[] = "Hub,2100,Iron_Gate_Mailbox,Hamburg_DE,Carla_Mendez,49-40-555-0217,33600,"
                     "CM,XA,V34,V42B,IBN,ITN,INA:bbs.example.net,U,ENC,NEC\n";

// A file of lines like kLine, with a Zone line only at its very end.
const std::string &benchFile(std::size_t *lines) {
    // The file is written on the first call, and its path and line count are kept for later calls.
    // The process id in the name keeps two runs at the same time apart.
    static std::string path;
    static std::size_t count;
    if (path.empty()) {
        const char *directory = std::getenv("TMPDIR");
        path = std::string(directory && *directory ? directory : "/tmp") + "/kelvra-bench-" +
               std::to_string(getpid());
        // Registered after path was constructed, so at exit it runs before path is destroyed and
        // can still read the name.
        std::atexit([] { std::remove(path.c_str()); });
        FILE *file = std::fopen(path.c_str(), "wb");
        // sizeof counts 126 bytes: 124 of text, the line feed and the closing NUL. Taking off 2
        // leaves the bare text, so each line in the file is 126 bytes with CR LF.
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

// Shared by the two file benchmarks, which open it at the start of each iteration and close it at
// the end.
TextInput input;

void BM_ReadTextLine(benchmark::State &state) {
    std::size_t lines;
    const std::string &path = benchFile(&lines);
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Opening and closing are timed together with the reading, so the rate is that of a whole
        // pass over the file.
        openTextInput(&input, path.c_str());
        char line[512];
        while (std::size_t read = readTextLine(&input, line, sizeof line))
            benchmark::DoNotOptimize(read);
        // The size is asked for while the input is still open, and summed because
        // SetBytesProcessed wants the total over all iterations.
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
        // The file's one Zone line is its last and carries 7, not the 8 given here, so there is no
        // earlier Zone line for a hunt to stop at. That is why all 200001 lines are counted as
        // items below.
        benchmark::DoNotOptimize(huntSection({"Zone", nullptr, 8, nullptr}, &input, &length));
        closeTextInput(&input);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(lines));
}
BENCHMARK(BM_HuntPerLine);

void BM_NodelistCrc(benchmark::State &state) {
    static std::string text(1 << 20, 'x');
    // The CRC runs on from one iteration to the next, so each call depends on the result before it
    // and can't be moved out of the loop as a constant.
    uint16_t crc = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(crc = crc16Update(crc, text.data(), text.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_NodelistCrc);

// DoNotOptimize keeps the compiler from dropping a parse whose result is otherwise unused. One
// character of the record is enough for that.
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

// A buffer of nodelist lines as real lists have them: mostly nodes, some
// hubs, Pvt and Down systems, a Host line in forty, CR LF.
const std::string &listText() {
    static std::string text;
    if (!text.empty())
        return text;
    uint32_t state = 12345;
    // A linear congruential generator with a fixed seed, wrapping at 32 bits, so each run measures
    // the same text.
    auto next = [&state] { return state = state * 1103515245u + 12345u; };
    const char *const kinds[] = {"", "", "", "", "", "", "", "", "Hub", "Pvt", "Down"};
    while (text.size() < (4u << 20)) {
        // The low bits of such a generator repeat after short periods, so they are shifted out.
        // One pick then decides the whole round: 4040 is a multiple of 40 and gives "Host,40,...",
        // followed by a node line with an empty keyword and number 440.
        uint32_t pick = next() >> 8;
        if (pick % 40 == 0)
            text += "Host," + std::to_string(pick % 4000) +
                    ",Some_Net,Hamburg_DE,Net_Sysop,49-40-555-0200,9600,CM\r\n";
        text += std::string(kinds[pick % 11]) + "," + std::to_string(pick % 900) +
                ",Sample_System,Hamburg_DE,Wanda_Mendez,49-40-555-0217,33600,CM,XA,V34,IBN,"
                "INA:bbs.example.net\r\n";
    }
    return text;
}

// Counts one full pass over the text per iteration, so a benchmark using it must scan the text to
// its end. A kernel and its memchr twin then have rates that compare directly.
void setBytes(benchmark::State &state) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(listText().size()));
}

LineMarks netHunt() {
    LineMarks marks = {};
    marks.starts[0] = 'H';
    marks.starts[1] = 'R';
    marks.starts[2] = 'Z';
    marks.startCount = LINE_MARK_STARTS;
    return marks;
}

// The search's pass: the rare pair "w...q" six apart, each in both
// spellings (one of them in the text's sysop names), and the Zone, Region
// and Host lines.
LineMarks rarePair() {
    // 'o' and 'e' are the second letters of Zone, Host and Region; Hub shares the H but goes on
    // with 'u'.
    LineMarks marks = netHunt();
    marks.seconds[0] = 'o';
    marks.seconds[1] = 'e';
    marks.secondCount = 2;
    marks.bytes[0] = 'w';
    marks.bytes[1] = 'W';
    marks.byteCount = 2;
    // Each node line has one 'W', in "Wanda_Mendez", but the character six further on is 'M', so
    // the text offers the rare byte often and the full pair never.
    marks.pair[0] = 'q';
    marks.pair[1] = 'Q';
    marks.pairCount = 2;
    marks.pairOffset = 6;
    return marks;
}

int64_t everyMark(const LineMarks &marks) {
    const std::string &text = listText();
    const char *from = text.data(), *to = from + text.size();
    int64_t found = 0;
    bool lineStart = true;
    // A result of to means no mark is left. Only the first call begins at a line start; later ones
    // resume one byte past a mark, inside a line.
    for (const char *p = from; (p = nextLineMark(p, to, lineStart, marks)) < to; ++p) {
        ++found;
        lineStart = false;
    }
    return found;
}

void BM_NetHunt(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(everyMark(netHunt()));
    setBytes(state);
}
BENCHMARK(BM_NetHunt);

void BM_RarePairSought(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(everyMark(rarePair()));
    setBytes(state);
}
BENCHMARK(BM_RarePairSought);

// Its stand-in: memchr for each spelling of the rare byte, the pair looked
// at, and the section starts hunted at every line start by memchr.
void BM_RarePairSoughtByMemchr(benchmark::State &state) {
    const std::string &text = listText();
    const char *from = text.data(), *to = from + text.size();
    LineMarks sections = rarePair();
    // With the bytes and the pair switched off, only the section starts remain for everyMark,
    // which still finds them through nextLineMark. The loops below look for the pair with memchr,
    // one pass per spelling.
    sections.byteCount = 0;
    sections.pairCount = 0;
    for (auto _ : state) {
        int64_t found = everyMark(sections);
        for (char rare : {'w', 'W'}) {
            for (const char *p = from; (p = static_cast<const char *>(std::memchr(
                                            p, rare, static_cast<std::size_t>(to - p))));
                 ++p)
                found += to - p > 6 && (p[6] == 'q' || p[6] == 'Q');
        }
        benchmark::DoNotOptimize(found);
    }
    setBytes(state);
}
BENCHMARK(BM_RarePairSoughtByMemchr);

void BM_LineStartsCounted(benchmark::State &state) {
    const std::string &text = listText();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            countLineStarts(text.data(), text.data() + text.size(), true, ';'));
    setBytes(state);
}
BENCHMARK(BM_LineStartsCounted);

void BM_LineStartsCountedByMemchr(benchmark::State &state) {
    const std::string &text = listText();
    const char *from = text.data(), *to = from + text.size();
    for (auto _ : state) {
        // Starts at 1 for the first line, which has no line feed before it and is not a ';' line
        // in this text. Each line feed then adds the line after it unless that begins with ';' or
        // the text ends there: "a\n;b\nc\n" gives 2.
        int64_t count = 1;
        for (const char *p = from; (p = static_cast<const char *>(
                                        std::memchr(p, '\n', static_cast<std::size_t>(to - p))));
             ++p)
            count += p + 1 < to && p[1] != ';';
        benchmark::DoNotOptimize(count);
    }
    setBytes(state);
}
BENCHMARK(BM_LineStartsCountedByMemchr);

void BM_LineEndsPassed(benchmark::State &state) {
    const std::string &text = listText();
    for (auto _ : state) {
        // Set anew in each iteration because the call gets its address. The value is far above the
        // number of lines in the text, so the count sets no practical limit.
        int64_t count = INT64_MAX;
        benchmark::DoNotOptimize(afterLineEnds(text.data(), text.data() + text.size(), &count));
    }
    setBytes(state);
}
BENCHMARK(BM_LineEndsPassed);

void BM_LineEndsPassedByMemchr(benchmark::State &state) {
    const std::string &text = listText();
    const char *from = text.data(), *to = from + text.size();
    for (auto _ : state) {
        const char *p = from;
        // The text ends in a line feed, so p finally equals to, and memchr over zero bytes returns
        // null and ends the loop.
        while (const char *end = static_cast<const char *>(
                   std::memchr(p, '\n', static_cast<std::size_t>(to - p))))
            p = end + 1;
        benchmark::DoNotOptimize(p);
    }
    setBytes(state);
}
BENCHMARK(BM_LineEndsPassedByMemchr);

void BM_BareLineEndSought(benchmark::State &state) {
    const std::string &text = listText();
    for (auto _ : state)
        benchmark::DoNotOptimize(hasBareLineEnd(text.data(), text.data() + text.size()));
    setBytes(state);
}
BENCHMARK(BM_BareLineEndSought);

// A line feed is bare when no CR stands before it; one at the very start counts too, and testing
// for that first avoids reading before the text. Every line here ends in CR LF, so the search
// never stops early.
void BM_BareLineEndSoughtByMemchr(benchmark::State &state) {
    const std::string &text = listText();
    const char *from = text.data(), *to = from + text.size();
    for (auto _ : state) {
        bool bare = false;
        for (const char *p = from; !bare && (p = static_cast<const char *>(std::memchr(
                                                 p, '\n', static_cast<std::size_t>(to - p))));
             ++p)
            bare = p == from || p[-1] != '\r';
        benchmark::DoNotOptimize(bare);
    }
    setBytes(state);
}
BENCHMARK(BM_BareLineEndSoughtByMemchr);

} // namespace

// Supplies main, which runs the benchmarks registered above. Returning from it normally also sets
// off the removal of the scratch file.
BENCHMARK_MAIN();
