// kelvra-history's parts: the places that keep each list's order, the
// pairing of an address's entries in two lists, the dates and addresses
// of the command line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entry_pairing.h"
#include "history_date.h"
#include "history_selection.h"
#include "line_places.h"

namespace {

// Each row gives the places in line order and which of them stay. The kept places must rise
// strictly and be as many as possible: in {10, 30, 20, 40} either 30 or 20 could stay with 10 and
// 40, and the row fixes the choice on 20.
TEST(LinePlaces, KeepTheMostPlacesThatRise) {
    const struct {
        std::vector<int64_t> places;
        std::vector<bool> kept;
    } kCases[] = {
        {{}, {}},
        {{10, 20, 30}, {true, true, true}},
        {{90, 10, 20, 30}, {false, true, true, true}}, // a line from the end moved first
        {{10, 20, 30, 5}, {true, true, true, false}},  // one from the start moved last
        {{10, 30, 20, 40}, {true, false, true, true}}, // two that swapped
        {{10, 10, 20}, {false, true, true}},           // equal places never both
    };
    for (const auto &row : kCases) {
        // A vector<bool> packs its bits and has no bool array to pass, so chars stand in. The
        // extra element keeps the buffer from being empty for the row without places.
        std::vector<char> kept(row.places.size() + 1);
        ASSERT_TRUE(keepRisingPlaces(row.places.data(), row.places.size(),
                                     reinterpret_cast<bool *>(kept.data())));
        for (std::size_t i = 0; i < row.places.size(); ++i)
            EXPECT_EQ(kept[i] != 0, row.kept[i]) << i;
    }
}

// A place of -1 marks a line that has none yet; the places already given must stay as they are.
// Between 10 and 13 only 11 and 12 are free, so two new lines just fit, while between 10 and 11
// there is no whole number left and the call returns false.
TEST(LinePlaces, PlaceNewLinesBetweenTheirNeighbours) {
    const int64_t gap = kPlaceGap, step = kPlaceStep;
    const struct {
        const char *title;
        std::vector<int64_t> places, placed;
        bool fits;
    } kCases[] = {
        {"a first list", {-1, -1, -1}, {gap, 2 * gap, 3 * gap}, true},
        {"after the last", {gap, -1}, {gap, 2 * gap}, true},
        {"between two, a step after the first",
         {gap, -1, -1, 2 * gap},
         {gap, gap + step, gap + 2 * step, 2 * gap},
         true},
        {"before the first", {-1, 9}, {4, 9}, true},
        {"shared out where a step is too wide", {10, -1, -1, 13}, {10, 11, 12, 13}, true},
        {"no room", {10, -1, 11}, {}, false},
    };
    for (const auto &row : kCases) {
        SCOPED_TRACE(row.title);
        // placeNewLines fills the array in place, so it works on a copy of the const row.
        std::vector<int64_t> places = row.places;
        EXPECT_EQ(placeNewLines(places.data(), places.size()), row.fits);
        if (row.fits) {
            EXPECT_EQ(places, row.placed);
        }
    }
}

// Partners are indexes into the other list, -1 for none. With old {1, 2} and now {2}, the new
// entry takes old entry 1, which shows alike, and old entry 0 is left without a partner.
TEST(EntryPairing, PairsWhatShowsAlikeFirstThenInOrder) {
    const struct {
        const char *title;
        std::vector<uint64_t> old, now;
        std::vector<long> oldPartners, nowPartners;
        std::vector<bool> same;
    } kCases[] = {
        {"one changed", {1}, {2}, {0}, {0}, {false}},
        {"added", {}, {2}, {}, {-1}, {}},
        {"removed", {1}, {}, {-1}, {}, {}},
        {"the second of two changed", {1, 2}, {1, 3}, {0, 1}, {0, 1}, {true, false}},
        {"alike found past another", {1, 2}, {2}, {-1, 0}, {1}, {true}},
        {"one more alike", {1}, {1, 1}, {0}, {0, -1}, {true}},
    };
    for (const auto &row : kCases) {
        SCOPED_TRACE(row.title);
        std::vector<PairedEntry> old, now;
        // The partner starts as 0, a valid index, so an expected -1 passes only if pairEntries
        // wrote it.
        for (uint64_t shown : row.old)
            old.push_back({shown, 0, false});
        for (uint64_t shown : row.now)
            now.push_back({shown, 0, false});
        pairEntries(old.data(), old.size(), now.data(), now.size());
        for (std::size_t i = 0; i < old.size(); ++i)
            EXPECT_EQ(old[i].partner, row.oldPartners[i]) << i;
        for (std::size_t i = 0; i < now.size(); ++i) {
            EXPECT_EQ(now[i].partner, row.nowPartners[i]) << i;
            // An entry without a partner has no value in the row's same list, which may be shorter
            // than now; reading it there would run past the end.
            if (now[i].partner >= 0) {
                EXPECT_EQ(now[i].same, row.same[i]) << i;
            }
        }
    }
}

// A date is the number year * 10000 + month * 100 + day, so 2023-04-07 gives 20230407; text that
// is no existing day in exactly this form gives -1.
TEST(HistoryDate, ReadsAndWritesTheDaysThatExist) {
    const struct {
        const char *text;
        int32_t date;
    } kCases[] = {
        {"2023-04-07", 20230407}, {"2024-02-29", 20240229}, {"2023-02-29", -1}, {"2023-13-01", -1},
        {"2023-4-07", -1},        {"2023-04-07x", -1},      {"0000-01-01", -1}, {"", -1},
        {"9999-12-31", 99991231},
    };
    for (const auto &row : kCases) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(parseDate(row.text), row.date);
        // Only accepted dates are written back, and they must give the same text again.
        if (row.date > 0) {
            char text[DATE_TEXT_SIZE];
            formatDate(row.date, text);
            EXPECT_STREQ(text, row.text);
        }
    }
}

