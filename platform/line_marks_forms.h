// The calls of one form of the line marks. Private to the line_marks sources.
#ifndef PLATFORM_LINE_MARKS_FORMS_H
#define PLATFORM_LINE_MARKS_FORMS_H

#include <cstdint>

struct LineMarks;

struct LineMarksCalls {
    const char *(*nextLineMark)(const char *, const char *, bool, const LineMarks &);
    int64_t (*countLineStarts)(const char *, const char *, bool, char);
    const char *(*afterLineEnds)(const char *, const char *, int64_t *);
    bool (*hasBareLineEnd)(const char *, const char *);
};

// Defined only where the build has an AVX2 form.
extern const LineMarksCalls kAvx2LineMarks;

#endif
