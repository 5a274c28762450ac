/*
 * Tests that append a second survey file to the open data, build time-lapse differences on that
 * append, and split the data into one file per record name. The fixture pairs a fake window with a
 * command object bound to it. Open loads data into the window as after an open, and FileOf writes
 * a survey's image into a temporary folder. Each test then queues the messages and dialog answers
 * it expects on window.ui, calls AddFile, AddFileDialog, FilesDifferences or SplitOnName, and
 * checks the window's data, its row list, the saved flag and its counters.
 */
#include "mainwindow/DataFileMerge.h"

#include "common/TKytralVorlex.h"
#include "mainwindow/DataFileCommands.h"

#include "tests/mainwindow/FakeDataFileWindow.h"
#include "tests/support/SurveyBuilder.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Recording folder, file names and per-record references that GiveRecordings copies into a survey.
struct WaveSetup {
    QByteArray folder;
    QList<QByteArray> names;
    std::vector<TWaveFileRef> references;  // one per record, in order
};

// Record values rise by one from rho: the checks below read Rho of record i as rho + i, e.g. rho
// 100 gives 100, 101, 102.
std::unique_ptr<TKytral> Survey(int count, float rho, const char* comment, int deviceType = DeviceType::Vorlex)
{
    auto data = std::make_unique<TKytralVorlex>();
    data->FDeviceType = TDeviceType(deviceType);
    data->SetCommentText(QString::fromLatin1(comment));
    AddRecords(*data, count, 0.0f, rho);
    return data;
}

// Setting the version to WaveFiles is what makes the recording fields part of the data; references
// must hold one entry per record.
void GiveRecordings(TKytral& data, const WaveSetup& setup)
{
    data.FVersion = DataFileVersion::WaveFiles;
    data.FWaveFolder = setup.folder;
    data.FWaveFiles = setup.names;
    data.FWaveFileIndex = setup.references;
}

// Writes into existing FColeCole entries, so these must already hold RecordCount entries. Tau of
// row r becomes first + r, so first 10 on three records gives 10, 11, 12.
void GiveColeCole(TKytral& data, float first)
{
    data.FHasColeCole = 1;
    for (int row = 0; row < data.RecordCount(); ++row)
        data.FColeCole[std::size_t(row)] = {first + float(row), 1.0f, 0.5f};
}

// Narrows each int to int16_t, so -1 and -2 stay negative.
std::vector<TWaveFileRef> Refs(std::initializer_list<std::pair<int, int>> pairs)
{
    std::vector<TWaveFileRef> refs;
    for (const auto& [first, second] : pairs)
        refs.push_back({int16_t(first), int16_t(second)});
    return refs;
}

// Turns references back into int pairs so EXPECT_EQ can compare whole vectors.
std::vector<std::pair<int, int>> Pairs(const std::vector<TWaveFileRef>& refs)
{
    std::vector<std::pair<int, int>> pairs;
    for (const TWaveFileRef& ref : refs)
        pairs.emplace_back(ref.First, ref.Second);
    return pairs;
}

class MergeTest : public ::testing::Test {
protected:
    // Members initialize in declaration order, so window must stay declared before commands, which
    // is built from it.
    MergeTest() : commands(window) {}

    // The window holding data as after an open: image parsed, keep list built.
    void Open(std::unique_ptr<TKytral> data)
    {
        // Writes the image into FStream before the window takes the data, so later tests can
        // compare bytes against this image.
        data->SaveToStream(2, false, 0, 0);
        window.SetData(std::move(data));
        window.RefreshDisplay(true);
        // Marked saved so each test can see whether a command flagged the data as changed.
        window.saved = true;
    }

    // The name's ending matters: AddFile refuses a name that does not end in .bin.
    QString FileOf(std::unique_ptr<TKytral> data, const QString& name = QStringLiteral("second.bin"))
    {
        return WriteFile(dir.filePath(name), ImageOf(*data));
    }

    TKytral& Data() { return *window.data; }

    QTemporaryDir dir;
    FakeDataFileWindow window;
    TDataFileCommands commands;
};

}  // namespace

// Equal types match, and 8 and 9 match in either order; 1 with 9, 9 with 11 and 8 with 10 do not.
TEST(MergeCompatibility, DeviceTypes)
{
    EXPECT_TRUE(CompatibleDeviceTypes(9, 9));
    EXPECT_TRUE(CompatibleDeviceTypes(1, 1));
    EXPECT_TRUE(CompatibleDeviceTypes(8, 9));
    EXPECT_TRUE(CompatibleDeviceTypes(9, 8));
    EXPECT_FALSE(CompatibleDeviceTypes(1, 9));
    EXPECT_FALSE(CompatibleDeviceTypes(9, 11));
    EXPECT_FALSE(CompatibleDeviceTypes(8, 10));
}

