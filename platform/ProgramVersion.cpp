/*
 * Formats the build's version and names the running system for the About box. ProgramVersionBlock
 * gathers the build constants into one VersionBlock, and OperatingSystemText uses the Windows
 * table only when the system reports Windows.
 */
#include "platform/ProgramVersion.h"

#include "platform/BuildInfo.h"

#include <QOperatingSystemVersion>
#include <QSysInfo>

QString VersionText(const ProgramVersion& version)
{
    // Width 2 with '0' fill only pads: 4 becomes "04", while 123 keeps all three digits.
    return QStringLiteral("V%1.%2.%3")
        .arg(version.major, 2, 10, QLatin1Char('0'))
        .arg(version.minor, 2, 10, QLatin1Char('0'))
        .arg(version.release, 2, 10, QLatin1Char('0'));
}

VersionBlock ProgramVersionBlock()
{
    return {{BuildInfo::kVersionMajor, BuildInfo::kVersionMinor, BuildInfo::kVersionRelease},
            QString::fromUtf8(BuildInfo::kProductName),
            QString::fromUtf8(BuildInfo::kCopyright),
            QString::fromUtf8(BuildInfo::kComments)};
}

QStringList CommentLines(const QString& comments)
{
    return comments.isEmpty() ? QStringList() : comments.split(QLatin1Char('\n'));
}

QString WindowsVersionText(int major, int minor)
{
    // Each test assumes the earlier ones failed, so major 6 with minor 2 or more, and any major
    // above 6, fall through to the plain name.
    if (major <= 4)
        return QStringLiteral("Windows 98");
    if (major == 5)
        return QStringLiteral("Windows XP / Windows 2000");
    if (major == 6 && minor == 0)
        return QStringLiteral("Windows Vista");
    if (major == 6 && minor == 1)
        return QStringLiteral("Windows Seven");
    return QStringLiteral("Windows");
}

QString OperatingSystemText()
{
    const QOperatingSystemVersion os = QOperatingSystemVersion::current();
    if (os.type() == QOperatingSystemVersion::Windows)
        return WindowsVersionText(os.majorVersion(), os.minorVersion());
    return QSysInfo::prettyProductName();
}
