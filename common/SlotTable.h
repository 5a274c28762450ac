#pragma once

#include "common/ZeroBytes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <type_traits>

// One value per record slot of a data set, every value T{} until something is
// written. Most data sets never use their Cole-Cole table or changed marks, and
// most use a few slots of the 64000, so the table takes memory only at the
// first write and touches only the slots up to the last one written: the
// slots after it read as T{} whatever their memory holds, which makes clearing
// a table (for the next file) cost nothing. Reads never allocate.
template <typename T, std::size_t Size>
class SlotTable {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    static constexpr std::size_t size() { return Size; }
    bool IsAllocated() const { return m_storage != nullptr; }

    const T& operator[](std::size_t slot) const { return slot < m_extent ? Values()[slot] : kNone[slot]; }
    // Writable access: allocates the table.
    T& operator[](std::size_t slot)
    {
        Extend(slot + 1);
        return Values()[slot];
    }

    // Writes value, allocating the table only when value is not T{}.
    void Set(std::size_t slot, const T& value)
    {
        if (slot < m_extent || !(value == T{}))
            (*this)[slot] = value;
    }
    void fill(const T& value)
    {
        if (value == T{}) {
            ResetFrom(0);
            return;
        }
        std::fill(begin(), end(), value);
    }
    // The values from slot on become T{}.
    void ResetFrom(std::size_t slot) { m_extent = std::min(m_extent, slot); }
    // The first values take the bytes (as many as they hold; a last value
    // that they fill in part keeps T{} in the rest); every value after them
    // becomes T{}.
    void AssignBytes(const char* bytes, std::size_t count)
    {
        // Zero bytes at the end read as T{} without being copied (the values
        // are T{} exactly when their bytes are zero).
        count = LengthWithoutTrailingZeros(bytes, std::min(count, Size * sizeof(T)));
        const std::size_t values = (count + sizeof(T) - 1) / sizeof(T);
        if (values == 0) {
            ResetFrom(0);
            return;
        }
        Allocate();
        // Only a value filled in part needs T{} under its bytes.
        Values()[values - 1] = T{};
        std::memcpy(static_cast<void*>(Values()), bytes, count);
        m_extent = values;
    }
    friend bool operator==(const SlotTable& table, const std::array<T, Size>& values)
    {
        return std::equal(table.begin(), table.end(), values.begin());
    }

    // Back to all T{}, giving the memory back.
    void Reset()
    {
        m_storage.reset();
        m_extent = 0;
    }

    T* data() { return begin(); }
    const T* data() const { return begin(); }
    T* begin()
    {
        Extend(Size);
        return Values();
    }
    T* end() { return begin() + Size; }
    const T* begin() const
    {
        if (!m_storage)
            return kNone;
        Extend(Size);
        return Values();
    }
    const T* end() const { return begin() + Size; }

private:
    T* Values() const { return reinterpret_cast<T*>(m_storage.get()); }
    void Allocate() const
    {
        // Uninitialised: the system maps the pages only as slots are used.
        if (!m_storage)
            m_storage.reset(new std::byte[Size * sizeof(T)]);
    }
    // Makes the slots up to count real memory holding their values (T{} for
    // those not written yet). Logically const: every value stays what it was.
    void Extend(std::size_t count) const
    {
        count = std::min(count, Size);
        if (count <= m_extent)
            return;
        Allocate();
        std::fill(Values() + m_extent, Values() + count, T{});
        m_extent = count;
    }

    // Reads of slots not written see this table of T{}: static zeros, whose
    // pages the system maps only when read.
    static inline const T kNone[Size]{};
    mutable std::unique_ptr<std::byte[]> m_storage;
    // The slots from here on hold T{}, whatever their memory holds.
    mutable std::size_t m_extent = 0;
};
