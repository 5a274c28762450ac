// The settings file as the main window reads it at start.
#include "tests/fuzz/FuzzTargets.h"

#include "mainwindow/ColumnCaptions.h"
#include "mainwindow/MainSettings.h"
#include "platform/WindowPlacement.h"
#include "platform/SettingsStore.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

// The settings reader reads only files. A file on disk rewritten thousands of
// times a second costs a disk write and a freeing of its blocks each time (a
// file truncated and closed is written out at once), so the file lives in the
// memory file system where the system has one.
QString InputFolderTemplate()
{
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    const QString folder = memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
    return folder + QStringLiteral("/vorlex-fuzz-settings-XXXXXX");
}

// The input as the settings file, written unbuffered as the bytes are all
// there. The settings reader keeps what it read of a file and reads it again
// only when its size or time (in milliseconds) changed, which two inputs could
// share: each input's file gets a time of its own.
QString InputFile(const uint8_t* data, std::size_t size)
{
    static QTemporaryDir dir(InputFolderTemplate());
    static const QDateTime start = QDateTime::currentDateTimeUtc();
    static qint64 inputs = 0;
    const QString name = dir.filePath(QStringLiteral("Kytral.ini"));
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size) ||
        !file.setFileTime(start.addMSecs(++inputs), QFileDevice::FileModificationTime))
        std::abort();
    return name;
}

// Reads the settings file as the main window does at start.
void ReadSettings(const QString& name)
{
    static const TColumnCaptionTables builtIn = TColumnCaptionTables::BuiltIn();
    SettingsStore store(name);
    TColumnCaptionTables tables = builtIn;
    TMainSettings settings = ReadMainSettings(store, tables, QStringLiteral("/opt/VorlexII"));
    ApplyMenuChoices(settings);
    const QRect design(0, 0, 800, 600);
    const QRect placed = FitWindowToScreens(settings.Placement(design), {QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1024)});
    // A window brought onto the screens has a size and is not wider than the widest of them.
    if (placed.width() > 1920 || placed.height() > 1040)
        std::abort();
    for (const QString& group : {SettingsGroup::Main, SettingsGroup::MeasurementCaptions})
        for (const QString& valueName : store.ValueNames(group))
            if (UnescapeSettingName(EscapeSettingName(valueName)) != valueName)
                std::abort();
}

}  // namespace

int FuzzSettings(const uint8_t* data, std::size_t size)
{
    ReadSettings(InputFile(data, size));
    return 0;
}
