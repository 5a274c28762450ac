#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The instrument's own stored record of each row, beside the measurement
// records. A family whose records the measurement record cannot hold whole
// keeps each row's stored bytes here when it loads, and overlays the fields it
// maps when it saves, so the bytes it has no place for stay with their row
// through sorting, duplicate removal, merging and deletion. The table is never
// written in the native layout; a row without bytes (made by processing, or
// brought from a data set of another layout) is written with zeros there.
//
// One layout per table: a tag naming the stored record (the family's device
// type) and its size.
class RecordStoredBytes {
public:
    // Forgets every row's bytes and takes a layout.
    void Reset(int layout, int recordSize);
    // Forgets every row's bytes; the layout stays.
    void Clear();

    int Layout() const { return m_layout; }
    int RecordSize() const { return m_recordSize; }
    bool Has(int row) const { return row >= 0 && std::size_t(row) < m_has.size() && m_has[std::size_t(row)] != 0; }
    // RecordSize() bytes of the row; null when it has none.
    const uint8_t* Find(int row) const;
    // The row's bytes for the given layout: its own when it has them in that
    // layout, otherwise zeros. out must hold recordSize bytes.
    void CopyOut(int row, int layout, void* out, int recordSize) const;

    // Gives the row a copy of RecordSize() bytes; nothing for a negative row.
    void Set(int row, const void* bytes);
    void Erase(int row);
    // Row k takes the bytes of row order[k] (k < order.size()); the rows after
    // keep theirs. Entries outside the rows read as rows without bytes.
    void Reorder(const std::vector<int>& order);
    // The rows from count on have none.
    void Truncate(int count);
    // The row takes a copy of the other table's row when the layouts are the
    // same; otherwise it has none.
    void CopyRow(int row, const RecordStoredBytes& other, int otherRow);

private:
    void Grow(std::size_t rows);

    int m_layout = 0;
    int m_recordSize = 0;
    std::vector<uint8_t> m_bytes;  // RecordSize() per row
    std::vector<uint8_t> m_has;    // 1 = the row has bytes
};