// Only the current data have recordings. The five appended records get the reference (-1, -1),
// while folder, names and version stay. The comment comes from the added file, rows are rebuilt to
// 15, saved is cleared and enabling runs once.
TEST_F(MergeTest, CaseAOnlyTheCurrentDataHaveRecordings)
{
    auto current = Survey(10, 100, "current");
    std::vector<TWaveFileRef> refs;
    for (int i = 0; i < 10; ++i)
        refs.push_back({int16_t(i % 2), -1});
    GiveRecordings(*current, {"D:\\Rec", {"a.wav", "b.wav"}, refs});
    Open(std::move(current));

    ASSERT_TRUE(commands.AddFile(FileOf(Survey(5, 500, "second"))));

    ASSERT_EQ(Data().RecordCount(), 15);
    EXPECT_EQ(Data().FVersion, DataFileVersion::WaveFiles);
    EXPECT_EQ(Data().CommentText(), QStringLiteral("second"));
    EXPECT_EQ(Data().FWaveFolder, QByteArray("D:\\Rec"));
    EXPECT_EQ(Data().FWaveFiles, (QList<QByteArray>{"a.wav", "b.wav"}));
    ASSERT_EQ(Data().FWaveFileIndex.size(), 15u);
    for (int i = 0; i < 15; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Data().FWaveFileIndex[std::size_t(i)].First, i < 10 ? i % 2 : -1);
        EXPECT_EQ(Data().FWaveFileIndex[std::size_t(i)].Second, -1);
    }
    EXPECT_EQ(Data().Record(10)->Rho, 500.0f);
    EXPECT_EQ(window.rows.size(), 15u);
    EXPECT_FALSE(window.saved);
    EXPECT_EQ(window.enableCalls, 1);
}

// The second file's names b, c, b map to merged indices 1, 2, 1, because b already exists and c is
// appended. So (0,1)→(1,2), (1,-1)→(2,-1), (5,-2)→(-1,-1) and (2,0)→(1,1). The folder becomes the
// shared parent of Day1 and Day2, and the header comes from the added file.
TEST_F(MergeTest, CaseBNamesMergeAndReferencesFollow)
{
    auto current = Survey(2, 100, "current");
    GiveRecordings(*current, {"D:\\Rec\\Day1", {"a.wav", "b.wav"}, Refs({{0, 1}, {-1, -1}})});
    Open(std::move(current));
    auto second = Survey(4, 200, "second", DeviceType::Zorvan);
    // 5 and -2 name no recording of the second file.
    GiveRecordings(*second, {"D:\\Rec\\Day2", {"b.wav", "c.wav", "b.wav"}, Refs({{0, 1}, {1, -1}, {5, -2}, {2, 0}})});

    ASSERT_TRUE(commands.AddFile(FileOf(std::move(second))));

    EXPECT_EQ(Data().FWaveFiles, (QList<QByteArray>{"a.wav", "b.wav", "c.wav"}));
    EXPECT_EQ(Data().FWaveFolder, QByteArray("D:\\Rec"));
    EXPECT_EQ(Pairs(Data().FWaveFileIndex),
              (std::vector<std::pair<int, int>>{{0, 1}, {-1, -1}, {1, 2}, {2, -1}, {-1, -1}, {1, 1}}));
    EXPECT_EQ(Data().FDeviceType, DeviceType::Zorvan) << "the second file's header";
    EXPECT_EQ(Data().CommentText(), QStringLiteral("second"));
}

// Only the added file has recordings. The three current records get (-1, -1), and the added file's
// folder and names are taken. In (3,0), index 3 lies past its one name and becomes -1, giving
// (-1,0).
TEST_F(MergeTest, CaseCOnlyTheSecondFileHasRecordings)
{
    Open(Survey(3, 100, "current"));
    auto second = Survey(2, 200, "second");
    GiveRecordings(*second, {"E:\\Wav", {"x.wav"}, Refs({{0, -1}, {3, 0}})});

    ASSERT_TRUE(commands.AddFile(FileOf(std::move(second))));

    EXPECT_EQ(Data().FVersion, DataFileVersion::WaveFiles);
    EXPECT_EQ(Data().FWaveFolder, QByteArray("E:\\Wav"));
    EXPECT_EQ(Data().FWaveFiles, (QList<QByteArray>{"x.wav"}));
    EXPECT_EQ(Pairs(Data().FWaveFileIndex),
              (std::vector<std::pair<int, int>>{{-1, -1}, {-1, -1}, {-1, -1}, {0, -1}, {-1, 0}}));
}

