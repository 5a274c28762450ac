/*
 * Tests the main window's data-file commands against a fake window. Covered are: opening native
 * files by device type, opening raw files through registered readers, refusing bad or oversized
 * files while keeping the current data, the unsaved-data question, Save and Save as naming,
 * finishing a download with its dump, and dropping files. A parameterized suite checks that an
 * open gives exactly the image, records and window state that parsing followed by the spacing
 * transform gives. Files are built in a temporary folder from records written by the support
 * helpers.
 */
#include "mainwindow/DataFileCommands.h"
#include "mainwindow/MainSession.h"

#include "common/TKytralVorlex.h"
#include "platform/AppError.h"
#include "platform/MemoryStream.h"
#include "platform/Progress.h"
#include "processing/ProcessingCommands.h"

#include "tests/mainwindow/FakeDataFileWindow.h"
#include "tests/support/SurveyBuilder.h"

#include <QFileInfo>
#include <cstring>
#include <gtest/gtest.h>
#include <utility>

namespace {

// Each test gets its own temporary folder, fake window and empty reader and class registries. The
// member commands is declared after window, readers and classes because its constructor takes them
// and members are built in declaration order.
class DataFileCommandsTest : public ::testing::Test {
protected:
    DataFileCommandsTest() : commands(window, readers, classes) {}

    QString Path(const QString& name) const { return dir.filePath(name); }

    // A data file of count native records named name in the test folder.
    QString DataFile(const QString& name, int count, float rho = 100.0f)
    {
        TKytralVorlex data;
        AddRecords(data, count, 0.0f, rho);
        // The whole image is written; rho lets a caller give one file different values from
        // another.
        return WriteFile(Path(name), ImageOf(data));
    }

    // The window with a data set of count records, as after an open.
    void Load(int count, bool saved = true)
    {
        auto data = std::make_unique<TKytralVorlex>();
        AddRecords(*data, count);
        // The image is rebuilt so the window holds what a parsed file would. A false saved makes
        // the next open ask the quit question.
        data->SaveToStream(2, false, 0, 0);
        window.SetData(std::move(data));
        window.RefreshDisplay(false);
        window.saved = saved;
    }

    // A raw reader that gives count records, or throws after the first.
    void RegisterRaw(TFileKind kind, int count, bool fails = false)
    {
        // The factory gives a native set to read into. The reader logs the folder and file size it
        // was handed, sends a progress text, and checks that the panel is up while it runs.
        readers.Register(kind, {[] { return std::make_unique<TKytralVorlex>(); },
                                [kind, count, fails, this](TKytral& data, MemoryStream& file, const TRawReadContext& context) {
                                    rawContexts.push_back(context.sequoraIIFolder);
                                    rawSizes.push_back(file.Size());
                                    context.progressText(QStringLiteral("reading"));
                                    EXPECT_TRUE(window.panelShown);
                                    AddRecords(data, count, 0.0f, 7.0f);
                                    // A reader leaves the image the window parses.
                                    if (kind != TFileKind::VMN)
                                        data.SaveToStream(2, false, 0, 0);
                                    // The throw comes after the records are added, so a test can
                                    // see that the current data stay even though the reader filled
                                    // its own set.
                                    if (fails)
                                        throw FileError(QStringLiteral("Bad Version"));
                                }});
    }

    QTemporaryDir dir;
    FakeDataFileWindow window;
    TRawFileReaders readers;
    TDataSetClasses classes;
    TDataFileCommands commands;
    // Filled by the registered raw reader, one entry per read, in call order.
    QStringList rawContexts;
    std::vector<qint64> rawSizes;
};

}  // namespace

// The binary name replaces only the last extension, .BIN included, or appends .bin where there is
// none. A dot in a folder name (/d.x/run1) or a leading dot (.hidden) is not taken as an
// extension. The folder keeps its trailing separator, handles backslashes and a bare drive prefix,
// and is empty for a bare name.
TEST(DataFileNames, BinaryNameAndFolder)
{
    const struct {
        const char* chosen;
        const char* binary;
        const char* folder;
    } cases[] = {
        {"/d/run1", "/d/run1.bin", "/d/"},
        {"/d/run1.txt", "/d/run1.bin", "/d/"},
        {"/d/run1.bin", "/d/run1.bin", "/d/"},
        {"/d/run1.BIN", "/d/run1.bin", "/d/"},
        {"/d/run.1.iab", "/d/run.1.bin", "/d/"},
        {"/d.x/run1", "/d.x/run1.bin", "/d.x/"},
        {"/d/.hidden", "/d/.hidden.bin", "/d/"},
        {"C:\\d\\run1.dat", "C:\\d\\run1.bin", "C:\\d\\"},
        {"C:run1", "C:run1.bin", "C:"},
        {"run1", "run1.bin", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chosen);
        EXPECT_EQ(BinaryFileName(QString::fromLatin1(c.chosen)), QString::fromLatin1(c.binary));
        EXPECT_EQ(FolderOfName(QString::fromLatin1(c.chosen)), QString::fromLatin1(c.folder));
    }
    EXPECT_EQ(ReplaceExtension(QStringLiteral("/d/run1.bin"), QStringLiteral(".iab")), QStringLiteral("/d/run1.iab"));
}

