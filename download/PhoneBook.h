#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The characters a modem dials: digits, pauses (",") and waits for the dial tone ("W", "w").
inline const QString kDialCharacters = QStringLiteral("1234567890,Ww");

// The dial number in an entry of the phone book: the longest run of dial
// characters that ends at the text's last digit; empty without a digit.
QString DialNumberOf(const QString& text);

// The phone book's file "PhoneNum.Dial": one entry a line, CR LF, 8-bit text.
// It lives in the user's data folder; an older copy beside the program
// (in the folder above it) is read until the user's own copy exists.
class PhoneBookFile {
public:
    static inline const QString kFileName = QStringLiteral("PhoneNum.Dial");

    PhoneBookFile(QString path, QString oldPath) : m_path(std::move(path)), m_oldPath(std::move(oldPath)) {}
    // The file in the user's data folder, and the old one above programFolder.
    static PhoneBookFile ForProgram(const QString& programFolder);

    // The entries; none when neither file can be read.
    QStringList Load() const;
    // The entries of the file's bytes.
    static QStringList Entries(const QByteArray& bytes);
    // Writes the entries whole (creating the folder); raises FileError.
    void Save(const QStringList& entries) const;
    QString Path() const { return m_path; }
    QString OldPath() const { return m_oldPath; }

private:
    QString m_path;
    QString m_oldPath;
};
