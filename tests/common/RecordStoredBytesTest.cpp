/*
 * Tests a table that holds one fixed-size block of bytes per row, tagged with a layout number
 * given to Reset. A read of a row without bytes, of a negative row, or with a different layout
 * gives zeros. Reorder and Truncate move and drop blocks. CopyRow refuses a source of another
 * layout. A data set's stored bytes follow its records through sorting, replacing, taking and
 * clearing.
 */
#include "common/RecordStoredBytes.h"
#include "common/TKytralVorlex.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

// The layout number and block size passed to Reset; CopyOut and CopyRow compare the layout.
constexpr int kLayout = 6;
constexpr int kSize = 3;

// Three consecutive bytes from tag, so a block's first byte tells which one it is.
std::array<uint8_t, kSize> Bytes(uint8_t tag)
{
    return {tag, uint8_t(tag + 1), uint8_t(tag + 2)};
}

// The first byte of each row's bytes, 0 for a row without any.
std::vector<int> Tags(const RecordStoredBytes& table, int rows)
{
    std::vector<int> tags;
    for (int row = 0; row < rows; ++row)
        tags.push_back(table.Find(row) ? table.Find(row)[0] : 0);
    return tags;
}

TEST(RecordStoredBytes, RowsWithoutBytesReadAsZerosAndOtherLayoutsAsWell)
{
    RecordStoredBytes table;
    table.Reset(kLayout, kSize);
    table.Set(1, Bytes(10).data());
    // Prefilled with 9 so that a read of zeros shows CopyOut wrote every byte.
    std::array<uint8_t, kSize> out{9, 9, 9};

    table.CopyOut(1, kLayout, out.data(), kSize);
    EXPECT_EQ(out, Bytes(10));
    table.CopyOut(0, kLayout, out.data(), kSize);
    EXPECT_EQ(out, (std::array<uint8_t, kSize>{}));
    out = {9, 9, 9};
    // A layout mismatch gives zeros even for row 1, which does hold bytes.
    table.CopyOut(1, kLayout + 1, out.data(), kSize);
    EXPECT_EQ(out, (std::array<uint8_t, kSize>{}));
    table.CopyOut(-1, kLayout, out.data(), kSize);
    EXPECT_EQ(out, (std::array<uint8_t, kSize>{}));
}

TEST(RecordStoredBytes, ReorderMovesBytesAndTruncateDropsTheRest)
{
    RecordStoredBytes table;
    table.Reset(kLayout, kSize);
    table.Set(0, Bytes(10).data());
    table.Set(2, Bytes(30).data());
    table.Set(3, Bytes(40).data());

    // Row i takes the old row order[i]: row 0 gets 30, row 1 gets 10, row 2 gets old row 1's
    // nothing.
    table.Reorder({2, 0, 1});  // row 1 had none; row 3 stays where it is
    EXPECT_EQ(Tags(table, 5), (std::vector<int>{30, 10, 0, 40, 0}));
    // Truncate(2) keeps rows 0 and 1 only.
    table.Truncate(2);
    EXPECT_EQ(Tags(table, 5), (std::vector<int>{30, 10, 0, 0, 0}));
}

TEST(RecordStoredBytes, CopyRowTakesOnlyTheSameLayout)
{
    RecordStoredBytes from;
    from.Reset(kLayout, kSize);
    from.Set(0, Bytes(10).data());
    RecordStoredBytes same;
    same.Reset(kLayout, kSize);
    same.Set(4, Bytes(50).data());
    RecordStoredBytes other;
    other.Reset(kLayout + 1, kSize);
    other.Set(4, Bytes(50).data());

    same.CopyRow(4, from, 0);
    // The layout-7 table refuses the layout-6 source and also loses its own row 4, as the check
    // below shows.
    other.CopyRow(4, from, 0);
    EXPECT_EQ(Tags(same, 5)[4], 10);
    EXPECT_FALSE(other.Has(4));
    // Row 70 lies past the table's rows, so it grows while row 4 of the same table is read; the
    // copied bytes must still arrive.
    same.CopyRow(70, same, 4);  // grows the table it reads from
    EXPECT_EQ(Tags(same, 71)[70], 10);
}

// The bytes of a data set's rows go with their records when the rows are
// reordered, and leave a slot that gets another record.
TEST(RecordStoredBytes, DataSetRowsTakeTheirBytesAlong)
{
    TKytralVorlex data;
    data.StoredBytes().Reset(kLayout, kSize);
    for (int row = 0; row < 4; ++row) {
        data.AppendRecord()->Rho = float(row);
        // Row r gets tag 10 × (r + 1), so Rho 0..3 carry tags 10..40.
        data.StoredBytes().Set(row, Bytes(uint8_t(10 * (row + 1))).data());
    }

    // Descending Rho reverses the rows, and the tags must reverse with them.
    data.SortByColumn(6, false);  // Rho descending
    EXPECT_EQ(data.Record(0)->Rho, 3.0f);
    EXPECT_EQ(Tags(data.StoredBytes(), 4), (std::vector<int>{40, 30, 20, 10}));

    // Replacing row 1's record drops its bytes; taking row 3 leaves its slot without bytes.
    data.PutRecord(1, std::make_unique<TQuintMesure>());
    data.TakeRecord(3);
    EXPECT_EQ(Tags(data.StoredBytes(), 4), (std::vector<int>{40, 0, 20, 0}));

    // Clearing the records also empties the byte table.
    data.ClearRecords();
    EXPECT_FALSE(data.StoredBytes().Has(0));
}

}  // namespace
