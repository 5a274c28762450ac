/*
 * Loads and saves the phone book, reading the user's copy when it exists and otherwise the older
 * copy. Saving always writes the user's copy.
 */
#include "download/PhoneBook.h"

#include "platform/AppError.h"
#include "platform/AtomicFile.h"
#include "platform/Cp1252.h"
#include "platform/PrivateFolder.h"
#include "platform/StringList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A phone book is a few lines; a larger file is not one.
constexpr qint64 kMaxFileSize = 1 << 20;

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

}  // namespace

QString DialNumberOf(const QString& text)
{
    // Example: "Office 01,23W45 (home)" trims back to the final '5', then walks left over dial
    // characters to the space, giving "01,23W45".
    qsizetype end = text.size();
    while (end > 0 && !IsDigit(text[end - 1]))
        --end;
    if (end == 0)
        return {};
    qsizetype start = end - 1;
    while (start > 0 && kDialCharacters.contains(text[start - 1]))
        --start;
    return text.mid(start, end - start);
}

PhoneBookFile PhoneBookFile::ForProgram(const QString& programFolder)
{
    return PhoneBookFile(QDir(UserDataFolder(kProgramDataFolderName)).filePath(kFileName),
                         QDir(programFolder).filePath(QStringLiteral("../") + kFileName));
}

QStringList PhoneBookFile::Load() const
{
    // A user copy that exists but cannot be opened, or that exceeds the size limit, gives no
    // entries; the older copy is not tried instead.
    QFile file(QFileInfo::exists(m_path) ? m_path : m_oldPath);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileSize)
        return {};
    return Entries(file.readAll());
}

QStringList PhoneBookFile::Entries(const QByteArray& bytes)
{
    QStringList entries;
    StringList::AppendCp1252Lines(entries, bytes);
    return entries;
}

void PhoneBookFile::Save(const QStringList& entries) const
{
    QByteArray bytes;
    // Every entry, the last one too, ends with CR LF after its 8-bit encoding.
    for (const QString& entry : entries)
        bytes += Cp1252::Encode(entry) + "\r\n";
    const QString folder = QFileInfo(m_path).absolutePath();
    // A folder that cannot be created raises FileError before anything is written.
    if (!QDir().mkpath(folder))
        throw FileError(QStringLiteral("Cannot create the folder ") + folder);
    WriteFileAtomically(m_path, bytes);
}
