/*
 * Keeps a file or text image in a QByteArray with a read/write position: reads and writes copy at
 * the position and advance it, and whole files are loaded under a size bound and saved atomically.
 */
#include "platform/MemoryStream.h"

#include "platform/AtomicFile.h"
#include "platform/LargeBlock.h"

#include <QFile>
#include <algorithm>
#include <limits>

void MemoryStream::Seek(qint64 position)
{
    // Negative positions become 0; a position past the end is kept and reads nothing.
    m_position = std::max<qint64>(0, position);
}

void MemoryStream::Clear()
{
    m_data.clear();
    m_position = 0;
}

void MemoryStream::SetSize(qint64 size)
{
    size = std::max<qint64>(0, size);
    const qint64 old = m_data.size();
    m_data.resize(size);
    // New bytes from QByteArray::resize are uninitialized, so growth is zeroed here.
    if (size > old)
        std::memset(m_data.data() + old, 0, size - old);
    m_position = std::min(m_position, size);
}

void MemoryStream::Reserve(qint64 size)
{
    const qint64 capacity = m_data.capacity();
    m_data.reserve(size);
    // Advice only when the reservation changed the capacity, and then for the whole new block.
    if (m_data.capacity() != capacity)
        AdviseLargeBlock(m_data.data(), std::size_t(m_data.capacity()));
}

qint64 MemoryStream::Read(void* destination, qint64 count)
{
    // Clamped to [0, count], so a position past the end or a negative count reads nothing; size
    // 10, position 8, count 5 copies 2.
    const qint64 available = std::clamp<qint64>(m_data.size() - m_position, 0, std::max<qint64>(0, count));
    if (available > 0)
        std::memcpy(destination, m_data.constData() + m_position, available);
    m_position += available;
    return available;
}

void MemoryStream::Write(const void* source, qint64 count)
{
    if (count <= 0)
        return;
    if (m_position == m_data.size()) {
        m_data.append(static_cast<const char*>(source), count);
        m_position += count;
        return;
    }
    const qint64 end = m_position + count;
    if (end > m_data.size())
        SetSize(end);
    std::memcpy(m_data.data() + m_position, source, count);
    m_position = end;
}

void MemoryStream::Assign(QByteArray bytes)
{
    m_data = std::move(bytes);
    m_position = 0;
}

void MemoryStream::LoadFromFile(const QString& path)
{
    // One below the maximum so that the bound plus one used below cannot overflow.
    LoadFromFile(path, std::numeric_limits<qint64>::max() - 1);
}

bool MemoryStream::LoadFromFile(const QString& path, qint64 maxBytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    if (file.size() > maxBytes)
        return false;
    // One read for a file that keeps its size; a device that tells none (a
    // pipe, /dev/zero) or a file that grows is read on in parts, up to the bound.
    const qint64 wanted = std::min(maxBytes, file.size()) + 1;
    QByteArray bytes(wanted, Qt::Uninitialized);
    AdviseLargeBlock(bytes.data(), std::size_t(wanted));
    bytes.resize(std::max<qint64>(0, file.read(bytes.data(), wanted)));
    // A short first read of a regular file means its end; a sequential device or a full read goes
    // on in parts until empty, an error or past the bound.
    const bool atEnd = !file.isSequential() && bytes.size() < wanted;
    while (!atEnd && bytes.size() <= maxBytes && file.error() == QFileDevice::NoError) {
        const QByteArray part = file.read(std::min<qint64>(maxBytes + 1 - bytes.size(), 64 * 1024));
        if (part.isEmpty())
            break;
        bytes += part;
    }
    if (file.error() != QFileDevice::NoError)
        throw FileError(QStringLiteral("Cannot read file \"%1\". %2").arg(path, file.errorString()));
    // Reading stops at maxBytes + 1 bytes, so any byte beyond the bound marks the file as too
    // large.
    if (bytes.size() > maxBytes)
        return false;
    Assign(std::move(bytes));
    return true;
}

void MemoryStream::SaveToFile(const QString& path) const
{
    WriteFileAtomically(path, m_data);
}
