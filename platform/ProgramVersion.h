#pragma once

#include <QString>
#include <QStringList>
#include <compare>

// A program version as the About box shows it and the update check compares it.
struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int release = 0;
    auto operator<=>(const ProgramVersion&) const = default;
};

// "V04.02.08" for 4.2.8: each part as at least two decimal digits.
QString VersionText(const ProgramVersion& version);

// What the program's version block holds: the version and the release's texts.
struct VersionBlock {
    ProgramVersion version;
    QString productName;
    QString copyright;
    // Line feeds separate its lines.
    QString comments;
};

// This build's version block.
VersionBlock ProgramVersionBlock();

// The lines of the comments as the About box lists them, one per line feed.
QStringList CommentLines(const QString& comments);

// The Windows name for the version numbers the system reports; versions the
// table does not name read "Windows".
QString WindowsVersionText(int major, int minor);

// The operating system as the About box names it: the Windows table on
// Windows, the system's own name elsewhere.
QString OperatingSystemText();
