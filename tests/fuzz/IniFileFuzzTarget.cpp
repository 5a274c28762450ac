/*
 * Parses the input bytes as a settings file without copying them. For each of three section names
 * the file holds, it queries three key names through the existence check and the string, integer
 * and float reads. Every result is discarded, so only a crash or sanitizer report counts.
 */
#include "tests/fuzz/IniFileFuzzTarget.h"

#include "platform/IniFile.h"

#include <QByteArray>
#include <QString>

int FuzzIniFile(const uint8_t* data, std::size_t size)
{
    const IniFile ini = IniFile::FromBytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    static const QString sections[] = {QStringLiteral("Filter"), QStringLiteral("Median"), QStringLiteral("S")};
    static const QString keys[] = {QStringLiteral("VMin"), QStringLiteral("Execute"), QStringLiteral("K")};
    for (const QString& section : sections) {
        // Sections the parser did not find are skipped, so the key reads run only on sections it
        // found.
        if (!ini.SectionExists(section))
            continue;
        for (const QString& key : keys) {
            (void)ini.ValueExists(section, key);
            (void)ini.ReadString(section, key, QString());
            (void)ini.ReadInteger(section, key, 0);
            (void)ini.ReadFloat(section, key, 0.0);
        }
    }
    return 0;
}
