/*
 * Tests that TMainFrm, started with the path of a raw Quint transfer file as its command-line
 * argument, opens that file as a TKytralZorvan data set. The fixture registers the instrument
 * families' raw readers and data-set classes, then writes encoded bytes into a temporary folder.
 * The test then checks the record count, the row keep list, the status bar and a picture kept for
 * review.
 */
#include "common/DataFileKinds.h"
#include "download/InstrumentFamilies.h"
#include "download/TKytralZorvan.h"
#include "mainwindow/forms/TMainFrm.h"

#include "tests/mainwindow/forms/MainFrmSetup.h"
#include "tests/support/QuintEncoder.h"
#include "tests/support/RenderReview.h"
#include "tests/support/ScriptedInteraction.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ZorvanMainFrm : public ::testing::Test {
protected:
    // Runs before every test so the main window can recognise the raw file format.
    ZorvanMainFrm() { RegisterInstrumentFamilies(RawFileReaders(), DataSetClasses()); }

    QString WriteFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir m_dir;
    ScriptedInteraction ui;
};

}  // namespace

// The program's own registration: a raw transfer file named on the command
// line opens in the window at start.
TEST_F(ZorvanMainFrm, RawTransferFileFromTheCommandLine)
{
    const QString file =
        WriteFile(QStringLiteral("survey.qnt"), QuintEncoder::QntFile(QuintEncoder::Samples(5)));
    TMainFrmSetup setup = TestMainFrmSetup(m_dir, ui);
    setup.arguments = {file};
    TMainFrm form(setup);
    form.resize(1200, 500);
    form.show();
    // The show handler is called by hand, and the command-line file loads there.
    form.FormShow();

    ASSERT_NE(dynamic_cast<TKytralZorvan*>(form.FData.get()), nullptr);
    EXPECT_EQ(form.FData->RecordCount(), 5);
    EXPECT_EQ(form.FRowKeep.size(), 5u);
    // Status panel 1 shows the path of the opened file.
    EXPECT_EQ(form.StatusText(1), file);
    KeepForReview(form.grab().toImage(), QStringLiteral("quint-raw-file"));
    EXPECT_TRUE(ui.AllAnswered());
}
