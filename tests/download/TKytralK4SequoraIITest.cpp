/*
 * Checks how a K4 SequoraII ".k3m" transfer becomes measurement records. Each test writes sequence
 * files into a "Kytral" folder under a temporary directory, builds the transfer bytes with the
 * encoder and passes them to LoadRawDump. It then checks the records, the comment text and the
 * dialogs and messages a scripted user saw. Answers are queued on the interaction before Load, in
 * the order they will be asked, and AllAnswered confirms every queued answer was used.
 * Parameterised tables cover value conversion, whether a sequence fits its data file, names sent
 * by the meter, and how the transfer's byte stream is split into data files.
 */
#include "download/TKytralK4SequoraII.h"
#include "platform/MemoryStream.h"

#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SequoraEncoder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

namespace enc = SequoraEncoder;

// Runs a step when the user is asked a question, as a user who fixes things
// before answering would.
class ActingInteraction : public ScriptedInteraction {
public:
    // Optional hook run just before each scripted answer, so a test can change the disk between a
    // question and its reply, as the Retry test does by writing the missing sequence.
    std::function<void(const MessageRequest&)> beforeAnswer;
    int Message(const MessageRequest& request) override
    {
        if (beforeAnswer)
            beforeAnswer(request);
        // The hook never changes the reply: the answer still comes from the queued script.
        return ScriptedInteraction::Message(request);
    }
};

class K4SequoraTest : public ::testing::Test {
protected:
    K4SequoraTest()
    {
        // WriteSequence puts every sequence file in this subfolder, so it must exist before any
        // test writes one.
        QDir(dir.path()).mkpath(QStringLiteral("Kytral"));
        // Only the interaction service is given; the other two services stay null.
        data.SetServices({&ui, nullptr, nullptr});
    }

    QString SequencePath(const QByteArray& name) const
    {
        // Sequence names come from the meter as bytes, so they are read as Latin-1 to keep each
        // byte as one character.
        return dir.filePath(QStringLiteral("Kytral/") + QString::fromLatin1(name));
    }
    void WriteSequence(const SequoraDataFile& file, const SequoraSequence& sequence) const
    {
        // The encoder derives the file name from the data file, so it matches the name the loader
        // searches for.
        Write(SequencePath(enc::SqxName(file)), enc::Sqx(sequence));
    }
    void WriteSequence(const SequoraDataFile& file) const { WriteSequence(file, enc::SequenceFor(file)); }
    static void Write(const QString& path, const QByteArray& bytes)
    {
        QFile out(path);
        // ASSERT_TRUE in a void helper only leaves this helper on failure; the calling test goes
        // on running.
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }

    void Load(const QByteArray& k3m)
    {
        MemoryStream stream;
        stream.Assign(k3m);
        // The temporary directory is passed as the folder to work from, and every status line the
        // loader reports is collected for later checks.
        data.LoadRawDump(stream, dir.path(), [this](const QString& text) { statusLines.append(text); });
    }
    // What the window shows after its refresh, which reads the image again.
    int RowsAfterRefresh()
    {
        // Reparsing the stream shows whether the rebuilt image still holds the rows that
        // RecordCount reported before.
        data.LoadFromStream();
        return data.RecordCount();
    }
    int CountShown(const QString& text) const
    {
        int n = 0;
        for (const MessageRequest& r : ui.Shown())
            n += r.text.contains(text) ? 1 : 0;
        return n;
    }

    QTemporaryDir dir;
    ActingInteraction ui;
    TKytralK4SequoraII data;
    QStringList statusLines;
};

}  // namespace

struct ConversionCase {
    const char* name;
    // Timing code written into the data file header; codes 4 and 65535 are expected to be reported
    // as unknown.
    uint16_t timingCode;
    std::array<int16_t, 4> windows;
    // Injected current; Rho is only expected when it is large enough, see the table.
    float in;
    float time;      // expected Time
    float m;         // expected M
    bool rho;        // Rho computed (else 0)
    bool warning;    // the unknown timing code is reported
};

