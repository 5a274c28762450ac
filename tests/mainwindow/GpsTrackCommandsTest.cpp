/*
 * Tests the three GPS track export commands against an export test host loaded with one record
 * that has a latitude and longitude. A parameterised suite runs each command through the shared
 * save dialog. It checks the dialog's extension, type index, name and folder and the start of the
 * written file. Separate tests cover the names inside a Kml file, a cancelled dialog, a missing
 * data set and the match between handlers and the export table.
 */
#include "mainwindow/GpsTrackCommands.h"

#include "tests/exports/ExportTestHost.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One command under test: its handler, the extension and file type index the dialog must show, and
// the text the written file must start with.
struct TrackCommand {
    const char* what;
    TGpsTrackCommands::THandler command;
    const char* extension;
    int type;
    const char* firstBytes;
};

class TrackCommandWindow : public testing::Test {
protected:
    TrackCommandWindow()
    {
        auto data = std::make_unique<TKytral>();
        TQuintMesure* r = data->AppendRecord();
        r->Latitude = -3345.50f;
        r->Longitude = 15130.25f;
        host.Load(std::move(data));
    }

    QString Read(const QString& file) const
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    QTemporaryDir folder;
    ExportTestHost host;
    TGpsTrackCommands commands{host};
};

class GpsTrackCommands : public TrackCommandWindow, public testing::WithParamInterface<TrackCommand> {};

TEST_P(GpsTrackCommands, SaveThroughTheSharedDialogAndLeaveTheSavedMark)
{
    const TrackCommand& c = GetParam();
    const QString file = QDir(folder.path()).filePath(QStringLiteral("line 1.") + QString::fromLatin1(c.extension));
    // The dialog must offer this name without its extension, in the current folder rather than the
    // old one.
    host.saveDialog.fileName = QStringLiteral("/old/line 1.bin");
    host.saved = false;
    host.ui.ExpectSave(file);
    (commands.*c.command)();

    const FileDialog& shown = host.ui.FileDialogsShown().back();
    EXPECT_EQ(shown.defaultExtension, QString::fromLatin1(c.extension));
    EXPECT_EQ(shown.fileTypeIndex, c.type);
    EXPECT_EQ(shown.fileName, QStringLiteral("/old/line 1"));
    EXPECT_EQ(shown.folder, QDir::currentPath());
    EXPECT_TRUE(Read(file).startsWith(QString::fromLatin1(c.firstBytes)));
    // Exporting a track leaves the data set unsaved and sets no status text.
    EXPECT_FALSE(host.saved);
    EXPECT_EQ(host.status, QString());
}

const TrackCommand kCommands[] = {
    {"Pcx5", &TGpsTrackCommands::TrackPcx51Click, "trk", 12, "H  SOFTWARE NAME & VERSION\r\n"},
    {"Gpx", &TGpsTrackCommands::Trackgpx1Click, "gpx", 13, "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone"},
    {"Kml", &TGpsTrackCommands::Trackkml1Click, "Kml", 14, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"},
};

INSTANTIATE_TEST_SUITE_P(Tracks, GpsTrackCommands, testing::ValuesIn(kCommands),
                         [](const testing::TestParamInfo<TrackCommand>& info) { return std::string(info.param.what); });

TEST_F(TrackCommandWindow, KmlDocumentIsNamedByTheChosenFile)
{
    const QString file = QDir(folder.path()).filePath(QStringLiteral("R&D line.kml"));
    host.ui.ExpectSave(file);
    commands.Trackkml1Click();
    const QString text = Read(file);
    // The document name is the full chosen path with & escaped as &amp;; the inner name is the
    // file name alone.
    EXPECT_TRUE(text.contains(QStringLiteral("\t<name>") + QString(file).replace(QStringLiteral("&"), QStringLiteral("&amp;")) +
                              QStringLiteral("</name>")));
    EXPECT_TRUE(text.contains(QStringLiteral("\t\t<name>R&amp;D line.kml</name>")));
}

TEST_F(TrackCommandWindow, CancelWritesNothingAndNoDataAsksNothing)
{
    // A cancelled dialog writes nothing. With the data set removed, the Pcx5 command must not ask
    // anything, so the one scripted answer is the only one used.
    host.ui.ExpectSave(std::nullopt);
    commands.Trackkml1Click();
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    host.Load(nullptr);
    commands.TrackPcx51Click();
    EXPECT_TRUE(host.ui.AllAnswered());
}

TEST(GpsTrackCommandTable, NamesEveryTrackRowOfTheExportTable)
{
    // FindExportCommand must find each handler's name as a row of the export table.
    for (const auto& [name, command] : TGpsTrackCommands::Handlers())
        EXPECT_NE(FindExportCommand(name), nullptr) << name;
}

}  // namespace