// "2:5020" names no domain and so matches that net in fidonet and fsxnet alike; "21@fsxnet"
// matches zone 21 in fsxnet only.
TEST(HistorySelection, KeepsWhatAnyOfItsAddressesNames) {
    FtnAddress selections[2];
    ASSERT_TRUE(readAddressSelection("2:5020", &selections[0]));
    ASSERT_TRUE(readAddressSelection("21@fsxnet", &selections[1]));
    const struct {
        const char *domain;
        int32_t zone, net, node;
        bool kept, network;
    } kCases[] = {
        {"fidonet", 2, 5020, 1042, true, true}, {"fidonet", 2, 5030, 1, false, true},
        {"fsxnet", 2, 5020, 1, true, true},     {"fsxnet", 21, 1, 100, true, true},
        {"fidonet", 21, 1, 100, false, true},   {"tqwnet", 1337, 3, 1, false, true},
    };
    for (const auto &row : kCases) {
        SCOPED_TRACE(std::string(row.domain) + " " + std::to_string(row.zone));
        EXPECT_EQ(selectsAddress(selections, 2, row.domain, row.zone, row.net, row.node), row.kept);
        // With a count of 0 there is no selection, and every address is kept.
        EXPECT_TRUE(selectsAddress(selections, 0, row.domain, row.zone, row.net, row.node));
        // This asks about the domain alone: tqwnet passes because "2:5020" is tied to no domain,
        // though the row's address is not kept.
        EXPECT_EQ(selectsAnyOf(selections, 2, row.domain), row.network);
    }
    // From the second selection on, only the one bound to fsxnet is left, so fidonet drops out;
    // the domain's case does not matter.
    EXPECT_FALSE(selectsAnyOf(selections + 1, 1, "fidonet"));
    EXPECT_TRUE(selectsAnyOf(selections + 1, 1, "FSXNET"));
}

} // namespace