// Neither side has recordings, so the current header (Zorvan, "current") is kept although the
// added file is Vorlex. Cole-Cole values exist if either side has them, and the side without them
// gets zero Tau.
TEST_F(MergeTest, CaseDKeepsTheCurrentHeaderAndAlignsColeCole)
{
    const struct {
        const char* what;
        bool currentColeCole, secondColeCole;
    } cases[] = {
        {"neither has Cole-Cole values", false, false},
        {"the second file has them", false, true},
        {"the current data have them", true, false},
        {"both have them", true, true},
    };
    // Each case reopens fresh data, so no state carries over between cases.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto current = Survey(3, 100, "current", DeviceType::Zorvan);
        if (c.currentColeCole)
            GiveColeCole(*current, 10);
        Open(std::move(current));
        auto second = Survey(2, 200, "second");
        if (c.secondColeCole)
            GiveColeCole(*second, 20);

        ASSERT_TRUE(commands.AddFile(FileOf(std::move(second))));

        ASSERT_EQ(Data().RecordCount(), 5);
        EXPECT_EQ(Data().CommentText(), QStringLiteral("current"));
        EXPECT_EQ(Data().FDeviceType, DeviceType::Zorvan);
        EXPECT_EQ(Data().Record(3)->Rho, 200.0f);
        const bool coleCole = c.currentColeCole || c.secondColeCole;
        EXPECT_EQ(Data().FHasColeCole != 0, coleCole);
        if (coleCole) {
            const float expected[] = {c.currentColeCole ? 10.0f : 0.0f, c.currentColeCole ? 11.0f : 0.0f,
                                      c.currentColeCole ? 12.0f : 0.0f, c.secondColeCole ? 20.0f : 0.0f,
                                      c.secondColeCole ? 21.0f : 0.0f};
            for (int row = 0; row < 5; ++row)
                EXPECT_EQ(Data().FColeCole[std::size_t(row)].Tau, expected[row]) << "row " << row;
        }
    }
}

// Row 1 is unkept in both the row list and the data, row 2 only in the row list. Both end up
// ignored, so the merge takes keep flags from the window's rows rather than from the image. The
// edited Rho also survives.
TEST_F(MergeTest, EditsMadeBeforeTheAddSurvive)
{
    Open(Survey(4, 100, "current"));
    // A keep edit as the grid makes it, and a value edit, neither in the image yet.
    window.rows[1].Kept = false;
    Data().SetRowKept(1, false);
    window.rows[2].Kept = false;  // only in the list
    Data().Record(3)->Rho = 42.0f;

    ASSERT_TRUE(commands.AddFile(FileOf(Survey(2, 200, "second"))));

    EXPECT_EQ(Data().Record(1)->Ignored, 1);
    EXPECT_EQ(Data().Record(2)->Ignored, 1);
    EXPECT_FALSE(window.rows[1].Kept);
    EXPECT_FALSE(window.rows[2].Kept);
    EXPECT_EQ(Data().Record(3)->Rho, 42.0f);
    EXPECT_TRUE(window.rows[4].Kept);
}

// 40000 plus 40000 records pass the 64000 limit. Record 40000 is the added file's first, and
// record 63999 is its 24000th, so the added records past the limit are dropped.
TEST_F(MergeTest, BeyondTheCapacityTheFirstRecordsAreKept)
{
    Open(Survey(40000, 0, "current"));
    const QString second = FileOf(Survey(40000, 100000, "second"));

    window.ui.Expect(QStringLiteral("64000 data points max kept"));
    ASSERT_TRUE(commands.AddFile(second));

    EXPECT_EQ(Data().RecordCount(), TKytral::kMaxRecords);
    EXPECT_EQ(window.rows.size(), std::size_t(TKytral::kMaxRecords));
    EXPECT_EQ(Data().Record(39999)->Rho, 39999.0f);
    EXPECT_EQ(Data().Record(40000)->Rho, 100000.0f);
    EXPECT_EQ(Data().Record(63999)->Rho, 100000.0f + 23999.0f);
}

