/*
 * Builds a temporary sequence folder and a ".k3m" transfer file with the test encoder, starts the
 * main form with that file as its argument, and checks the loaded data set, row state and scripted
 * prompts.
 */
#include "common/DataFileKinds.h"
#include "download/InstrumentFamilies.h"
#include "download/TKytralK4SequoraII.h"
#include "mainwindow/forms/TMainFrm.h"

#include "tests/mainwindow/forms/MainFrmSetup.h"
#include "tests/support/RenderReview.h"
#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SequoraEncoder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

namespace enc = SequoraEncoder;

// ASSERT_TRUE needs a void function, so a failed open ends only this helper; the caller's test
// goes on.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

}  // namespace

// The program's own registration with the window's sequence folder: a ".k3m"
// named on the command line opens at start, placed by its sequence file.
TEST(K4SequoraMainFrm, TransferFileFromTheCommandLine)
{
    RegisterInstrumentFamilies(RawFileReaders(), DataSetClasses());
    QTemporaryDir dir;
    ScriptedInteraction ui;
    const SequoraDataFile dataFile = enc::SampleFile(8);
    QDir(dir.path()).mkpath(QStringLiteral("SequoraII/Kytral"));
    // The sequence file goes under "SequoraII/Kytral", named from the data file, to match the
    // folder given to the form below.
    Write(dir.filePath(QStringLiteral("SequoraII/Kytral/") + QString::fromLatin1(enc::SqxName(dataFile))),
          enc::Sqx(enc::SequenceFor(dataFile)));
    const QString file = dir.filePath(QStringLiteral("survey.k3m"));
    Write(file, enc::K3m({dataFile}));
    // AllAnswered at the end checks that this scripted save answer was used.
    ui.ExpectSave(std::nullopt);

    TMainFrmSetup setup = TestMainFrmSetup(dir, ui);
    setup.arguments = {file};
    TMainFrm form(setup);
    // Set before FormShow, so the opening step can find the sequence file.
    form.FSequoraIIFolder = dir.filePath(QStringLiteral("SequoraII"));
    form.resize(1200, 500);
    form.show();
    form.FormShow();

    ASSERT_NE(dynamic_cast<TKytralK4SequoraII*>(form.FData.get()), nullptr);
    EXPECT_EQ(form.FData->RecordCount(), 8);
    EXPECT_EQ(form.FRowKeep.size(), 8u);
    // Record 7 is the last of the 8 sample records.
    EXPECT_EQ(form.FData->Record(7)->ElArray, 7);
    KeepForReview(form.grab().toImage(), QStringLiteral("k3m-raw-file"));
    EXPECT_TRUE(ui.AllAnswered());
}
