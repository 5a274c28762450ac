#pragma once

#include "platform/AppError.h"

#include <QByteArray>
#include <QString>
#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>

static_assert(std::endian::native == std::endian::little,
              "the data file and instrument layouts are copied as little-endian memory");

// A growable byte buffer with a position, used for file images and text output.
// Reads at the end return what is there (possibly nothing); writes past the end
// grow the buffer; SetSize truncates or zero-extends without moving the position
// (a position past the new end is pulled back to it).
class MemoryStream {
public:
    MemoryStream() = default;

    qint64 Size() const { return m_data.size(); }
    qint64 Position() const { return m_position; }
    void Seek(qint64 position);
    void Rewind() { m_position = 0; }
    qint64 Remaining() const { return m_data.size() - m_position; }

    void Clear();
    void SetSize(qint64 size);
    // Capacity hint for a writer that knows roughly how much follows. New
    // memory of a large reservation asks for huge pages (AdviseLargeBlock).
    void Reserve(qint64 size);

    // Copies up to count bytes; returns how many were copied.
    qint64 Read(void* destination, qint64 count);
    void Write(const void* source, qint64 count);

    // Whole-value helpers: ReadValue fails (returns false, value zeroed) when the
    // value is not all there, but the bytes that were there are consumed.
    template <typename T>
    bool ReadValue(T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        if (Read(&value, sizeof(T)) == qint64(sizeof(T)))
            return true;
        std::memset(&value, 0, sizeof(T));
        return false;
    }
    template <typename T>
    void WriteValue(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Write(&value, sizeof(T));
    }

    const QByteArray& Bytes() const { return m_data; }
    const char* Data() const { return m_data.constData(); }
    char* MutableData() { return m_data.data(); }
    void Assign(QByteArray bytes);
    void CopyFrom(const MemoryStream& other) { Assign(other.m_data); }

    // Reads a whole file; throws FileError when it cannot be read.
    void LoadFromFile(const QString& path);
    // The same for a file of at most maxBytes: a larger one is not read at
    // all (nor one that grew past it while it was read) and the result is
    // false, the stream unchanged.
    bool LoadFromFile(const QString& path, qint64 maxBytes);
    // Writes the whole buffer atomically; throws FileError and leaves any old
    // file untouched when the write fails.
    void SaveToFile(const QString& path) const;

private:
    QByteArray m_data;
    qint64 m_position = 0;
};