// Device type V9 does not match Vorlex, and a five-byte file is too short: each is refused with
// UnvalidFile. The .txt name is refused with no message, so only two messages are queued.
TEST_F(MergeTest, RefusedFilesChangeNothing)
{
    Open(Survey(3, 100, "current"));
    const QByteArray image = Data().FStream.Bytes();
    const QString v9 = FileOf(Survey(2, 200, "second", DeviceType::V9), QStringLiteral("v9.bin"));
    const QString shortFile = WriteFile(dir.filePath(QStringLiteral("short.bin")), QByteArray("\x02\0\0\x80\x09", 5));
    const QString text = FileOf(Survey(2, 200, "second"), QStringLiteral("second.txt"));

    window.ui.Expect(DataFileText::UnvalidFile).Expect(DataFileText::UnvalidFile);
    EXPECT_FALSE(commands.AddFile(v9));
    EXPECT_FALSE(commands.AddFile(shortFile));
    EXPECT_FALSE(commands.AddFile(text)) << "not a .bin name: no message";

    EXPECT_EQ(Data().RecordCount(), 3);
    EXPECT_EQ(Data().FStream.Bytes(), image);
    EXPECT_TRUE(window.saved);
    // The parse count staying at one shows that no refused file led to a new parse.
    EXPECT_EQ(window.parses, 1);
}

// With no data loaded, both calls return false before any dialog is shown.
TEST_F(MergeTest, NothingIsAddedToNoDataOrToDeviceTypeZero)
{
    const QString second = FileOf(Survey(2, 200, "second"));
    EXPECT_FALSE(commands.AddFile(second));
    EXPECT_FALSE(commands.AddFileDialog());

    // A default-built TKytral has device type 0, which refuses both the dialog and the add.
    auto none = std::make_unique<TKytral>();
    AddRecords(*none, 2);
    window.SetData(std::move(none));
    EXPECT_FALSE(commands.AddFileDialog()) << "no dialog for device type 0";
    EXPECT_FALSE(commands.AddFile(second));
    EXPECT_EQ(Data().RecordCount(), 2);
}

// The dialog opens in lastFile's folder with a trailing slash and a single *.bin filter. If that
// folder does not exist, it falls back to the current path. A cancelled dialog returns false, and
// only the first add lands, giving 4 records.
TEST_F(MergeTest, AddDialogOpensInTheLastFilesFolder)
{
    Open(Survey(2, 100, "current"));
    const QString second = FileOf(Survey(2, 200, "second"));
    window.lastFile = dir.filePath(QStringLiteral("current.bin"));

    window.ui.ExpectOpen(QStringList{second});
    EXPECT_TRUE(commands.AddFileDialog());
    window.lastFile = QStringLiteral("/nonexistent/folder/x.bin");
    window.ui.ExpectOpen(std::nullopt);
    EXPECT_FALSE(commands.AddFileDialog());

    const std::vector<FileDialog>& shown = window.ui.FileDialogsShown();
    EXPECT_EQ(shown[0].folder, dir.path() + QLatin1Char('/'));
    EXPECT_EQ(shown[1].folder, QDir::currentPath());
    ASSERT_EQ(shown[0].fileTypes.size(), 1u);
    EXPECT_EQ(shown[0].fileTypes[0].mask, QStringLiteral("*.bin"));
    EXPECT_EQ(Data().RecordCount(), 4);
}

// The current data have recordings and the added file has Cole-Cole values, so a question is
// asked. No returns false and leaves the image byte for byte. Yes merges, drops all recordings and
// keeps Cole-Cole values, with zero Tau on the current rows and 5 upward on the added ones.
TEST_F(MergeTest, ColeColeValuesAndRecordingsDoNotMix)
{
    for (const int answer : {IdNo, IdYes}) {
        SCOPED_TRACE(answer);
        auto current = Survey(2, 100, "current");
        GiveRecordings(*current, {"D:\\Rec", {"a.wav"}, Refs({{0, -1}, {0, 0}})});
        Open(std::move(current));
        const QByteArray image = Data().FStream.Bytes();
        auto second = Survey(2, 200, "second");
        GiveColeCole(*second, 5);

        window.ui.Expect(QStringLiteral("receiver recording files"), answer);
        EXPECT_EQ(commands.AddFile(FileOf(std::move(second))), answer == IdYes);

        if (answer == IdNo) {
            EXPECT_EQ(Data().RecordCount(), 2);
            EXPECT_EQ(Data().FStream.Bytes(), image);
        } else {
            EXPECT_EQ(Data().RecordCount(), 4);
            EXPECT_TRUE(Data().FWaveFiles.isEmpty());
            EXPECT_TRUE(Data().FWaveFileIndex.empty());
            EXPECT_EQ(Data().FColeCole[2].Tau, 5.0f);
            EXPECT_EQ(Data().FColeCole[0].Tau, 0.0f);
        }
    }
}