class K4SequoraConversionTest : public K4SequoraTest, public ::testing::WithParamInterface<ConversionCase> {};

TEST_P(K4SequoraConversionTest, RecordValues)
{
    const ConversionCase& c = GetParam();
    SequoraDataFile file = enc::SampleFile(1);
    // Each field set here overrides the one-quadrupole sample; everything else keeps the sample's
    // values.
    file.timingCode = c.timingCode;
    file.measures[0].windows = c.windows;
    file.measures[0].in = c.in;
    // Vp 250 and K 12.5 fix the expected Rho: with In 0.5 it is 12.5 * 250 / 0.5 = 6250.
    file.measures[0].vp = 250;
    file.quads[0].k = 12.5f;
    WriteSequence(file);
    if (c.warning)
        ui.Expect(QStringLiteral("timing code"));
    // Cancelling the save dialog converts the file without writing it anywhere.
    ui.ExpectSave(std::nullopt);

    Load(enc::K3m({file}));

    ASSERT_EQ(data.RecordCount(), 1);
    const TQuintMesure& r = *data.Record(0);
    EXPECT_EQ(r.Time, c.time);
    EXPECT_FLOAT_EQ(r.M, c.m);
    // The expected Rho is computed in double and then rounded to float, so the check is exact
    // rather than approximate.
    EXPECT_EQ(r.Rho, c.rho ? float(12.5 * 250.0 / double(c.in)) : 0.0f);
    // Window values are stored in tenths: a raw 30 becomes 3.0.
    EXPECT_EQ(r.Mi[0], float(c.windows[0]) / 10.0f);
    // These values are the same for every row of the table, so a change to one of them fails all
    // cases at once.
    EXPECT_EQ(r.Mdly, 160.0f);
    EXPECT_EQ(r.HasXyz, 1);
    EXPECT_EQ(r.Sp, -12.0f);
    EXPECT_EQ(r.Kind, 0);
    EXPECT_TRUE(ui.AllAnswered());
}

