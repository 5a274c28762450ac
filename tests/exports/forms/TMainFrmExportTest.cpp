#include "mainwindow/forms/TMainFrm.h"

#include "exports/ExportFrame.h"
#include "platform/Cp1252.h"
#include "tests/mainwindow/forms/MainFrmSetup.h"
#include "tests/support/RecordingProcessLauncher.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class MainFrmExport : public ::testing::Test {
protected:
    // A window with a generated file open and work not saved since: the
    // autosave copy is there.
    std::unique_ptr<TMainFrm> WithUnsavedData()
    {
        const QString file = dir.filePath(QStringLiteral("line.bin"));
        SurveyBuilder().Electrodes(8, 5.0f).Levels(2).Build()->SaveToFile(file);
        auto form = std::make_unique<TMainFrm>(TestMainFrmSetup(dir, ui));
        form->LoadFile(file, true);
        form->SetSaved(false);
        QDir().mkpath(QFileInfo(form->Session().Autosave().Path()).path());
        QFile copy(form->Session().Autosave().Path());
        EXPECT_TRUE(copy.open(QIODevice::WriteOnly));
        copy.write("copy");
        return form;
    }

    QTemporaryDir dir;
    ScriptedInteraction ui;
};

}  // namespace

TEST_F(MainFrmExport, SurferIsBoundAndLeavesUnsavedWorkUnsaved)
{
    auto form = WithUnsavedData();
    QAction* surfer = form->Command(QStringLiteral("Surfer1"));
    ASSERT_NE(surfer, nullptr);
    EXPECT_TRUE(surfer->isEnabled());
    // The rows whose writers are still to come stay greyed.
    for (const char* name : {"Res2dinv1", "DCINV2D1"})
        EXPECT_FALSE(form->Command(QString::fromLatin1(name))->isEnabled()) << name;

    const QString target = dir.filePath(QStringLiteral("line1"));
    ui.ExpectSave(target);
    surfer->trigger();

    QFile written(target + QStringLiteral(".dat"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readLine().startsWith("\"X-location\""));
    EXPECT_EQ(form->FData->FTextStream.Bytes().count('\n'), int(form->FRowKeep.size()) + 1);
    EXPECT_FALSE(form->IsSaved());
    EXPECT_TRUE(QFileInfo::exists(form->Session().Autosave().Path()));
    EXPECT_EQ(form->StatusText(0), QString());
    EXPECT_TRUE(ui.AllAnswered());
}

TEST_F(MainFrmExport, TrackCommandsGoogleEarthViewsAndGpsGeometryAreBound)
{
    auto form = WithUnsavedData();
    for (const char* name : {"TrackPcx51", "Trackgpx1", "Trackkml1", "ViewWaipointonGoogleEarth1", "trueGPSpositions1",
                             "LatLongtoDisatnce1", "Recalage1"})
        EXPECT_TRUE(form->Command(QString::fromLatin1(name))->isEnabled()) << name;

    const QString target = dir.filePath(QStringLiteral("track.gpx"));
    ui.ExpectSave(target);
    form->Command(QStringLiteral("Trackgpx1"))->trigger();
    QFile written(target);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_TRUE(written.readAll().endsWith("</gpx>\r\n"));
    EXPECT_FALSE(form->IsSaved());
    EXPECT_TRUE(ui.AllAnswered());
}

TEST_F(MainFrmExport, TheTrackViewOpensTheKmlBesideTheDataFileThroughTheLauncher)
{
    RecordingProcessLauncher launcher;
    const QString file = dir.filePath(QStringLiteral("line.bin"));
    SurveyBuilder()
        .Electrodes(8, 5.0f)
        .Levels(2)
        .Each([](int row, TQuintMesure& record) {
            record.Latitude = 4851.0f + float(row);
            record.Longitude = 221.0f;
        })
        .Build()
        ->SaveToFile(file);
    TMainFrm form(TestMainFrmSetup(dir, ui, &launcher));
    form.LoadFile(file, true);
    form.SetSaved(true);
    form.Command(QStringLiteral("ViewonGOOGLEEarth1"))->trigger();
    const QString kml = dir.filePath(QStringLiteral("line.kml"));
    EXPECT_TRUE(QFileInfo::exists(kml));
    ASSERT_EQ(launcher.Calls().size(), 1u);
    EXPECT_EQ(launcher.Calls()[0].program, kml);
    EXPECT_TRUE(form.IsSaved());
}

TEST_F(MainFrmExport, TheSpreadsheetWritesTheGridsColumnsWithTheChosenSeparator)
{
    auto form = WithUnsavedData();
    form->Command(QStringLiteral("PointVirgule1"))->trigger();
    const QString target = dir.filePath(QStringLiteral("line1"));
    ui.ExpectSave(target);
    form->Command(QStringLiteral("Spreadsheet"))->trigger();

    QFile written(target + QStringLiteral(".csv"));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const TColumnModel shown = ColumnCaptions().Model(form->FColumnVisible, form->FColumnHeaderIndex);
    ASSERT_FALSE(shown.columns.empty());
    EXPECT_EQ(written.readLine(), Cp1252::Encode(QLatin1Char(';') + shown.captions.join(QLatin1Char(';'))) + "\r\n");
    EXPECT_EQ(written.readAll().count('\n'), qsizetype(form->FRowKeep.size()));
    EXPECT_FALSE(form->IsSaved());
    EXPECT_TRUE(ui.AllAnswered());
}

TEST_F(MainFrmExport, AFailedWriteIsShownAndLeavesTheWindowIdle)
{
    auto form = WithUnsavedData();
    QFile blocker(dir.filePath(QStringLiteral("folder")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString target = blocker.fileName() + QStringLiteral("/line1");
    ui.ExpectSave(target);
    ui.Expect(target + QStringLiteral(".dat"));
    form->Command(QStringLiteral("Surfer1"))->trigger();

    EXPECT_TRUE(ui.AllAnswered());
    EXPECT_EQ(form->StatusText(0), QString());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(form->IsSaved());
    EXPECT_TRUE(form->CommandEnabled(QStringLiteral("Surfer1")));
}