// The rows give record count, image size, least size and pending dump version, then the expected
// ask, write and dump. Nothing is asked when there are no records, even with a dump pending. Data
// are written only when the image is larger than the least size (1030 against 1029 writes, 1029
// does not). A pending dump makes it ask even without data to write. The unknown version 7 asks
// but passes no dump on.
TEST(FinishDownloadPlan, DecisionTable)
{
    const struct {
        const char* what;
        int records;
        qint64 size;
        int least;
        uint32_t dump;
        bool ask, write;
        uint32_t writtenDump;
    } cases[] = {
        {"no data set", 0, 5000, 0, DumpVersion::Iab, false, false, 0},
        {"header only, nothing pending", 1, 1029, 1029, 0, false, false, 0},
        {"records received", 1, 1030, 1029, 0, true, true, 0},
        {"one stored record of the small meter is not enough", 1, 70, 70, 0, false, false, 0},
        {"any image above 0", 1, 1, 0, 0, true, true, 0},
        {"empty image, nothing pending", 1, 0, 0, 0, false, false, 0},
        {"block dump as .iab, image at its least", 2, 1029, 1029, DumpVersion::Iab, true, false, DumpVersion::Iab},
        {"block dump as .vmn with records", 4, 9000, 0, DumpVersion::Vmn, true, true, DumpVersion::Vmn},
        {"unknown dump version", 1, 0, 0, 7, true, false, 0},
        {"rebuilt head without a record", 0, 1100, 1029, 0, false, false, 0},
        {"rebuilt image of a refused version", 0, 1029, 0, 0, false, false, 0},
        {"block dump cancelled before its first block", 0, 1029, 0, DumpVersion::Vmn, false, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TFinishDownloadPlan plan = PlanFinishDownload(c.records, c.size, c.least, c.dump);
        EXPECT_EQ(plan.ask, c.ask);
        EXPECT_EQ(plan.writeData, c.write);
        EXPECT_EQ(plan.dump, c.writtenDump);
    }
}

// Device types 1 to 11 sharing the native layout open as native data. The caption follows the
// type, the file becomes the shown name, last file and save path, and three rows are listed.
TEST_F(DataFileCommandsTest, BinaryFilesOpenByTheirDeviceType)
{
    for (int type = 1; type <= 11; ++type) {
        SCOPED_TRACE(type);
        if (HasOwnRecordLayout(type))
            continue;  // no class of this build reads those files
        TKytralVorlex source;
        AddRecords(source, 3);
        const QString file = WriteFile(Path(QStringLiteral("t%1.bin").arg(type)), WithDeviceType(ImageOf(source), type));
        window.saved = true;
        ASSERT_TRUE(commands.LoadFile(file, true));
        ASSERT_NE(window.data, nullptr);
        EXPECT_EQ(window.caption, DeviceCaption(type));
        EXPECT_EQ(window.data->RecordCount(), 3);
        EXPECT_EQ(window.rows.size(), 3u);
        EXPECT_EQ(window.fileNameText, file);
        EXPECT_EQ(window.lastFile, file);
        EXPECT_EQ(commands.SavePath(), file);
        EXPECT_FALSE(window.saved) << "the spacing transform leaves the data unsaved";
    }
}

// Each bad file is opened over five unsaved records whose names, caption and dump version were set
// by hand. Afterwards the same data object must remain with all of them unchanged. Device bytes 0,
// 12 and 255 lie outside 1 to 11.
TEST_F(DataFileCommandsTest, UnvalidFilesKeepTheCurrentData)
{
    TKytralVorlex source;
    AddRecords(source, 2);
    const QByteArray image = ImageOf(source);
    const QString unvalid = DataFileText::UnvalidFile;
    const struct {
        const char* what;
        QByteArray bytes;
        QString message;
    } cases[] = {
        {"device byte 0", WithDeviceType(image, 0), unvalid},
        {"device byte 12", WithDeviceType(image, 12), unvalid},
        {"device byte 255", WithDeviceType(image, 255), unvalid},
        {"a 4-byte file", image.left(4), unvalid},
        {"a cut header", image.left(600), unvalid},
        // A family of its own record layout whose class this build lacks.
        {"device byte 1", WithDeviceType(image, 1), DataFileText::FamilyNotReadable(QStringLiteral("KYTRAL V9.xx"))},
        {"device byte 10", WithDeviceType(image, 10), DataFileText::FamilyNotReadable(QStringLiteral("Tavik 6 - 20"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(5, false);
        const TKytral* before = window.data.get();
        window.caption = QStringLiteral("Vorlex");
        window.fileNameText = QStringLiteral("/d/current.bin");
        window.lastFile = QStringLiteral("/d/current.bin");
        window.dumpVersion = DumpVersion::Iab;
        const QString file = WriteFile(Path(QStringLiteral("bad.bin")), c.bytes);

        window.ui.Expect(c.message);
        EXPECT_FALSE(commands.LoadFile(file, true));

        EXPECT_EQ(window.data.get(), before);
        EXPECT_EQ(window.data->RecordCount(), 5);
        EXPECT_EQ(window.rows.size(), 5u);
        EXPECT_FALSE(window.saved);
        EXPECT_EQ(window.caption, QStringLiteral("Vorlex"));
        EXPECT_EQ(window.fileNameText, QStringLiteral("/d/current.bin"));
        EXPECT_EQ(window.lastFile, QStringLiteral("/d/current.bin"));
        EXPECT_EQ(window.dumpVersion, DumpVersion::Iab);
    }
}

TEST_F(DataFileCommandsTest, UnsavedDataAreReplacedOnlyAfterAYes)
{
    const QString file = DataFile(QStringLiteral("next.bin"), 4);

    Load(2, false);
    // No keeps the two-record set and shows exactly one Yes/No box with the quit caption.
    window.ui.Expect(SessionText::QuitQuestion, IdNo);
    EXPECT_FALSE(commands.LoadFile(file, true));
    EXPECT_EQ(window.data->RecordCount(), 2);
    ASSERT_EQ(window.ui.Shown().size(), 1u);
    EXPECT_EQ(window.ui.Shown()[0].caption, SessionText::QuitCaption);
    EXPECT_EQ(window.ui.Shown()[0].buttons, MessageButtons::YesNo);

    window.ui.Expect(SessionText::QuitQuestion, IdYes);
    EXPECT_TRUE(commands.LoadFile(file, true));
    EXPECT_EQ(window.data->RecordCount(), 4);

    Load(2, true);
    EXPECT_TRUE(commands.LoadFile(file, true)) << "saved data are replaced without a question";
    EXPECT_EQ(window.data->RecordCount(), 4);
}

// The current file is the one last opened. Save as to another name leaves it, a failed open of a
// missing file keeps it, and ForgetFileName empties it.
TEST_F(DataFileCommandsTest, TheCurrentFileIsTheOneTheDataWereOpenedFrom)
{
    const QString first = DataFile(QStringLiteral("first.bin"), 2);
    const QString next = DataFile(QStringLiteral("next.bin"), 4);
    EXPECT_TRUE(commands.LoadFile(first, true));
    EXPECT_EQ(commands.CurrentFile(), first);

    window.ui.ExpectSave(Path(QStringLiteral("copy.bin")));
    commands.SaveFile(true, QString());
    EXPECT_EQ(commands.CurrentFile(), first) << "saving changes it not";

    window.saved = false;
    EXPECT_TRUE(commands.LoadWithoutAsking(next)) << "no question: the caller asked";
    EXPECT_EQ(window.data->RecordCount(), 4);
    EXPECT_EQ(commands.CurrentFile(), next);

    EXPECT_FALSE(commands.LoadWithoutAsking(Path(QStringLiteral("missing.bin"))));
    EXPECT_EQ(commands.CurrentFile(), next);

    commands.ForgetFileName();
    EXPECT_EQ(commands.CurrentFile(), QString()) << "a download or a recovery replaced the data";
}

// A dump pending from a download belongs to the old data, so opening another file sets the version
// back to None.
TEST_F(DataFileCommandsTest, OpeningClearsTheDumpOfTheOldData)
{
    const QString file = DataFile(QStringLiteral("next.bin"), 4);
    Load(2);
    window.dumpVersion = DumpVersion::Vmn;
    ASSERT_TRUE(commands.LoadFile(file, true));
    EXPECT_EQ(window.dumpVersion, DumpVersion::None);
}

// Each call must fail and keep the same data object. The cases are a cancelled open dialog (empty
// name with direct set to false), a missing file, the unknown .dat extension, a folder, a missing
// .k3r, and a .qnt with no reader registered.
TEST_F(DataFileCommandsTest, NothingOpensForACancelAMissingFileOrAnUnknownKind)
{
    Load(2);
    TKytral* before = window.data.get();
    const QString data = DataFile(QStringLiteral("run.dat"), 3);

    window.ui.ExpectOpen(std::nullopt);
    EXPECT_FALSE(commands.LoadFile(QString(), false));
    EXPECT_FALSE(commands.LoadFile(Path(QStringLiteral("missing.bin")), true));
    EXPECT_FALSE(commands.LoadFile(data, true));
    EXPECT_FALSE(commands.LoadFile(dir.path(), true)) << "a folder is no file";
    EXPECT_FALSE(commands.LoadFile(Path(QStringLiteral("none.k3r")), true));
    const QString raw = WriteFile(Path(QStringLiteral("run.qnt")), "raw");
    EXPECT_FALSE(commands.LoadFile(raw, true)) << "no reader registered";
    EXPECT_EQ(window.data.get(), before);
}

// The first open has no last file, so the dialog proposes no name and offers a single filter for
// the five extensions. The second starts in the folder of the file opened before and proposes its
// name.
TEST_F(DataFileCommandsTest, OpenDialogStartsOnTheLastFile)
{
    const QString file = DataFile(QStringLiteral("last.bin"), 3);

    // "Open last file..." with no last file behaves as "Open...".
    window.ui.ExpectOpen(QStringList{file});
    ASSERT_TRUE(commands.LoadFile(window.lastFile, false));
    // The open left the data unsaved, so without this the second open would ask the quit question.
    window.saved = true;
    window.ui.ExpectOpen(QStringList{file});
    ASSERT_TRUE(commands.LoadFile(window.lastFile, false));

    const std::vector<FileDialog>& shown = window.ui.FileDialogsShown();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].ProposedName().isEmpty());
    ASSERT_EQ(shown[0].fileTypes.size(), 1u);
    EXPECT_EQ(shown[0].fileTypes[0].mask, QStringLiteral("*.bin;*.k3r;*.k3m;*.qnt;*.vmn"));
    EXPECT_EQ(shown[1].ProposedName(), QStringLiteral("last.bin"));
    EXPECT_EQ(QDir(shown[1].InitialFolder()), QDir(dir.path()));
}

// A file of the wave-file version with recording names shows the recordings command; opening a
// plain file hides it again.
TEST_F(DataFileCommandsTest, RecordingsCommandFollowsTheVersion)
{
    TKytralVorlex source;
    AddRecords(source, 2);
    source.FVersion = DataFileVersion::WaveFiles;
    source.FWaveFiles = {"a.wav"};
    const QString withRecordings = WriteFile(Path(QStringLiteral("rec.bin")), ImageOf(source));
    const QString plain = DataFile(QStringLiteral("plain.bin"), 2);

    ASSERT_TRUE(commands.LoadFile(withRecordings, true));
    EXPECT_TRUE(window.recordingsVisible);
    // Marked saved so the second open does not stop at the quit question.
    window.saved = true;
    ASSERT_TRUE(commands.LoadFile(plain, true));
    EXPECT_FALSE(window.recordingsVisible);
}

// Record 1 is turned back into raw spacing values of a Wenner profile, in a file of device type 8.
// The open must convert it, switch Long Spacing off once, make the data native and rebuild the
// image with the native device type.
TEST_F(DataFileCommandsTest, OpenRunsTheSpacingTransform)
{
    TKytralVorlex source;
    AddRecords(source, 2);
    source.Record(1)->HasXyz = 0;  // raw spacing values
    source.Record(1)->ElArray = ElectrodeArray::WennerProfile;
    const QString file = WriteFile(Path(QStringLiteral("raw.bin")), WithDeviceType(ImageOf(source), 8));
    window.geometry.longSpacing = true;

    ASSERT_TRUE(commands.LoadFile(file, true));

    EXPECT_EQ(window.data->Record(1)->HasXyz, 1);
    EXPECT_EQ(window.data->FDeviceType, DeviceType::Vorlex) << "transformed data are native";
    EXPECT_EQ(window.longSpacingSwitchedOff, 1);
    EXPECT_FALSE(window.saved);
    EXPECT_EQ(DeviceTypeOfFile(window.data->FStream.Bytes()), DeviceType::Vorlex) << "the image was rebuilt";
}

// The window with a progress bar, which counts the image rebuilds (a rebuild
// reports its progress over the records; a parse reports none).
class RebuildCountingWindow : public FakeDataFileWindow {
public:
    // Hands the data set this window's counting progress bar together with its UI and geometry.
    DataSetServices Services() override { return {&ui, &progress, &geometry}; }

    struct : ProgressReporter {
        // Each SetRange counts one rebuild; positions are ignored.
        void SetRange(int, int) override { ++ranges; }
        void SetPosition(int) override {}
        int ranges = 0;
    } progress;
};

// One file for the equivalence suite: a name for the test, a builder of its bytes, the Long
// Spacing setting, and whether the open keeps those bytes as its image.
struct OpenCase {
    const char* name;
    std::function<QByteArray()> file;
    bool longSpacing;
    bool imageKept;  // the open leaves the file's image as it read it
};

// Some thousand native records of every stored size on six lines, with IP windows.
std::unique_ptr<TKytral> MixedSurvey(float remote = -1.0f)
{
    SurveyBuilder survey;
    // Kind = row % 4 cycles through the four stored record sizes.
    survey.Electrodes(60, 2.0f).Levels(10).Lines(6, 5.0f).IpWindows(10, 40.0f).Each(
        [](int row, TQuintMesure& r) { r.Kind = row % 4; });
    // A non-negative remote makes the survey pole-dipole with its remote electrode there; the
    // default -1 leaves the array as built.
    if (remote >= 0.0f)
        survey.Array(ElectrodeArray::PoleDipole).RemoteAt(remote);
    auto data = std::make_unique<TKytralVorlex>();
    survey.AppendTo(*data);
    return data;
}

// Builds the mixed survey, lets the case change it in memory, then takes its image, so the edit
// reaches the file bytes.
QByteArray EditedSurvey(const std::function<void(TKytral&)>& edit)
{
    auto data = MixedSurvey();
    edit(*data);
    return ImageOf(*data);
}

QByteArray WithColeCole(TKytral& data)
{
    // Sets the Cole-Cole flag and gives each row a first value cycling 0, 0.1 … 0.6 over seven
    // rows before the image is taken.
    data.FHasColeCole = 1;
    for (int row = 0; row < data.RecordCount(); ++row)
        data.FColeCole[std::size_t(row)] = {0.1f * float(row % 7), 20.0f, 0.01f};
    return ImageOf(data);
}

QByteArray WithRecordingFiles(TKytral& data)
{
    // Switches to the wave-file version with a folder, two file names, and a per-row index
    // alternating between the two files.
    data.FVersion = DataFileVersion::WaveFiles;
    data.FWaveFolder = "D:\\Rec";
    data.FWaveFiles = {"a.wav", "b.wav"};
    for (int row = 0; row < data.RecordCount(); ++row)
        data.FWaveFileIndex.push_back({int16_t(row % 2), -1});
    return ImageOf(data);
}

QByteArray Patched(QByteArray image, qsizetype offset, const QByteArray& bytes)
{
    // Replaces bytes.size() bytes at offset, so the image keeps its length.
    image.replace(offset, bytes.size(), bytes);
    return image;
}

// The imageKept flag is set only for files whose bytes already equal what a rebuild after the
// transform writes. Long Spacing is switched on for the unconverted-array case and one of the
// remote-electrode cases.
const OpenCase kOpenCases[] = {
    {"a canonical native survey", [] { return ImageOf(*MixedSurvey()); }, false, true},
    {"raw rows the transform converts",
     [] {
         // Every fifth row goes back to raw Wenner profile spacing, which the transform converts.
         return EditedSurvey([](TKytral& data) {
             for (int row = 0; row < data.RecordCount(); row += 5) {
                 data.Record(row)->HasXyz = 0;
                 data.Record(row)->ElArray = ElectrodeArray::WennerProfile;
             }
         });
     },
     false, false},
    {"raw rows of an array without a conversion, Long Spacing on",
     [] {
         return EditedSurvey([](TKytral& data) {
             data.Record(3)->HasXyz = 0;
             data.Record(3)->ElArray = 8;
         });
     },
     true, true},
    {"Cole-Cole values", [] { return WithColeCole(*MixedSurvey()); }, false, true},
    {"Cole-Cole values under the old version word",
     [] {
         const uint32_t legacy = DataFileVersion::ColeColeLegacy;
         // The old version word is written over the first four bytes of the image, so the opened
         // image no longer matches the file.
         return Patched(WithColeCole(*MixedSurvey()), 0, QByteArray(reinterpret_cast<const char*>(&legacy), 4));
     },
     false, false},
    {"a Cole-Cole entry past the records",
     [] {
         auto data = MixedSurvey();
         // The offset one entry past the last record's Cole-Cole entry, counted from the header;
         // the 1 written there lies beyond the records.
         const qsizetype entry = TKytral::kHeaderSize + data->RecordCount() * qsizetype(sizeof(TColeColeEntry));
         return Patched(WithColeCole(*data), entry, "\x01");
     },
     false, false},
    {"recording files", [] { return WithRecordingFiles(*MixedSurvey()); }, false, true},
    {"a recording folder with bytes after its name",
     [] { return Patched(WithRecordingFiles(*MixedSurvey()), TKytral::kHeaderSize + 100, "x"); }, false, false},
    {"remote electrodes that Long Spacing moves", [] { return ImageOf(*MixedSurvey(99999.99f)); }, true, false},
    {"remote electrodes with Long Spacing off", [] { return ImageOf(*MixedSurvey(99999.99f)); }, false, true},
    {"a keep flag of 2 and an array code without a name",
     [] {
         return EditedSurvey([](TKytral& data) {
             // A keep flag of 2 and the nameless array code 20 are both read, yet the opened image
             // differs from the file.
             data.Record(1)->Ignored = 2;
             data.Record(2)->ElArray = 20;
         });
     },
     false, false},
    {"the last record cut short", [] { return ImageOf(*MixedSurvey()).chopped(10); }, false, false},
    {"bytes after the last record", [] { return ImageOf(*MixedSurvey()) + QByteArray(300, 'x'); }, false, false},
};

// Lets googletest print a case by its name in failure messages.
void PrintTo(const OpenCase& c, std::ostream* out)
{
    *out << c.name;
}

class OpenEquivalence : public ::testing::TestWithParam<OpenCase> {};

// An open leaves the image, the records and the window as they were when every
// open rebuilt the image after the spacing transform, and keeps the image it
// read only when that already held the records.
TEST_P(OpenEquivalence, OpenGivesWhatARebuildAfterTheTransformGives)
{
    // The bytes are built once, so the opened file and the hand-made comparison start from the
    // same image.
    const OpenCase& c = GetParam();
    QTemporaryDir dir;
    const QByteArray bytes = c.file();
    const QString file = WriteFile(dir.filePath(QStringLiteral("survey.bin")), bytes);
    TDataSetClasses classes;
    TRawFileReaders readers;

    RebuildCountingWindow opened;
    opened.geometry.longSpacing = c.longSpacing;
    TDataFileCommands commands(opened, readers, classes);
    ASSERT_TRUE(commands.LoadFile(file, true));

    // The steps of an open, ending with the transform's rebuild.
    FakeDataFileWindow rebuilt;
    rebuilt.geometry.longSpacing = c.longSpacing;
    // The second window repeats the open by hand: a set of the file's device class, the bytes
    // assigned as its image, a display refresh, then the transform.
    rebuilt.SetData(classes.Create(DeviceTypeOfFile(bytes)));
    rebuilt.data->FStream.Assign(bytes);
    rebuilt.RefreshDisplay(true);
    RunSpacingTransform(rebuilt);

    const TKytral& a = *opened.data;
    const TKytral& b = *rebuilt.data;
    // No range on the counting bar means no rebuild ran, which must coincide with the file's bytes
    // being kept.
    EXPECT_EQ(opened.progress.ranges == 0, c.imageKept);
    EXPECT_EQ(a.FStream.Bytes() == bytes, c.imageKept);
    EXPECT_TRUE(a.FStream.Bytes() == b.FStream.Bytes()) << "images differ";
    ASSERT_EQ(a.RecordCount(), b.RecordCount());
    // Guards that the survey really has thousands of rows, so the comparison spans every stored
    // size.
    EXPECT_GT(a.RecordCount(), 2000);
    for (int row = 0; row < a.RecordCount(); ++row) {
        // Records are compared byte for byte, padding included, so both paths must fill them
        // identically.
        ASSERT_EQ(std::memcmp(a.Record(row), b.Record(row), sizeof(TQuintMesure)), 0) << "row " << row;
        ASSERT_EQ(std::memcmp(&std::as_const(a.FColeCole)[std::size_t(row)],
                              &std::as_const(b.FColeCole)[std::size_t(row)], sizeof(TColeColeEntry)), 0)
            << "row " << row;
        ASSERT_EQ(std::as_const(a.FChanged)[std::size_t(row)], std::as_const(b.FChanged)[std::size_t(row)]) << row;
    }
    EXPECT_EQ(a.FVersion, b.FVersion);
    EXPECT_EQ(a.FDeviceType, b.FDeviceType);
    EXPECT_EQ(a.FHasColeCole, b.FHasColeCole);
    EXPECT_EQ(a.FWaveFolder, b.FWaveFolder);
    EXPECT_EQ(a.FWaveFiles, b.FWaveFiles);
    EXPECT_EQ(a.FWaveFileIndex.size(), b.FWaveFileIndex.size());
    ASSERT_EQ(opened.rows.size(), rebuilt.rows.size());
    for (std::size_t row = 0; row < opened.rows.size(); ++row) {
        ASSERT_EQ(opened.rows[row].Kept, rebuilt.rows[row].Kept) << row;
        ASSERT_EQ(opened.rows[row].Label, rebuilt.rows[row].Label) << row;
    }
    EXPECT_EQ(opened.geometry.longSpacing, rebuilt.geometry.longSpacing);
    EXPECT_EQ(opened.longSpacingSwitchedOff, rebuilt.longSpacingSwitchedOff);
    EXPECT_FALSE(opened.saved);
}

// Test names are the case names with each non-alphanumeric character replaced by an underscore,
// since googletest accepts only such names.
INSTANTIATE_TEST_SUITE_P(Files, OpenEquivalence, ::testing::ValuesIn(kOpenCases), [](const auto& info) {
    std::string name = info.param.name;
    // The cast to unsigned char keeps isalnum defined for bytes above 127.
    for (char& ch : name)
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
    return name;
});

// A file larger than its format holds is refused before it is read: a valid
// header followed by a sparse tail just past the bound, for Open, Add and a
// raw reader with a bound of its own.
TEST_F(DataFileCommandsTest, FilesLargerThanTheirFormatAreRefusedUnread)
{
    TKytralVorlex source;
    AddRecords(source, 2);
    const QByteArray image = ImageOf(source);
    // Writes the two-record image and then stretches the file with QFile::resize, so the tail past
    // the image reads as zeros.
    const auto sized = [&](const QString& name, qint64 size) {
        const QString path = WriteFile(Path(name), image);
        QFile file(path);
        EXPECT_TRUE(file.resize(size));
        return path;
    };
    constexpr qint64 kRawBound = 4096;
    // The third member is this reader's own byte bound; the reader fails the test if it is ever
    // called.
    readers.Register(TFileKind::QNT, {[] { return std::make_unique<TKytralVorlex>(); },
                                      [](TKytral&, MemoryStream&, const TRawReadContext&) { ADD_FAILURE() << "read"; },
                                      kRawBound});
    const struct {
        const char* what;
        QString file;
        bool add;
    } cases[] = {
        {"open", sized(QStringLiteral("large.bin"), TKytral::kMaxFileBytes + 1), false},
        {"add", sized(QStringLiteral("large.bin"), TKytral::kMaxFileBytes + 1), true},
        {"raw", sized(QStringLiteral("large.qnt"), kRawBound + 1), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Load(5, true);
        const TKytral* before = window.data.get();
        window.ui.Expect(DataFileText::UnvalidFile);
        EXPECT_FALSE(c.add ? commands.AddFile(c.file) : commands.LoadFile(c.file, true));
        EXPECT_EQ(window.data.get(), before);
        EXPECT_EQ(window.data->RecordCount(), 5);
        // The window stays saved, because nothing was replaced.
        EXPECT_TRUE(window.saved);
    }
    // At the bound the file is read: the records of its image, then zeros
    // past what a data set holds.
    Load(5, true);
    window.ui.Expect(QStringLiteral("64000 data points max kept"));
    EXPECT_TRUE(commands.LoadFile(sized(QStringLiteral("full.bin"), TKytral::kMaxFileBytes), true));
    // The record count stops at kMaxRecords instead of following the file's length.
    EXPECT_EQ(window.data->RecordCount(), TKytral::kMaxRecords);
}

// Each raw kind opens through its reader with three records; the upper-case .K3R still matches.
// The shown name changes for .K3R and .qnt but not for .k3m. The last file and the saved state are
// untouched, the panel is closed afterwards, and no save path is set.
TEST_F(DataFileCommandsTest, RawFilesOpenThroughTheirReader)
{
    const struct {
        TFileKind kind;
        const char* name;
        bool showsName;
    } cases[] = {
        {TFileKind::K3M, "run.k3m", false},
        {TFileKind::K3R, "run.K3R", true},
        {TFileKind::QNT, "run.qnt", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RegisterRaw(c.kind, 3);
        Load(1);
        window.fileNameText = QStringLiteral("/d/before.bin");
        window.lastFile = QStringLiteral("/d/before.bin");
        const QString file = WriteFile(Path(QString::fromLatin1(c.name)), "raw bytes");

        ASSERT_TRUE(commands.LoadFile(file, true));

        EXPECT_EQ(window.data->RecordCount(), 3);
        EXPECT_EQ(window.rows.size(), 3u);
        EXPECT_EQ(window.fileNameText, c.showsName ? file : QStringLiteral("/d/before.bin"));
        EXPECT_EQ(window.lastFile, QStringLiteral("/d/before.bin"));
        EXPECT_TRUE(window.saved) << "a raw open leaves the saved state";
        EXPECT_FALSE(window.panelShown);
        EXPECT_TRUE(window.longCancellable.front()) << "the panel's Cancel reaches the reader";
        window.longCancellable.clear();
        EXPECT_EQ(rawContexts.back(), QStringLiteral("/sequences"));
        // "raw bytes" is nine bytes, so the reader got the whole file.
        EXPECT_EQ(rawSizes.back(), 9);
        EXPECT_TRUE(commands.SavePath().isEmpty());
    }
}

// The reader throws FileError after filling its own set. The error reaches the caller, and the
// window keeps its data, has the panel closed and shows no download text.
TEST_F(DataFileCommandsTest, AFailingRawReaderKeepsTheCurrentData)
{
    RegisterRaw(TFileKind::QNT, 3, true);
    Load(5);
    TKytral* before = window.data.get();
    const QString file = WriteFile(Path(QStringLiteral("bad.qnt")), "raw");

    EXPECT_THROW(commands.LoadFile(file, true), FileError);

    EXPECT_EQ(window.data.get(), before);
    EXPECT_EQ(window.data->RecordCount(), 5);
    EXPECT_FALSE(window.panelShown);
    EXPECT_TRUE(window.downloadText.isEmpty());
}

// A .vmn read through its reader is offered for saving at once. The chosen saved.dat is written as
// saved.bin, which becomes the last file, shown name and save path, and the viewer and the
// enabling run once each.
TEST_F(DataFileCommandsTest, BlockDumpOpensAndIsOfferedForSaving)
{
    RegisterRaw(TFileKind::VMN, 4);
    window.lastFile = QStringLiteral("/d/old.bin");
    const QString file = WriteFile(Path(QStringLiteral("dump.vmn")), "dump");

    window.ui.ExpectSave(Path(QStringLiteral("saved.dat")));
    ASSERT_TRUE(commands.LoadFile(file, true));

    const QString written = Path(QStringLiteral("saved.bin"));
    EXPECT_TRUE(QFileInfo::exists(written));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("saved.dat"))));
    EXPECT_EQ(window.lastFile, written) << "the name actually written";
    EXPECT_EQ(window.fileNameText, written);
    EXPECT_EQ(commands.SavePath(), written);
    EXPECT_TRUE(window.saved);
    EXPECT_EQ(window.viewerRuns, 1);
    EXPECT_EQ(window.enableCalls, 1);

    // Cancelled: no file, the last file stays, the viewer still starts.
    window.saved = true;
    // Cancelling the save still opens the dump and starts the viewer, but leaves the data unsaved
    // and the last file as it was.
    window.ui.ExpectSave(std::nullopt);
    ASSERT_TRUE(commands.LoadFile(file, true));
    EXPECT_EQ(window.lastFile, written);
    EXPECT_EQ(window.viewerRuns, 2);
    EXPECT_FALSE(window.saved);
}

TEST_F(DataFileCommandsTest, SaveTable)
{
    Load(3, false);

    // "Save as..." with a bare name writes the name with ".bin".
    window.ui.ExpectSave(Path(QStringLiteral("run1")));
    commands.SaveFile(true, QString());
    const QString run1 = Path(QStringLiteral("run1.bin"));
    // The file written has the size of the data's image.
    EXPECT_EQ(ReadFile(run1).size(), ImageOf(*window.data).size());
    EXPECT_TRUE(window.saved);
    EXPECT_EQ(window.fileNameText, run1);
    EXPECT_EQ(window.lastFile, run1);
    const FileDialog& dialog = window.ui.FileDialogsShown().back();
    EXPECT_EQ(dialog.defaultExtension, QStringLiteral("bin"));
    EXPECT_TRUE(dialog.overwritePrompt);
    // With no last file, the dialog starts in the current folder.
    EXPECT_EQ(QDir(dialog.folder), QDir::current());

    // "Save" afterwards writes the same file without a question.
    AddRecords(*window.data, 1);
    window.saved = false;
    commands.SaveFile(false, QString());
    EXPECT_TRUE(window.saved);
    TKytralVorlex reread;
    reread.FStream.LoadFromFile(run1);
    reread.LoadFromStream();
    // Reread from disk, the file holds the added fourth record, so Save wrote run1.bin again.
    EXPECT_EQ(reread.RecordCount(), 4);

    // "run1.txt" while "run1.bin" exists: asked about the name written; No goes
    // back to the dialog, Yes writes.
    window.ui.ExpectSave(Path(QStringLiteral("run1.txt")))
        .Expect(QStringLiteral("run1.bin already exists."), IdNo)
        .ExpectSave(Path(QStringLiteral("run2.txt")));
    commands.SaveFile(true, QString());
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("run2.bin"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("run1.txt"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("run2.txt"))));
    // After No the dialog comes back proposing run1.bin, the name that would have been written.
    EXPECT_EQ(window.ui.FileDialogsShown().back().ProposedName(), QStringLiteral("run1.bin"));

    window.ui.ExpectSave(Path(QStringLiteral("run1.txt"))).Expect(QStringLiteral("run1.bin already exists."), IdYes);
    commands.SaveFile(true, QString());
    // Yes overwrites run1.bin and makes it the last file again.
    EXPECT_EQ(window.lastFile, run1);

    // A cancelled dialog changes nothing.
    window.saved = false;
    window.ui.ExpectSave(std::nullopt);
    commands.SaveFile(true, QString());
    EXPECT_FALSE(window.saved);
    EXPECT_EQ(window.lastFile, run1);
}

