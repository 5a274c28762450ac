/*
 * Keeps one flat buffer of RecordSize() bytes per row, plus a flag per row. Rows grow when
 * written, and clearing a flag hides a row's bytes without freeing them. Reads past the flags, or
 * in another layout, see no bytes.
 */
#include "common/RecordStoredBytes.h"

#include <algorithm>
#include <cstring>

void RecordStoredBytes::Reset(int layout, int recordSize)
{
    m_layout = layout;
    // A negative size counts as zero.
    m_recordSize = std::max(recordSize, 0);
    Clear();
}

void RecordStoredBytes::Clear()
{
    m_bytes.clear();
    m_has.clear();
}

const uint8_t* RecordStoredBytes::Find(int row) const
{
    return Has(row) ? m_bytes.data() + std::size_t(row) * std::size_t(m_recordSize) : nullptr;
}

void RecordStoredBytes::CopyOut(int row, int layout, void* out, int recordSize) const
{
    // Its own bytes are used only when both the tag and the size match; any other case zero-fills
    // out.
    const uint8_t* own = layout == m_layout && recordSize == m_recordSize ? Find(row) : nullptr;
    if (own)
        std::memcpy(out, own, std::size_t(recordSize));
    else
        std::memset(out, 0, std::size_t(std::max(recordSize, 0)));
}

void RecordStoredBytes::Grow(std::size_t rows)
{
    // Never shrinks, so rows already there keep their bytes and flags.
    if (rows <= m_has.size())
        return;
    m_has.resize(rows, 0);
    m_bytes.resize(rows * std::size_t(m_recordSize), 0);
}

void RecordStoredBytes::Set(int row, const void* bytes)
{
    if (row < 0)
        return;
    Grow(std::size_t(row) + 1);
    std::memcpy(m_bytes.data() + std::size_t(row) * std::size_t(m_recordSize), bytes, std::size_t(m_recordSize));
    m_has[std::size_t(row)] = 1;
}

void RecordStoredBytes::Erase(int row)
{
    // Only the flag is cleared; the bytes stay until they are overwritten or truncated.
    if (Has(row))
        m_has[std::size_t(row)] = 0;
}

void RecordStoredBytes::Reorder(const std::vector<int>& order)
{
    const std::size_t size = std::size_t(m_recordSize);
    // The result is built aside first, because order may read rows that the copy overwrites; order
    // {1, 0}, for example, swaps two rows.
    std::vector<uint8_t> bytes(order.size() * size, 0);
    std::vector<uint8_t> has(order.size(), 0);
    for (std::size_t k = 0; k < order.size(); ++k) {
        if (const uint8_t* own = Find(order[k])) {
            std::memcpy(bytes.data() + k * size, own, size);
            has[k] = 1;
        }
    }
    // Grow leaves the rows past order.size() untouched, and the first order.size() rows are then
    // replaced.
    Grow(order.size());
    std::copy(bytes.begin(), bytes.end(), m_bytes.begin());
    std::copy(has.begin(), has.end(), m_has.begin());
}

void RecordStoredBytes::Truncate(int count)
{
    const std::size_t rows = std::size_t(std::max(count, 0));
    if (rows >= m_has.size())
        return;
    m_has.resize(rows);
    m_bytes.resize(rows * std::size_t(m_recordSize));
}

void RecordStoredBytes::CopyRow(int row, const RecordStoredBytes& other, int otherRow)
{
    const uint8_t* own = other.m_layout == m_layout && other.m_recordSize == m_recordSize ? other.Find(otherRow)
                                                                                          : nullptr;
    if (!own) {
        Erase(row);
        return;
    }
    // Set may move this table's bytes, and other may be this table.
    const std::vector<uint8_t> copy(own, own + m_recordSize);
    Set(row, copy.data());
}
