// A step's changes paired and counted: by address, an entry that shows
// alike first, the earliest one waiting else; the same counts when so many
// wait that the pairing is made again in a second walk.
#include "change_tally.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Seen {
    bool added;
    int32_t node;
    uint64_t fields;
};

// Walks the changes through the tally as a walk over a step's inputs
// would, a second time when the tally asks for it.
ChangeCounts tallyOf(const std::vector<Seen> &changes, bool *secondWalk = nullptr) {
    ChangeTally tally;
    startTally(&tally, true);
    const ChangeObserver observer = tallyObserver(&tally);
    bool again = false;
    do {
        for (const Seen &seen : changes) {
            EntryChange change = {seen.added, 2, 240, seen.node, seen.fields, ""};
            observer.seen(observer.context, change);
        }
        again = !again && tallyNeedsSecondWalk(&tally);
        if (secondWalk && again)
            *secondWalk = true;
    } while (again);
    EXPECT_FALSE(tally.failed);
    ChangeCounts counts = tallyCounts(tally);
    freeTally(&tally);
    return counts;
}

TEST(ChangeTally, PairsByAddressAnEntryShownAlikeFirst) {
    const struct {
        const char *title;
        std::vector<Seen> changes;
        ChangeCounts counts;
    } cases[] = {
        {"one replaced", {{false, 1, 10}, {true, 1, 11}}, {0, 0, 1}},
        {"one added back as it was", {{false, 1, 10}, {true, 1, 10}}, {0, 0, 0}},
        {"added before it was removed", {{true, 1, 11}, {false, 1, 10}}, {0, 0, 1}},
        {"two addresses", {{false, 1, 10}, {true, 2, 20}}, {1, 1, 0}},
        {"the one alike of two, the other removed",
         {{false, 1, 10}, {false, 1, 20}, {true, 1, 20}},
         {0, 1, 0}},
        {"the earliest of two when none waiting is alike, as it comes",
         {{false, 1, 10}, {false, 1, 20}, {true, 1, 30}, {true, 1, 10}},
         {0, 0, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        ChangeCounts counts = tallyOf(c.changes);
        EXPECT_EQ(counts.added, c.counts.added);
        EXPECT_EQ(counts.removed, c.counts.removed);
        EXPECT_EQ(counts.changed, c.counts.changed);
    }
}

// Every entry removed and added back, in the opposite order: more wait at
// once than the pairing holds, and the second walk counts them alike.
TEST(ChangeTally, CountsAlikeWhenPairedInASecondWalk) {
    const int32_t kEntries = 100000;
    std::vector<Seen> changes;
    for (int32_t node = 0; node < kEntries; ++node)
        changes.push_back({true, kEntries - node, static_cast<uint64_t>(node % 3)});
    for (int32_t node = 1; node <= kEntries; ++node)
        changes.push_back({false, node, 1});
    changes.push_back({true, kEntries + 1, 0});
    bool secondWalk = false;
    ChangeCounts counts = tallyOf(changes, &secondWalk);
    EXPECT_TRUE(secondWalk);
    EXPECT_EQ(counts.added, 1);
    EXPECT_EQ(counts.removed, 0);
    // The entries whose fields hash as the old ones' show alike.
    EXPECT_EQ(counts.changed, kEntries - (kEntries + 1) / 3);
}

} // namespace