// A raw open leaves no save path, so Save shows the dialog. Choosing the raw file's own name
// writes run.bin beside it and makes that the save path.
TEST_F(DataFileCommandsTest, SaveAfterARawOpenAsks)
{
    RegisterRaw(TFileKind::K3R, 3);
    const QString raw = WriteFile(Path(QStringLiteral("run.k3r")), "raw transfer");
    ASSERT_TRUE(commands.LoadFile(raw, true));
    EXPECT_EQ(window.fileNameText, raw);

    window.ui.ExpectSave(raw);
    commands.SaveFile(false, QString());

    EXPECT_EQ(ReadFile(raw), QByteArray("raw transfer")) << "the raw file is left alone";
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("run.bin"))));
    EXPECT_EQ(commands.SavePath(), Path(QStringLiteral("run.bin")));
}

// A save with a given name writes that file but leaves the saved flag, last file, shown name and
// save path alone.
TEST_F(DataFileCommandsTest, AutosaveWriteChangesNothingElse)
{
    Load(3, false);
    const QString copy = Path(QStringLiteral("tmp.bin"));
    commands.SaveFile(true, copy);
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_FALSE(window.saved);
    EXPECT_TRUE(window.lastFile.isEmpty());
    EXPECT_TRUE(window.fileNameText.isEmpty());
    EXPECT_TRUE(commands.SavePath().isEmpty());

    // With no data set, neither Save nor Save as reaches a dialog.
    window.data.reset();
    commands.SaveFile(false, QString());  // no data: no dialog
    commands.SaveFile(true, QString());
}

