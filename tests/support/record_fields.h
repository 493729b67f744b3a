// Expects the seven text fields that both programs' line records have.
#ifndef TESTS_RECORD_FIELDS_H
#define TESTS_RECORD_FIELDS_H

#include <gtest/gtest.h>

struct ExpectedFields {
    const char *node, *name, *location, *sysop, *phone, *baud, *flags;
};

// Record may be any type with members of these seven names that convert to const char *. STREQ
// compares characters, not pointers, and EXPECT goes on to the later fields after one differs.
template <typename Record> void expectFields(const Record &record, const ExpectedFields &expected) {
    EXPECT_STREQ(record.node, expected.node);
    EXPECT_STREQ(record.name, expected.name);
    EXPECT_STREQ(record.location, expected.location);
    EXPECT_STREQ(record.sysop, expected.sysop);
    EXPECT_STREQ(record.phone, expected.phone);
    EXPECT_STREQ(record.baud, expected.baud);
    EXPECT_STREQ(record.flags, expected.flags);
}

#endif
