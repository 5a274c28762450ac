#include "common/SlotTable.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace {

struct Entry {
    float a = 0;
    float b = 0;
    bool operator==(const Entry&) const = default;
};

using Table = SlotTable<Entry, 64>;

// Every slot as a const reader sees it, and as a range of memory.
void ExpectValues(const Table& table, const std::array<Entry, 64>& expected)
{
    for (std::size_t slot = 0; slot < 64; ++slot)
        EXPECT_EQ(table[slot], expected[slot]) << slot;
    EXPECT_TRUE(table == expected);
}

// A table keeps its memory when cleared, and what that memory still holds
// must never show again: not through a read, a range, a later write further
// on or bytes that fill a value only in part.
TEST(SlotTable, ClearedValuesNeverShowAgain)
{
    Table table;
    EXPECT_FALSE(std::as_const(table).IsAllocated());
    table.Set(5, Entry{});
    EXPECT_FALSE(table.IsAllocated()) << "a default value takes no memory";

    table.fill(Entry{1, 1});
    table.fill(Entry{});
    EXPECT_TRUE(table.IsAllocated());
    std::array<Entry, 64> expected{};
    ExpectValues(table, expected);

    table.fill(Entry{2, 2});
    table.ResetFrom(10);
    table[20] = Entry{3, 3};
    expected.fill(Entry{2, 2});
    std::fill(expected.begin() + 10, expected.end(), Entry{});
    expected[20] = Entry{3, 3};
    ExpectValues(table, expected);

    const Entry bytes[2] = {{4, 4}, {5, 5}};
    table.fill(Entry{6, 6});
    table.AssignBytes(reinterpret_cast<const char*>(bytes), sizeof(Entry) + sizeof(float));
    expected.fill(Entry{});
    expected[0] = Entry{4, 4};
    expected[1] = Entry{5, 0};
    ExpectValues(table, expected);

    table.AssignBytes(reinterpret_cast<const char*>(bytes), 0);
    ExpectValues(table, std::array<Entry, 64>{});
}

}  // namespace
