#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// A hand-written settings file read the way the Windows profile functions read
// it: section and key names compare case-insensitively, only the first section
// of a name is searched and in it the first key wins, ';' starts a comment line
// (and only at the start of a line), backslashes are literal. The file is read
// whole when the object is made: a later edit counts for the next object.
class IniFile {
public:
    // A missing, unreadable or oversized file reads as empty. A name that
    // differs from the file's only in case finds it (files copied from Windows).
    explicit IniFile(const QString& fileName);
    // The text of a file, as it would be read from disk.
    static IniFile FromBytes(const QByteArray& bytes);

    // Files above this size read as empty.
    static constexpr qint64 kMaxSize = 4 * 1024 * 1024;

    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;
    // The value of a present key, even when it is empty; otherwise the default.
    QString ReadString(const QString& section, const QString& key, const QString& defaultValue) const;
    // Decimal with an optional sign, "0x" or "$" and hexadecimal digits, within
    // 32 bits; the default for anything else.
    int ReadInteger(const QString& section, const QString& key, int defaultValue) const;
    // The regional decimal separator or a point; the default for anything that
    // is not a finite number in double range.
    double ReadFloat(const QString& section, const QString& key, double defaultValue) const;

private:
    IniFile() = default;
    void Parse(const QByteArray& bytes);
    const QString* Find(const QString& section, const QString& key) const;

    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString name;
        std::vector<Entry> entries;
    };
    std::vector<Section> m_sections;
};
