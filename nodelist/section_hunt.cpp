#include "section_hunt.h"

#include <cstdio>
#include <cstring>

#include "kelvra.h"
#include "line_marks.h"
#include "status_line.h"

namespace {

enum { SHOWN_NUMBER_SIZE = 20 };

void showNumber(int32_t number, ConsolePosition *position) {
    char shown[SHOWN_NUMBER_SIZE];
    int length = std::snprintf(shown, sizeof shown, "%-4d", number);
    showInPlace(shown, static_cast<std::size_t>(length), position);
}

// The line's first characters are keyword (not empty), letter case counting.
bool beginsWithKeyword(const char *line, const char *keyword) {
    return line[0] == keyword[0] && std::strncmp(line, keyword, std::strlen(keyword)) == 0;
}

bool beginsWithAny(const char *line, const HuntTarget &target) {
    return beginsWithKeyword(line, target.keyword) ||
           (target.alternative && beginsWithKeyword(line, target.alternative));
}

// The first characters of the hunt's keywords: a line that begins with none
// of them needs no copy.
struct FirstCharacters {
    char keyword, alternative, stop;
    bool mayMatter(char first) const {
        return first == keyword || first == alternative || first == stop;
    }
};

FirstCharacters firstCharactersOf(const HuntTarget &target) {
    // A keyword that is absent takes the keyword's own first character.
    char keyword = target.keyword[0];
    return {keyword, target.alternative ? target.alternative[0] : keyword,
            target.stopKeyword ? target.stopKeyword[0] : keyword};
}

// Passes over the whole lines ahead that begin with none of firsts.
void passToNextKeyword(TextInput *stream, const FirstCharacters &firsts) {
    const char *from, *to;
    if (!wholeLinesAhead(stream, &from, &to))
        return;
    LineMarks marks = {};
    marks.starts[0] = static_cast<unsigned char>(firsts.keyword);
    marks.starts[1] = static_cast<unsigned char>(firsts.alternative);
    marks.starts[2] = static_cast<unsigned char>(firsts.stop);
    marks.startCount = LINE_MARK_STARTS;
    passLinesTo(stream, nextLineMark(from, to, true, marks), sizeof BUF);
}

} // namespace

int huntSection(const HuntTarget &target, TextInput *stream, std::size_t *length) {
    ConsolePosition position;
    statusHunt(target.keyword, target.number);
    rememberStatusPosition(&position);
    bool stop = false;
    const FirstCharacters firsts = firstCharactersOf(target);
    TextLine line;
    while (!stop && findTextLine(stream, sizeof BUF, &line)) {
        // Only a line's first piece begins a line: a later piece of a long
        // line is never a keyword line.
        if (line.continuesLine || !firsts.mayMatter(line.start[0])) {
            passTextLine(stream, line);
            passToNextKeyword(stream, firsts);
            continue;
        }
        *length = takeTextLine(stream, line, BUF);
        if (beginsWithAny(BUF, target)) {
            int32_t found = GETNUMBER(BUF);
            showNumber(found, &position);
            if (found == target.number) {
                statusMark("Fnd!", &position);
                return 1;
            }
        } else if (target.stopKeyword && beginsWithKeyword(BUF, target.stopKeyword)) {
            stop = true;
        }
    }
    statusMark("NtFnd", &position);
    return 0;
}