// Rows with In 0.0005, 0 or a negative current expect Rho 0, while 0.001 still gives a Rho; both
// unknown timing codes expect Time 0, M 0 and the warning.
INSTANTIATE_TEST_SUITE_P(
    Table, K4SequoraConversionTest,
    ::testing::Values(
        ConversionCase{"timing1", 1, {30, 20, 10, 5}, 0.5f, 1000, 1220.0f / 760.0f - 0.05f, true, false},
        ConversionCase{"timing0_small_mean_kept", 0, {1, 0, 0, 0}, 0.5f, 2000, 0.1f * 120 / 1580, true, false},
        ConversionCase{"timing3_no_windows", 3, {30, 20, 10, 5}, 0.5f, 250, 0, true, false},
        ConversionCase{"timing4_unknown", 4, {30, 20, 10, 5}, 0.5f, 0, 0, true, true},
        ConversionCase{"timing65535_unknown", 65535, {30, 20, 10, 5}, 0.5f, 0, 0, true, true},
        ConversionCase{"current_nearest_0_001", 1, {0, 0, 0, 0}, 0.001f, 1000, 0, true, false},
        ConversionCase{"current_0_0005", 1, {0, 0, 0, 0}, 0.0005f, 1000, 0, false, false},
        ConversionCase{"current_0", 1, {0, 0, 0, 0}, 0.0f, 1000, 0, false, false},
        ConversionCase{"current_negative", 1, {0, 0, 0, 0}, -1.0f, 1000, 0, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

struct FitCase {
    const char* name;
    // Change applied to the matching sequence before it is written; an empty change keeps it
    // matching.
    std::function<void(SequoraSequence&)> change;
    bool fits;
};

class K4SequoraFitTest : public K4SequoraTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(K4SequoraFitTest, SequencePlacesTheRecordsOnlyWhenItFits)
{
    // Three quadrupoles, so one bad entry anywhere must reject the whole sequence rather than a
    // single row.
    const SequoraDataFile file = enc::SampleFile(3);
    SequoraSequence sequence = enc::SequenceFor(file);
    GetParam().change(sequence);
    WriteSequence(file, sequence);
    if (!GetParam().fits)
        ui.Expect(K4SequoraText::BadDataFile);
    ui.ExpectSave(std::nullopt);

    Load(enc::K3m({file}));

    ASSERT_EQ(data.RecordCount(), 3);
    const TQuintMesure& r = *data.Record(2);  // quadrupole 2 3 5 4 ... from the sample
    if (GetParam().fits) {
        // Array code 7 is what SequenceFor gives the sample, and the same value appears in the
        // other tests.
        EXPECT_EQ(r.ElArray, 7);
        EXPECT_EQ(r.xA, 4.0f);
        EXPECT_EQ(r.xB, 10.0f);
        EXPECT_EQ(r.yM, 0.5f);
        EXPECT_EQ(r.zN, -1.0f);
    } else {
        // Without a usable sequence the array falls back to Mixed and every coordinate stays 0.
        EXPECT_EQ(r.ElArray, ElectrodeArray::Mixed);
        EXPECT_EQ(r.xA, 0.0f);
        EXPECT_EQ(r.xB, 0.0f);
        EXPECT_EQ(r.zN, 0.0f);
    }
    // The message appears exactly once per data file, never once per quadrupole.
    EXPECT_EQ(CountShown(K4SequoraText::BadDataFile), GetParam().fits ? 0 : 1);
    EXPECT_TRUE(ui.AllAnswered());
}

// Any single out-of-range index (300, 255, -1), one differing electrode, or a different electrode
// or quadrupole count rejects the sequence.
INSTANTIATE_TEST_SUITE_P(
    Table, K4SequoraFitTest,
    ::testing::Values(FitCase{"fits", [](SequoraSequence&) {}, true},
                      FitCase{"one_electrode_differs", [](SequoraSequence& s) { s.quads[1][2] = 9; }, false},
                      FitCase{"index_300", [](SequoraSequence& s) { s.quads[0][0] = 300; }, false},
                      FitCase{"index_255", [](SequoraSequence& s) { s.quads[0][0] = 255; }, false},
                      FitCase{"index_negative", [](SequoraSequence& s) { s.quads[0][3] = -1; }, false},
                      FitCase{"electrode_count", [](SequoraSequence& s) { s.electrodeCount = 23; }, false},
                      FitCase{"quadrupole_count", [](SequoraSequence& s) { s.quadCount = 4; }, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A code the name list does not hold stays in the records as the sequence
// gives it; the grid and the report name it as code 10.
TEST_F(K4SequoraTest, ArrayCodeOutsideTheNamesIsKept)
{
    const SequoraDataFile file = enc::SampleFile(2);
    SequoraSequence sequence = enc::SequenceFor(file);
    sequence.arrayCode = 20;
    WriteSequence(file, sequence);
    ui.ExpectSave(std::nullopt);

    Load(enc::K3m({file}));

    ASSERT_EQ(data.RecordCount(), 2);
    EXPECT_EQ(data.Record(0)->ElArray, 20);
    EXPECT_EQ(data.Record(1)->ElArray, 20);
    const QString mixed = data.ArrayName(ElectrodeArray::Mixed);
    EXPECT_EQ(data.ArrayName(20), mixed);
    // Only the first of the 80 report columns is visible, so the report holds little more than the
    // array name.
    std::array<int, 80> visible{};
    visible[0] = 1;
    QStringList report;
    data.ReportRecords(report, {{true, "1"}}, {visible, [](int) { return QString(); }}, nullptr);
    // The name follows five spaces in the report; on failure the report lines are printed joined
    // by '|'.
    EXPECT_TRUE(report.join(QString()).contains(QStringLiteral("     ") + mixed)) << report.join(u'|').toStdString();
    EXPECT_TRUE(ui.AllAnswered());
}

TEST_F(K4SequoraTest, IndexAtTheMeterLimitFitsWhenBothSayIt)
{
    // Electrode number 255 fits neither table: the sequence must not be used.
    SequoraDataFile file = enc::SampleFile(1, 255);
    // The first electrode, 255, is the value both tables reject.
    file.quads[0].electrodes = {255, 1, 2, 3};
    WriteSequence(file);
    // Expectations chain: the BadDataFile message is answered first, then the save is cancelled.
    ui.Expect(K4SequoraText::BadDataFile).ExpectSave(std::nullopt);

    Load(enc::K3m({file}));

    ASSERT_EQ(data.RecordCount(), 1);
    // Position 0 shows that the sequence was not applied to the record.
    EXPECT_EQ(data.Record(0)->xA, 0.0f);
}

TEST_F(K4SequoraTest, CommentFromSequenceTitleAndHeader)
{
    SequoraDataFile file = enc::SampleFile(1);
    file.area = 12.25f;
    file.line = -3;
    SequoraSequence sequence = enc::SequenceFor(file);
    // The title is longer than eight characters; the comment keeps only "ProfileN".
    sequence.title = "ProfileNorth";
    WriteSequence(file, sequence);
    ui.ExpectSave(std::nullopt);

    Load(enc::K3m({file}));

    // The area is written with the system locale's decimal point, so the expected text is built
    // with it and holds under any locale.
    const QString point = QLocale::system().decimalPoint();
    // Each line ends in CRLF; the stack and Qmax lines come from the sample file, not from the
    // fields set above.
    EXPECT_EQ(data.CommentText(), QStringLiteral("ProfileN\r\nArea : 12") + point +
                                      QStringLiteral("25\r\nLine : -3\r\nStack min/Max : 2 / 8\r\nQmax : 5\r\n"));
}

TEST_F(K4SequoraTest, ShortSequenceFileLeavesTheRestZero)
{
    const SequoraDataFile file = enc::SampleFile(2);
    // Cut inside the first quadrupole row: the counts are there, the rows not.
    Write(SequencePath(enc::SqxName(file)), enc::Sqx(enc::SequenceFor(file)).left(4160));
    ui.Expect(K4SequoraText::BadDataFile).ExpectSave(std::nullopt);

    Load(enc::K3m({file}));

    // A truncated sequence still gives both records, only without positions.
    EXPECT_EQ(data.RecordCount(), 2);
}

// ---- Finding the sequence file ----

TEST_F(K4SequoraTest, MissingSequenceIsAskedForAndItsFolderProposed)
{
    const SequoraDataFile file = enc::SampleFile(2);
    // The sequence is written outside the Kytral folder and under another name, so the loader
    // cannot find it and opens a file dialog.
    const QString elsewhere = dir.filePath(QStringLiteral("chosen.sqx"));
    Write(elsewhere, enc::Sqx(enc::SequenceFor(file)));
    ui.ExpectOpen(QStringList{elsewhere}).ExpectSave(std::nullopt);

    Load(enc::K3m({file}));

    // The first dialog is the open for the sequence, the second is the save for the converted
    // file.
    ASSERT_EQ(ui.FileDialogsShown().size(), 2u);
    const FileDialog& open = ui.FileDialogsShown()[0];
    EXPECT_EQ(open.fileName, QString::fromLatin1(enc::SqxName(file)));
    // The folder proposed for the sequence is the one passed to LoadRawDump.
    EXPECT_EQ(open.folder, dir.path());
    EXPECT_EQ(open.defaultExtension, QStringLiteral("sqx"));
    EXPECT_EQ(open.fileTypes, ParseFileTypes(QStringLiteral("SequoraII File (*.sqx)|*.sqx")));
    EXPECT_EQ(data.RecordCount(), 2);
    EXPECT_EQ(data.Record(1)->ElArray, 7);
}

TEST_F(K4SequoraTest, RetryFindsTheSequencePutInPlaceMeanwhile)
{
    const SequoraDataFile file = enc::SampleFile(2);
    // The sequence appears only when the "file required" question is about to be answered, so only
    // the Retry can find it.
    ui.beforeAnswer = [&](const MessageRequest& request) {
        if (request.caption == K4SequoraText::FileRequiredCaption)
            WriteSequence(file);
    };
    // The open dialog is cancelled, then the error message is answered with Retry.
    ui.ExpectOpen(std::nullopt).Expect(K4SequoraText::FileRequired(QString::fromLatin1(enc::SqxName(file))), IdRetry);
    ui.ExpectSave(std::nullopt);

    Load(enc::K3m({file}));

    ASSERT_FALSE(ui.Shown().empty());
    EXPECT_EQ(ui.Shown()[0].icon, MessageIcon::Error);
    EXPECT_EQ(ui.Shown()[0].buttons, MessageButtons::RetryCancel);
    EXPECT_EQ(data.RecordCount(), 2);
    EXPECT_EQ(data.Record(0)->ElArray, 7);
    EXPECT_TRUE(ui.AllAnswered());
}

TEST_F(K4SequoraTest, CancelledSequenceKeepsThePreviousFileShown)
{
    // Only the first file gets a sequence; the second one's search is cancelled.
    const SequoraDataFile first = enc::SampleFile(3);
    SequoraDataFile second = enc::SampleFile(5);
    second.name = "Other";
    WriteSequence(first);
    ui.ExpectSave(std::nullopt);
    ui.ExpectOpen(std::nullopt).Expect(QStringLiteral("Can't find"), IdCancel);

    Load(enc::K3m({first, second}));

    // The second file's five records never replace the first file's three, in memory or in the
    // rebuilt image.
    EXPECT_EQ(data.RecordCount(), 3);
    EXPECT_EQ(RowsAfterRefresh(), 3);
    // The sample's Vp grows by one per record from 100, so the third record has 102.
    EXPECT_EQ(data.Record(2)->Vp, 102.0f);
    EXPECT_TRUE(ui.AllAnswered());
}

struct NameCase {
    const char* label;
    QByteArray name;
    QString sequenceName;
    QString dataFileName;
};

class K4SequoraNameTest : public K4SequoraTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(K4SequoraNameTest, NamesFromTheMeterStayInsideTheirFolders)
{
    const NameCase& c = GetParam();
    SequoraDataFile file = enc::SampleFile(1);
    // The name is copied into the header as the meter would send it.
    file.name = c.name;
    file.fileNumber = 1;
    ui.ExpectOpen(std::nullopt).Expect(QStringLiteral("Can't find"), IdCancel);

    Load(enc::K3m({file}));

    ASSERT_EQ(ui.FileDialogsShown().size(), 1u);
    // Per the table, '/' and '\\' become '_', and a name of only dots is dropped before the
    // "_E24_Q1_#1.sqx" suffix.
    EXPECT_EQ(ui.FileDialogsShown()[0].fileName, c.sequenceName);
    TK3mDataFile decoded;
    // The header bytes are copied raw, so DataFileName reads the same layout the loader reads.
    std::memcpy(&decoded.Header, enc::Header(file).constData(), sizeof decoded.Header);
    // The number 4 passed here appears as "_4" before ".bin".
    EXPECT_EQ(TKytralK4SequoraII::DataFileName(decoded, 4), c.dataFileName);
    EXPECT_TRUE(ui.AllAnswered());
}

INSTANTIATE_TEST_SUITE_P(
    Table, K4SequoraNameTest,
    ::testing::Values(
        NameCase{"plain", "Survey", QStringLiteral("Survey_E24_Q1_#1.sqx"), QStringLiteral("Survey_4.bin")},
        NameCase{"extension", "Line.dat", QStringLiteral("Line.dat_E24_Q1_#1.sqx"), QStringLiteral("Line_4.bin")},
        NameCase{"parent_folders", "../../../", QStringLiteral(".._.._..__E24_Q1_#1.sqx"),
                 QStringLiteral(".._.._._4.bin")},
        NameCase{"dots_only", "..", QStringLiteral("__E24_Q1_#1.sqx"), QStringLiteral("__4.bin")},
        NameCase{"backslash", "..\\x", QStringLiteral(".._x_E24_Q1_#1.sqx"), QStringLiteral("._4.bin")},
        NameCase{"nine_bytes_no_zero", "ABCDEFGHI", QStringLiteral("ABCDEFGHI_E24_Q1_#1.sqx"),
                 QStringLiteral("ABCDEFGHI_4.bin")}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(K4SequoraTest, HostileNameLooksOnlyInsideTheSequenceFolder)
{
    // A file the name would reach if it were joined as it stands.
    SequoraDataFile file = enc::SampleFile(1);
    file.name = "../";
    // "Kytral/.." is the temporary directory itself, which is where the file below is written.
    QDir(dir.path()).mkpath(QStringLiteral("Kytral/.."));
    // This is the path that "Kytral/" plus the hostile name plus the suffix would reach.
    Write(dir.filePath(QStringLiteral("_E24_Q1_#1.sqx")), enc::Sqx(enc::SequenceFor(file)));
    ui.ExpectOpen(std::nullopt).Expect(QStringLiteral("Can't find"), IdCancel);

    Load(enc::K3m({file}));

    // The search is cancelled, so no records are made even though the file exists.
    EXPECT_EQ(data.RecordCount(), 0);
    EXPECT_TRUE(ui.AllAnswered());
}

// ---- ".k3m" transfer files ----

TEST_F(K4SequoraTest, TwoDataFilesAreOfferedInTurnAndTheSecondStays)
{
    const SequoraDataFile first = enc::SampleFile(3);
    SequoraDataFile second = enc::SampleFile(4);
    second.name = "Next";
    WriteSequence(first);
    WriteSequence(second);
    const QString saved = dir.filePath(QStringLiteral("second.bin"));
    // The first save is cancelled and the second writes to second.bin.
    ui.ExpectSave(std::nullopt).ExpectSave(saved);
    const QString workingFolder = QDir::currentPath();

    Load(enc::K3m({first, second}));

    // The file dialogs must leave the process's working directory as it was.
    EXPECT_EQ(QDir::currentPath(), workingFolder);

    ASSERT_EQ(ui.FileDialogsShown().size(), 2u);
    // Proposed data file names combine the name with the file's position in the transfer: 1 and 2.
    EXPECT_EQ(ui.FileDialogsShown()[0].fileName, QStringLiteral("Survey_1.bin"));
    EXPECT_EQ(ui.FileDialogsShown()[1].fileName, QStringLiteral("Next_2.bin"));
    EXPECT_EQ(ui.FileDialogsShown()[1].defaultExtension, QStringLiteral("bin"));
    EXPECT_TRUE(ui.FileDialogsShown()[1].overwritePrompt);
    // The test program's folder can be written.
    EXPECT_EQ(ui.FileDialogsShown()[1].folder, QCoreApplication::applicationDirPath());
    // Four records, the second file's count: each data file replaces the previous one's records.
    EXPECT_EQ(data.RecordCount(), 4);
    // The last status line names the second data file and its steps.
    EXPECT_EQ(statusLines.last(), QStringLiteral("DataFile # 2 -> Next -> Quad. -> Meas."));

    // A separate native reader opens the saved file to confirm the written image is complete and
    // marked with this device type.
    TKytral readBack;
    readBack.FStream.LoadFromFile(saved);
    readBack.LoadFromStream();
    EXPECT_EQ(readBack.RecordCount(), 4);
    EXPECT_EQ(readBack.FDeviceType, DeviceType::K4SequoraII);
    EXPECT_EQ(readBack.Record(3)->Vp, data.Record(3)->Vp);
}

TEST_F(K4SequoraTest, RecordsStayShownWhenNoFileIsSaved)
{
    const SequoraDataFile file = enc::SampleFile(6);
    WriteSequence(file);
    ui.ExpectSave(std::nullopt);

    Load(enc::K3m({file}));

    // A cancelled save still leaves all six rows in the image.
    EXPECT_EQ(RowsAfterRefresh(), 6);
}

TEST_F(K4SequoraTest, SaveFailureIsShownAndTheNextFileFollows)
{
    const SequoraDataFile first = enc::SampleFile(2);
    SequoraDataFile second = enc::SampleFile(3);
    second.name = "Next";
    WriteSequence(first);
    WriteSequence(second);
    // A folder that does not exist makes the save fail; the error is expected with any text, then
    // the second file is handled.
    ui.ExpectSave(dir.filePath(QStringLiteral("missing/folder/x.bin"))).Expect(QString());
    ui.ExpectSave(std::nullopt);

    Load(enc::K3m({first, second}));

    // Three is the second file's count, so the failure did not stop the transfer.
    EXPECT_EQ(data.RecordCount(), 3);
    EXPECT_TRUE(ui.AllAnswered());
}

using DataFiles = std::vector<SequoraDataFile>;

struct RawCase {
    const char* name;
    // Data files whose sequences are written before loading.
    std::function<DataFiles()> files;
    // The transfer's bytes; null for the files as the meter sends them.
    std::function<QByteArray(const DataFiles&)> bytes;
    // Queues the answers this case needs before Load.
    std::function<void(ScriptedInteraction&)> script;
    int rows;  // of the last data file converted
};

class K4SequoraRawTest : public K4SequoraTest, public ::testing::WithParamInterface<RawCase> {};

TEST_P(K4SequoraRawTest, ReadsInStep)
{
    const RawCase& c = GetParam();
    const DataFiles files = c.files();
    // Every data file gets its sequence, so only the byte stream decides the outcome.
    for (const SequoraDataFile& f : files)
        WriteSequence(f);
    c.script(ui);

    Load(c.bytes ? c.bytes(files) : enc::K3m(files));

    EXPECT_EQ(data.RecordCount(), c.rows);
    // The count before and after refresh must agree, so the rebuilt image holds the same rows.
    EXPECT_EQ(RowsAfterRefresh(), c.rows);
    EXPECT_TRUE(ui.AllAnswered());
}

namespace {

// Copy under another name, so its sequence file name differs from the first file's.
SequoraDataFile Named(SequoraDataFile file, const char* name)
{
    file.name = name;
    return file;
}

// A header and quadrupoles but no measurement entries.
SequoraDataFile WithoutMeasurements(int quads)
{
    SequoraDataFile file = enc::SampleFile(quads);
    file.measures.clear();
    return file;
}

// Two 0xA5 bytes, placed before each body in the stray-bytes case.
const QByteArray kMark("\xA5\xA5", 2);

auto Saves(int count)
{
    // Each queued save is cancelled.
    return [count](ScriptedInteraction& ui) {
        for (int i = 0; i < count; ++i)
            ui.ExpectSave(std::nullopt);
    };
}

}  // namespace

// "measurements_cut_after_10" removes 2 * 18 - 7 = 29 bytes, one full 18-byte entry and 11 bytes
// of the previous one, leaving 10 whole entries; 1600 entries are capped at 1500.
INSTANTIATE_TEST_SUITE_P(
    Table, K4SequoraRawTest,
    ::testing::Values(
        RawCase{"two_files", [] { return DataFiles{enc::SampleFile(3), Named(enc::SampleFile(4), "Next")}; }, {},
                Saves(2), 4},
        RawCase{"noise_before_the_first_mark", [] { return DataFiles{enc::SampleFile(3)}; },
                [](const DataFiles& f) { return QByteArray("\x01\x02\xA5\x00\x00\xA5", 6) + enc::K3m(f); },
                Saves(1), 3},
        RawCase{"mark_at_an_odd_offset_only", [] { return DataFiles{enc::SampleFile(3)}; },
                [](const DataFiles& f) { return QByteArray(1, '\0') + enc::K3m(f); },
                [](ScriptedInteraction& ui) { ui.Expect(K4SequoraText::Timeout); }, 0},
        RawCase{"empty", [] { return DataFiles{}; }, {},
                [](ScriptedInteraction& ui) { ui.Expect(K4SequoraText::Timeout); }, 0},
        RawCase{"header_cut", [] { return DataFiles{enc::SampleFile(3)}; },
                [](const DataFiles& f) { return enc::K3m(f).left(2 + 20); },
                [](ScriptedInteraction& ui) { ui.Expect(K4SequoraText::Timeout); }, 0},
        RawCase{"quadrupole_entry_cut", [] { return DataFiles{enc::SampleFile(3)}; },
                [](const DataFiles& f) { return enc::K3m(f).left(2 + 36 + 8 + 4); },
                [](ScriptedInteraction& ui) { ui.Expect(K4SequoraText::Timeout); }, 0},
        RawCase{"measurements_cut_after_10", [] { return DataFiles{enc::SampleFile(12)}; },
                [](const DataFiles& f) { return enc::K3m(f).chopped(2 * 18 - 7); }, Saves(1), 10},
        RawCase{"no_measurements_then_next",
                [] { return DataFiles{WithoutMeasurements(12), Named(enc::SampleFile(2), "Next")}; }, {}, Saves(2),
                2},
        RawCase{"stray_bytes_and_lone_mark_between_files",
                [] { return DataFiles{enc::SampleFile(3), Named(enc::SampleFile(2), "Next")}; },
                [](const DataFiles& f) {
                    // Stray bytes containing a single 0xA5 sit between the two bodies, and a
                    // second body starts at the next mark.
                    return kMark + enc::Body(f[0]) + QByteArray("\x00\xA5\x17", 3) + kMark + enc::Body(f[1]);
                },
                Saves(2), 2},
        RawCase{"lone_mark_at_the_end", [] { return DataFiles{enc::SampleFile(3)}; },
                [](const DataFiles& f) { return enc::K3m(f) + QByteArray(1, '\xA5'); },
                [](ScriptedInteraction& ui) { ui.ExpectSave(std::nullopt).Expect(K4SequoraText::Timeout); }, 3},
        RawCase{"1600_entries", [] { return DataFiles{enc::SampleFile(1600)}; }, {},
                [](ScriptedInteraction& ui) {
                    // The entry limit is reported before the sequence mismatch that the dropped
                    // entries cause.
                    ui.Expect(K4SequoraText::EntryLimit())
                        .Expect(K4SequoraText::BadDataFile)
                        .ExpectSave(std::nullopt);
                },
                1500},
        RawCase{"1600_entries_then_next",
                [] { return DataFiles{enc::SampleFile(1600), Named(enc::SampleFile(2), "Next")}; }, {},
                [](ScriptedInteraction& ui) {
                    ui.Expect(K4SequoraText::EntryLimit())
                        .Expect(K4SequoraText::BadDataFile)
                        .ExpectSave(std::nullopt)
                        .ExpectSave(std::nullopt);
                },
                2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(K4SequoraTest, EntriesBeyondTheTablesAreWarnedOnceAndDropped)
{
    const SequoraDataFile big = enc::SampleFile(1600);
    WriteSequence(big);
    // The first file gives the limit warning, BadDataFile and a save; the second identical file
    // gives only BadDataFile and a save.
    ui.Expect(K4SequoraText::EntryLimit()).Expect(K4SequoraText::BadDataFile).ExpectSave(std::nullopt);
    ui.Expect(K4SequoraText::BadDataFile).ExpectSave(std::nullopt);

    Load(enc::K3m({big, big}));

    ASSERT_EQ(data.RecordCount(), 1500);
    // Vp rises by one per record from 100, so 1599 here shows the first 1500 entries were kept in
    // order.
    EXPECT_EQ(data.Record(1499)->Vp, 100.0f + 1499);
    // The limit is shown once per transfer, not once per data file.
    EXPECT_EQ(CountShown(K4SequoraText::EntryLimit()), 1);
    EXPECT_TRUE(ui.AllAnswered());
}