// The first survey holds the line twice, at Rho 100 and 110. The second survey holds the line plus
// one record with no partner. The result keeps the first survey's record count and rows, all rows
// stay kept, and the first copy at row 0 is untouched.
TEST_F(MergeTest, TimeLapseKeepsOneDifferencePerMatchedMeasurement)
{
    SurveyBuilder line;
    line.Electrodes(12, 5.0f).Levels(3);
    auto first = line.Build();
    line.Rho(110).AppendTo(*first);  // the whole line measured again in the first survey
    const int firstCount = first->RecordCount();
    const int lineCount = firstCount / 2;
    Open(std::move(first));
    auto second = SurveyBuilder().Electrodes(12, 5.0f).Levels(3).Rho(50).Build();
    AddRecords(*second, 1, 1000.0f);  // no partner in the first survey
    const QString file = FileOf(std::move(second));

    window.ui.ExpectOpen(QStringList{file});
    commands.FilesDifferences();

    ASSERT_EQ(Data().RecordCount(), firstCount);
    EXPECT_EQ(window.rows.size(), std::size_t(firstCount));
    EXPECT_FLOAT_EQ(Data().Record(0)->Rho, 100.0f);
    EXPECT_FLOAT_EQ(Data().Record(lineCount)->Rho, 120.0f) << "the repeat pairs with the second survey";
    for (int row = 0; row < firstCount; ++row)
        EXPECT_TRUE(window.rows[std::size_t(row)].Kept);
    EXPECT_FALSE(window.saved);
}

// The first call is refused with UnvalidFile, and the second is cancelled at the open dialog. Both
// leave values and the saved flag as they were.
TEST_F(MergeTest, TimeLapseStopsWhenTheAddIsRefused)
{
    Open(Survey(3, 100, "current"));
    const QString v9 = FileOf(Survey(3, 100, "second", DeviceType::V9));

    window.ui.ExpectOpen(QStringList{v9}).Expect(DataFileText::UnvalidFile).ExpectOpen(std::nullopt);
    commands.FilesDifferences();
    commands.FilesDifferences();

    EXPECT_EQ(Data().RecordCount(), 3);
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(Data().Record(row)->Rho, 100.0f + float(row));
    EXPECT_TRUE(window.saved);
}

// A folder that already holds a file is refused with CreateNewDirectory, and the dialog reopens at
// that folder. A path with a missing parent gives DirectoryError. A new folder is then created and
// written, with '/' in names written as '_' and each file suffixed with the position of its
// group's first record.
TEST_F(MergeTest, SplitWritesOneFilePerNameIntoANewFolder)
{
    auto data = Survey(0, 0, "split");
    AddRecords(*data, 2, 0.0f, 100.0f, "../x");
    AddRecords(*data, 1, 10.0f, 200.0f, "B");
    Open(std::move(data));
    const QByteArray image = Data().FStream.Bytes();

    const QString used = dir.filePath(QStringLiteral("used"));
    QDir().mkdir(used);
    WriteFile(used + QStringLiteral("/other.txt"), "x");
    const QString badParent = dir.filePath(QStringLiteral("missing/deeper"));
    const QString fresh = dir.filePath(QStringLiteral("fresh"));

    window.ui.ExpectFolder(used)
        .Expect(DataFileText::CreateNewDirectory)
        .ExpectFolder(badParent)
        .Expect(DataFileText::DirectoryError)
        .ExpectFolder(fresh);
    commands.SplitOnName();

    // Hidden is needed because ".._x_1.bin" starts with a dot.
    EXPECT_EQ(QDir(fresh).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral(".._x_1.bin"), QStringLiteral("B_3.bin")}));
    EXPECT_EQ(QDir(used).entryList(QDir::Files), QStringList{QStringLiteral("other.txt")});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{}) << "nothing written beside the folder";
    const std::vector<FolderDialog>& shown = window.ui.FolderDialogsShown();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].folder, QDir::currentPath());
    EXPECT_EQ(shown[1].folder, used) << "asked again at the folder just chosen";
    // After writing the parts, FStream again holds the full image and the data stay marked saved.
    EXPECT_EQ(Data().FStream.Bytes(), image) << "the whole image is back";
    EXPECT_TRUE(window.saved);
}

// An existing empty folder is accepted as is, and cancelling the folder dialog writes nothing.
TEST_F(MergeTest, SplitIntoAnEmptyFolderAndCancel)
{
    Open(Survey(2, 100, "split"));
    const QString empty = dir.filePath(QStringLiteral("empty"));
    QDir().mkdir(empty);

    window.ui.ExpectFolder(empty).ExpectFolder(std::nullopt);
    commands.SplitOnName();
    commands.SplitOnName();

    EXPECT_EQ(QDir(empty).entryList(QDir::Files), QStringList{QStringLiteral("L1_1.bin")});
}
