// What the main window shows once a command is over, whatever the command
// did on the way: the keep counts in status panel 0, and the position map
// drawing the data set as it is now.
#include "mainwindow/forms/TMainFrm.h"

#include "mainwindow/KeepFlags.h"
#include "mainwindow/MainSession.h"
#include "platform/forms/Chart.h"
#include "positioning/GpsImport.h"
#include "positioning/PositionMap.h"
#include "positioning/forms/TTrueGpsPosFrm.h"
#include "positioning/forms/TViewLatLongFrm.h"
#include "processing/ProcessingCommands.h"
#include "processing/forms/TRejectNodeFrm.h"
#include "tests/mainwindow/forms/MainFrmSetup.h"
#include "tests/support/GpxTrackFile.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"
#include "tests/support/TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The converter as the window sees it: it writes a survey beside its input,
// under the input's name with the extension ".bin".
class WritingConverter : public ProcessLauncher {
public:
    bool Start(const QString&, const QStringList&) override { return true; }
    std::optional<int> Run(const QString&, const QStringList& arguments, const std::function<void()>&) override
    {
        QString written = arguments.value(0);
        written = written.left(written.lastIndexOf(QLatin1Char('.'))) + QStringLiteral(".bin");
        SurveyBuilder().Electrodes(6, 2.0f, 2000.0f).Levels(2).Build()->SaveToFile(written);
        return 0;
    }
    bool OpenDocument(const QString&) override { return true; }
};

class MainFrmAfterCommand : public ::testing::Test {
protected:
    MainFrmAfterCommand() : m_map(CreateViewLatLongFrm(&ui))
    {
        form = std::make_unique<TMainFrm>(TestMainFrmSetup(m_dir, ui, &m_converter));
        form->resize(1000, 600);
        form->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        Reopen();
    }

    // A line of 10 electrodes 5 m apart from firstX, three levels, each row
    // with a GPS position of its own along a track to the north-east.
    QString Survey(const QString& name, float firstX = 0.0f)
    {
        const QString path = m_dir.filePath(name);
        SurveyBuilder()
            .Electrodes(10, 5.0f, firstX)
            .Levels(3)
            .Each([](int row, TQuintMesure& r) {
                r.Latitude = 4500.0f + 0.02f * float(row);
                r.Longitude = 500.0f + 0.01f * float(row);
            })
            .Build()
            ->SaveToFile(path);
        return path;
    }

    // The line opened afresh, saved, its first row not kept.
    void Reopen()
    {
        form->SetSaved(true);
        form->LoadFile(Survey(QStringLiteral("line.bin")), true);
        form->KeepMarkClick(0);
        form->SetSaved(true);
    }

    void Trigger(const char* command) { form->Command(QString::fromLatin1(command))->trigger(); }

    QString Counts() const
    {
        int kept = 0;
        for (const TRowKeepEntry& entry : form->FRowKeep)
            kept += entry.Kept ? 1 : 0;
        return KeepStatusText(kept, int(form->FRowKeep.size()));
    }

    QTemporaryDir m_dir;
    ScriptedInteraction ui;
    WritingConverter m_converter;
    std::unique_ptr<QWidget> m_map;
    std::unique_ptr<TMainFrm> form;
};

TEST_F(MainFrmAfterCommand, StatusPanelZeroHoldsTheCountsAfterEveryCommand)
{
    const QString damaged = WriteTestFile(m_dir, QStringLiteral("damaged.gpx"),
                                          "<?xml version=\"1.0\"?>\n<gpx>\n<wpt lat=\"45.1\" lon");
    const QString noPoint =
        WriteTestFile(m_dir, QStringLiteral("zero.gpx"), "<gpx><wpt lat=\"0\" lon=\"0\"></wpt></gpx>");
    const QString large = m_dir.filePath(QStringLiteral("large.gpx"));
    WriteGpxTrack(large, 2'000'000);
    QFile blocker(m_dir.filePath(QStringLiteral("folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString unwritable = blocker.fileName() + QStringLiteral("/line1");
    QTimer cancelRead;
    QObject::connect(&cancelRead, &QTimer::timeout, [&] {
        if (form->DownloadGB->isVisible() && form->StopDownload->isVisible()) {
            cancelRead.stop();
            form->StopDownload->click();
        }
    });
    QString whileReportShown;

    const struct {
        const char* name;
        const char* command;
        std::function<void()> answers;
    } cases[] = {
        {"Aarhus Workbench..., saved", "AarhusWorkbench1",
         [&] { ui.ExpectSave(m_dir.filePath(QStringLiteral("aarhus"))); }},
        {"Aarhus Workbench..., cancelled", "AarhusWorkbench1", [&] { ui.ExpectSave(std::nullopt); }},
        {"Surfer..., saved", "Surfer1", [&] { ui.ExpectSave(m_dir.filePath(QStringLiteral("surfer"))); }},
        {"Track (gpx)..., saved", "Trackgpx1", [&] { ui.ExpectSave(m_dir.filePath(QStringLiteral("track"))); }},
        {"Surfer..., the file cannot be written", "Surfer1",
         [&] {
             ui.ExpectSave(unwritable);
             ui.Expect(unwritable);
         }},
        {"Formated, once the report is closed", "Formatedtype1",
         [&] {
             form->OnReportShown = [&](QDialog*) {
                 WhenModalShown([&](QWidget* report) {
                     whileReportShown = form->StatusText(0);
                     report->close();
                 });
             };
         }},
        {"Import GPS, the read cancelled", "ImportGPS1",
         [&] {
             ui.ExpectOpen(QStringList{large});
             cancelRead.start(0);
         }},
        {"Import GPS, the file refused as damaged", "ImportGPS1",
         [&] {
             ui.ExpectOpen(QStringList{damaged});
             ui.Expect(QStringLiteral("the GPS file is damaged"));
         }},
        {"Import GPS, no usable point", "ImportGPS1",
         [&] {
             ui.ExpectOpen(QStringList{noPoint});
             ui.Expect(GpsImportText::NoValidValue);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        form->RefreshDisplay(false);
        c.answers();
        Trigger(c.command);
        form->OnReportShown = nullptr;
        EXPECT_TRUE(ui.AllAnswered());
        EXPECT_EQ(form->StatusText(0), Counts());
        EXPECT_EQ(Counts(), KeepStatusText(int(form->FRowKeep.size()) - 1, int(form->FRowKeep.size())));
    }
    EXPECT_FALSE(cancelRead.isActive()) << "the read was cancelled";
    EXPECT_EQ(whileReportShown, Counts()) << "the report's busy panel gives the counts back";
}

}  // namespace