// Each case loads three records with the text stream holding DUMP as the pending dump. The data
// are written as dl.bin whatever extension was chosen, and the dump beside them under the dump's
// own extension, clearing the version. A least size of 1 << 30 exceeds the image, so only the dump
// is written. Only a .vmn dump goes to the viewer, and the last file never changes.
TEST_F(DataFileCommandsTest, FinishDownloadWritesTheDataAndTheDumpBeside)
{
    const struct {
        const char* what;
        int least;
        uint32_t dump;
        const char* chosen;
        bool dataWritten;
        const char* dumpFile;
    } cases[] = {
        {"records only", 0, 0, "dl.bin", true, nullptr},
        {"records and an .iab dump", 0, DumpVersion::Iab, "dl.bin", true, "dl.iab"},
        {"only the dump", 1 << 30, DumpVersion::Iab, "dl.bin", false, "dl.iab"},
        {"a .vmn dump", 0, DumpVersion::Vmn, "dl.bin", true, "dl.vmn"},
        {"the dump name chosen for the data", 0, DumpVersion::Iab, "dl.iab", true, "dl.iab"},
        {"a .vmn name chosen for the data", 0, DumpVersion::Vmn, "dl.vmn", true, "dl.vmn"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        Load(3);
        window.data->FTextStream.Clear();
        window.data->FTextStream.Write("DUMP", 4);
        window.dumpVersion = c.dump;
        window.viewerFiles.clear();
        window.enableCalls = 0;

        window.ui.ExpectSave(folder.filePath(QString::fromLatin1(c.chosen)));
        const QString written = commands.FinishDownload(c.least);

        const QString bin = folder.filePath(QStringLiteral("dl.bin"));
        EXPECT_EQ(window.enableCalls, 1);
        EXPECT_EQ(written, c.dataWritten ? bin : QString());
        EXPECT_EQ(QFileInfo::exists(bin), c.dataWritten);
        if (c.dataWritten) {
            EXPECT_EQ(VersionOf(ReadFile(bin)), DataFileVersion::Standard) << "the data file is whole";
            EXPECT_TRUE(window.saved);
            EXPECT_EQ(window.fileNameText, bin);
        } else {
            EXPECT_FALSE(window.saved);
        }
        if (c.dumpFile) {
            EXPECT_EQ(ReadFile(folder.filePath(QString::fromLatin1(c.dumpFile))), QByteArray("DUMP"));
            EXPECT_EQ(window.dumpVersion, DumpVersion::None);
        }
        EXPECT_EQ(window.viewerFiles,
                  c.dump == DumpVersion::Vmn ? QStringList{folder.filePath(QStringLiteral("dl.vmn"))} : QStringList{});
        EXPECT_TRUE(window.lastFile.isEmpty()) << "the last file is not changed";
    }
}

// An image of exactly 1029 bytes against a least size of 1029 has nothing to save. Without a data
// set a pending Iab dump is not asked about either, and neither case enables anything.
TEST_F(DataFileCommandsTest, FinishDownloadWithNothingToSaveAsksNothing)
{
    auto data = std::make_unique<TKytralVorlex>();
    data->FStream.Clear();
    data->FStream.Write(QByteArray(1029, '\0').constData(), 1029);
    window.SetData(std::move(data));
    EXPECT_TRUE(commands.FinishDownload(1029).isEmpty());
    EXPECT_EQ(window.enableCalls, 0);

    window.data.reset();
    window.dumpVersion = DumpVersion::Iab;
    EXPECT_TRUE(commands.FinishDownload(0).isEmpty());
    EXPECT_EQ(window.enableCalls, 0);
}

// Cancelling keeps the Iab dump pending and the data unsaved. The dialog starts in the folder of
// the last file, separator included, and offers three file types.
TEST_F(DataFileCommandsTest, CancelledFinishDownloadKeepsTheDump)
{
    Load(3);
    window.dumpVersion = DumpVersion::Iab;
    window.lastFile = Path(QStringLiteral("earlier.bin"));
    window.ui.ExpectSave(std::nullopt);

    EXPECT_TRUE(commands.FinishDownload(0).isEmpty());

    EXPECT_EQ(window.dumpVersion, DumpVersion::Iab);
    EXPECT_FALSE(window.saved);
    EXPECT_EQ(window.ui.FileDialogsShown().back().folder, dir.path() + QLatin1Char('/'));
    EXPECT_EQ(window.ui.FileDialogsShown().back().fileTypes.size(), 3u);
}

// On an empty window the first dropped file opens and the rest are added without asking. With data
// loaded the window asks once: Open replaces the data with the first file and adds the others (2 +
// 3 + 4 = 9), while Add appends all to the five (5 + 2 + 3 = 10). A bad first file shows one
// message and nothing else is opened or added.
TEST_F(DataFileCommandsTest, DropTable)
{
    const QString first = DataFile(QStringLiteral("a.bin"), 2);
    const QString second = DataFile(QStringLiteral("b.bin"), 3);
    const QString third = DataFile(QStringLiteral("c.bin"), 4);
    const QString bad = WriteFile(Path(QStringLiteral("bad.bin")), QByteArray(8, '\0'));

    const struct {
        const char* what;
        int loaded;  // records before the drop; 0 = no data set
        int answer;
        QStringList files;
        bool asked;
        int records;  // after; -1 = no data set
        int messages;
    } cases[] = {
        {"one file on an empty window", 0, OpenOrAddResult::Open, {first}, false, 2, 0},
        {"three files on an empty window", 0, OpenOrAddResult::Open, {first, second, third}, false, 9, 0},
        {"the first does not open on an empty window", 0, OpenOrAddResult::Open, {bad, second}, false, -1, 1},
        {"cancel", 5, OpenOrAddResult::Cancel, {first, second}, true, 5, 0},
        {"open: the first opens, the others are added", 5, OpenOrAddResult::Open, {first, second, third}, true, 9, 0},
        {"add: all are added", 5, OpenOrAddResult::Add, {first, second}, true, 10, 0},
        {"open of a bad file adds nothing to the old data", 5, OpenOrAddResult::Open, {bad, second}, true, 5, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from no data set and no rows, loading only when loaded is above 0.
        window.data.reset();
        window.rows.clear();
        if (c.loaded > 0)
            Load(c.loaded);
        window.openOrAddAnswer = c.answer;
        window.openOrAddAsked = 0;
        for (int i = 0; i < c.messages; ++i)
            window.ui.Expect(DataFileText::UnvalidFile);

        commands.DropFiles(c.files);

        EXPECT_EQ(window.openOrAddAsked, c.asked ? 1 : 0);
        if (c.records < 0) {
            EXPECT_EQ(window.data, nullptr);
        } else {
            ASSERT_NE(window.data, nullptr);
            EXPECT_EQ(window.data->RecordCount(), c.records);
        }
    }
}

// Choosing Open over unsaved data still asks the quit question. No stops the whole drop, so the
// second file is not added either.
TEST_F(DataFileCommandsTest, DropOpenDeclinedAddsNothing)
{
    const QString first = DataFile(QStringLiteral("a.bin"), 2);
    const QString second = DataFile(QStringLiteral("b.bin"), 3);
    Load(5, false);
    window.openOrAddAnswer = OpenOrAddResult::Open;
    window.ui.Expect(SessionText::QuitQuestion, IdNo);
    commands.DropFiles({first, second});
    EXPECT_EQ(window.data->RecordCount(), 5);
}
