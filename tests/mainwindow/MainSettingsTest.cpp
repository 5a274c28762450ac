/*
 * Checks how the main window's settings are read from and written to a settings file in a
 * temporary folder. Each test first stores values through SettingsStore as an earlier run would
 * leave them. It then calls ReadMainSettings with fresh built-in caption tables and inspects the
 * store's problem list to see which values were rejected. Reading clamps or defaults bad values,
 * and ApplyMenuChoices then maps what was read onto the window's menu choices; several tests check
 * both steps in turn. Write tests call WriteMainSettings and read back, and placement tests pair
 * the stored window rectangle with FitWindowToScreens.
 */
#include "mainwindow/MainSettings.h"
#include "platform/WindowPlacement.h"
#include "platform/SettingsStore.h"

#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <functional>

namespace {

// Program folder handed to ReadMainSettings; it only shows up in the batch-file default, which is
// this folder plus "/Batch.ini".
const QString kProgramFolder = QStringLiteral("/opt/vorlex");

// Packs each value as four little-endian bytes, the layout the column visibility table "TabColumn"
// is stored in; {0, 1} gives the eight bytes 00 00 00 00 01 00 00 00.
QByteArray ColumnBytes(std::initializer_list<qint32> values)
{
    QByteArray bytes;
    for (qint32 v : values) {
        char le[4];
        qToLittleEndian(v, le);
        bytes.append(le, 4);
    }
    return bytes;
}

}  // namespace

// Each test gets its own temporary folder, so stored settings never carry over between tests;
// Read() refreshes tables and problems, so checks after it see only that read.
class MainSettingsTest : public ::testing::Test {
protected:
    QString Path() const { return m_dir.filePath(QStringLiteral("Kytral.ini")); }

    // Stores values as a previous run (or a hand edit) left them.
    void Store(const std::function<void(SettingsStore&)>& write)
    {
        // An empty string from Flush means the write reached the file; ASSERT_EQ here ends only
        // this helper on failure, and the calling test goes on.
        SettingsStore store(Path());
        write(store);
        ASSERT_EQ(store.Flush(), QString());
    }
    void StoreInteger(const QString& name, int value)
    {
        Store([&](SettingsStore& s) { s.WriteInteger(SettingsGroup::Main, name, value); });
    }

    // Reads as the main window does at start, into fresh caption tables.
    TMainSettings Read()
    {
        SettingsStore store(Path());
        // Tables are reset to the built-in sets before each read because ReadMainSettings fills
        // the custom set (index 2) in them; reusing the previous tables would mix two reads.
        tables = TColumnCaptionTables::BuiltIn();
        TMainSettings settings = ReadMainSettings(store, tables, kProgramFolder);
        // Copied from the store used for this read, so problems holds one entry per value this
        // read rejected.
        problems = store.Problems();
        return settings;
    }

    QTemporaryDir m_dir;
    // Caption tables of the last Read(); tests may edit set 2 and write it back with
    // WriteMainSettings.
    TColumnCaptionTables tables = TColumnCaptionTables::BuiltIn();
    QStringList problems;
};

TEST_F(MainSettingsTest, NothingStoredGivesEveryDefault)
{
    TMainSettings s = Read();
    // With nothing stored, the separator reads as '\0' and the port kind as 1; only
    // ApplyMenuChoices at the end turns these into the menu's blank and USB choices.
    EXPECT_EQ(s.FSeparator, '\0');
    EXPECT_EQ(s.FPortKind, 1);
    EXPECT_EQ(s.FIPAddress, QString());
    EXPECT_EQ(s.FModemComPort, 3);
    // All four placement values stay zero; a zero height falls back to the design height, as
    // StoredPlacementIsBroughtOntoTheScreen shows.
    EXPECT_FALSE(s.Top || s.Left || s.Width || s.Height);
    for (const QString* folder : {&s.FRes2dinvFolder, &s.FRes3dinvFolder, &s.FIx1DFolder, &s.FSequoraFolder,
                                  &s.FPelidromeFolder, &s.FSequoraIIFolder, &s.FLastFile})
        EXPECT_TRUE(folder->isEmpty());
    // The batch default comes only with settings that lack it, not on a first start.
    EXPECT_EQ(s.FBatchFile, QString());
    // Columns 0 to 10 are visible by default, and every later flag up to kFlagCount is 0.
    for (int i = 0; i < ColumnNumber::kFlagCount; ++i)
        EXPECT_EQ(s.FColumnVisible[std::size_t(i)], i <= 10 ? 1 : 0) << "column " << i;
    EXPECT_TRUE(s.LongSpacing);
    EXPECT_EQ(s.FTypeGraph, 0);
    EXPECT_EQ(s.FColumnHeaderIndex, 0);
    // 300000 is the interval default, and it is also the fallback for rejected input in
    // AutoSaveIntervalOutsideADayKeepsTheDefault.
    EXPECT_EQ(s.AutoSaveInterval, 300000);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();

    // Reading adds the custom set as the third set, index 2; with no stored captions, it copies
    // every Standard caption.
    ASSERT_EQ(tables.SetCount(), 3);
    for (int column = 0; column < ColumnNumber::kCount; ++column)
        EXPECT_EQ(tables.Caption(2, column), tables.Caption(HeaderSet::Standard, column));

    // Modem port 3 is already a menu choice, so ApplyMenuChoices keeps it.
    ApplyMenuChoices(s);
    EXPECT_EQ(s.FSeparator, ' ');
    EXPECT_EQ(s.FPortKind, PortKind::Usb);
    EXPECT_EQ(s.FModemComPort, 3);
}

TEST_F(MainSettingsTest, PortKindsOtherThanTheTwoLinksBecomeUsb)
{
    // Pairs are stored value and value read. Only 100 and 99 survive, and every other value reads
    // as 99, including 1, which is what a missing setting gives. ApplyMenuChoices then leaves each
    // unchanged.
    const std::pair<int, int> cases[] = {{100, 100}, {99, 99}, {5, 99}, {1, 99}, {-100, 99}};
    for (const auto& [stored, read] : cases) {
        StoreInteger(QStringLiteral("PortNum"), stored);
        TMainSettings s = Read();
        EXPECT_EQ(s.FPortKind, read) << stored;
        ApplyMenuChoices(s);
        EXPECT_EQ(s.FPortKind, read) << stored;
    }
}

TEST_F(MainSettingsTest, SeparatorCodesKeepTheFourMenuChoices)
{
    // Reading keeps only the low byte of the stored code, so 256 + 44 reads as 44, a comma.
    // ApplyMenuChoices keeps tab, semicolon, comma and blank and turns any other code, 0 included,
    // into a blank.
    const std::pair<int, char> cases[] = {{9, '\t'}, {59, ';'}, {44, ','}, {32, ' '}, {65, ' '}, {0, ' '},
                                          {256 + 44, ','}};
    for (const auto& [stored, menu] : cases) {
        StoreInteger(QStringLiteral("TabSeparateur"), stored);
        TMainSettings s = Read();
        EXPECT_EQ(s.FSeparator, char(stored & 0xFF)) << stored;
        ApplyMenuChoices(s);
        EXPECT_EQ(s.FSeparator, menu) << stored;
    }
}

TEST_F(MainSettingsTest, ModemPortsOutsideTheMenuBecomeThree)
{
    // Ports 1 to 4 are menu choices and are kept; 0 and 7 become 3.
    const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {4, 4}, {3, 3}, {0, 3}, {7, 3}};
    for (const auto& [stored, menu] : cases) {
        StoreInteger(QStringLiteral("PortNumModem"), stored);
        TMainSettings s = Read();
        ApplyMenuChoices(s);
        EXPECT_EQ(s.FModemComPort, menu) << stored;
    }
}

TEST_F(MainSettingsTest, ColumnTablesOfAnyLengthAreReadSafely)
{
    const auto defaults = TMainSettings::DefaultColumnVisible();
    // Entries are read four bytes at a time from column 0, and any non-zero flag counts as 1. A
    // trailing piece under four bytes is dropped and an empty value changes nothing. 600 bytes are
    // 150 entries, more than the table holds, so all defaults are kept and one problem is
    // reported.
    struct Case {
        const char* what;
        QByteArray stored;
        std::vector<std::pair<int, int>> expected;  // column, flag; the others keep their default
        bool problem;
    } cases[] = {
        {"two entries fill the first two", ColumnBytes({0, 1}), {{0, 0}, {1, 1}}, false},
        {"flags become 0 or 1", ColumnBytes({7, -1, 0}), {{0, 1}, {1, 1}, {2, 0}}, false},
        {"a piece of an entry is no entry", ColumnBytes({0}) + QByteArray(2, '\0'), {{0, 0}, {1, 1}}, false},
        {"longer than the table keeps the defaults", QByteArray(600, '\0'), {}, true},
        {"empty changes nothing", QByteArray(), {}, false},
    };
    for (const Case& c : cases) {
        // Each case overwrites TabColumn in the same file, so only this case's value is read.
        Store([&](SettingsStore& s) { s.WriteBinary(SettingsGroup::Main, QStringLiteral("TabColumn"), c.stored); });
        const TMainSettings s = Read();
        // Expected table: the defaults with this case's entries laid over them.
        auto expected = defaults;
        for (const auto& [column, flag] : c.expected)
            expected[std::size_t(column)] = flag;
        EXPECT_EQ(s.FColumnVisible, expected) << c.what;
        EXPECT_EQ(problems.size(), c.problem ? 1 : 0) << c.what;
    }
    // The full table round-trips, unused entries included.
    TMainSettings all;
    // Column 11 is the first column hidden by default; with every other flag set to 1, any entry
    // lost or reset between write and read shows as a difference.
    all.FColumnVisible.fill(1);
    all.FColumnVisible[11] = 0;
    {
        SettingsStore store(Path());
        // WriteMainSettings returns an empty string on success; the braces end this store before
        // Read() opens its own on the same path.
        ASSERT_EQ(WriteMainSettings(store, all, tables), QString());
    }
    EXPECT_EQ(Read().FColumnVisible, all.FColumnVisible);
}

TEST_F(MainSettingsTest, AValueOfTheWrongKindKeepsItsDefaultAndTheOthersAreRead)
{
    // Every value here is stored with a kind its reader rejects, except IPAddress, PortNumModem,
    // LastFile and AutoSaveInterval. The rejected ones keep their defaults, and the rest are still
    // read.
    Store([](SettingsStore& s) {
        const QString& g = SettingsGroup::Main;
        s.WriteString(g, QStringLiteral("TabSeparateur"), QStringLiteral("comma"));
        s.WriteString(g, QStringLiteral("PortNum"), QStringLiteral("USB"));
        s.WriteString(g, QStringLiteral("IPAddress"), QStringLiteral("10.0.0.2"));
        s.WriteInteger(g, QStringLiteral("PortNumModem"), 2);
        s.WriteString(g, QStringLiteral("TabColumn"), QStringLiteral("all"));
        s.WriteString(g, QStringLiteral("LastFile"), QStringLiteral("/data/line 1.bin"));
        s.WriteBinary(g, QStringLiteral("BatchFile"), QByteArray("\x01\x02", 2));
        s.WriteInteger(g, QStringLiteral("AutoSaveInterval"), 600000);
    });
    const TMainSettings s = Read();
    // Separator and port kind keep the values a missing setting gives, '\0' and 1.
    EXPECT_EQ(s.FSeparator, '\0');
    EXPECT_EQ(s.FPortKind, 1);
    EXPECT_EQ(s.FIPAddress, QStringLiteral("10.0.0.2"));
    EXPECT_EQ(s.FModemComPort, 2);
    EXPECT_EQ(s.FColumnVisible, TMainSettings::DefaultColumnVisible());
    EXPECT_EQ(s.FLastFile, QStringLiteral("/data/line 1.bin"));
    // A rejected BatchFile gets the program-folder default, unlike a first start, where it stays
    // empty.
    EXPECT_EQ(s.FBatchFile, kProgramFolder + QStringLiteral("/Batch.ini"));
    EXPECT_EQ(s.AutoSaveInterval, 600000);
    // One problem for each of the four rejected values: TabSeparateur, PortNum, TabColumn and
    // BatchFile; only the first two are checked by position.
    ASSERT_EQ(problems.size(), 4) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems[0].contains(QStringLiteral("\"TabSeparateur\"")));
    EXPECT_TRUE(problems[1].contains(QStringLiteral("\"PortNum\"")));
    // The Custom sets come whatever went wrong before them.
    EXPECT_EQ(tables.SetCount(), 3);
}

TEST_F(MainSettingsTest, HeaderSetIndexAlwaysNamesAnExistingSet)
{
    // Indexes 0 to 2 name the three sets that exist after reading; any other stored index reads as
    // 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {7, 0}, {-1, 0}};
    for (const auto& [stored, read] : cases) {
        StoreInteger(QStringLiteral("ColumnHeaderIndex"), stored);
        EXPECT_EQ(Read().FColumnHeaderIndex, read) << stored;
    }
}

TEST_F(MainSettingsTest, GraphTypeIsLineOrScatter)
{
    // Only 0 and 1 are kept; any other stored value reads as 0.
    const std::pair<int, int> cases[] = {{0, 0}, {1, 1}, {2, 0}, {-1, 0}};
    for (const auto& [stored, read] : cases) {
        StoreInteger(QStringLiteral("TypeGraph"), stored);
        EXPECT_EQ(Read().FTypeGraph, read) << stored;
    }
}

TEST_F(MainSettingsTest, StoredPlacementIsBroughtOntoTheScreen)
{
    Store([](SettingsStore& s) {
        s.WriteInteger(SettingsGroup::Main, QStringLiteral("Left"), 5000);
        s.WriteInteger(SettingsGroup::Main, QStringLiteral("Top"), -40);
        s.WriteInteger(SettingsGroup::Main, QStringLiteral("Width"), 3000);
    });
    const TMainSettings s = Read();
    // design supplies whatever is not stored; only Height is missing here, so the 495 comes from
    // it.
    const QRect design(331, 292, 1258, 495);
    EXPECT_EQ(s.Placement(design), QRect(5000, -40, 3000, 495));
    // FitWindowToScreens moves the window to 0,0 and cuts its width to the 1920 screen; the 495
    // height already fits.
    EXPECT_EQ(FitWindowToScreens(s.Placement(design), {QRect(0, 0, 1920, 1080)}), QRect(0, 0, 1920, 495));
}

TEST_F(MainSettingsTest, EverySettingRoundTrips)
{
    TMainSettings written;
    written.FSeparator = ';';
    written.FPortKind = PortKind::Skylet;
    written.FIPAddress = QStringLiteral("192.168.1.15");
    written.FModemComPort = 4;
    written.SetPlacement(QRect(12, 34, 1300, 700));
    written.FRes2dinvFolder = QStringLiteral("/opt/r2");
    written.FRes3dinvFolder = QStringLiteral("/opt/r3");
    written.FIx1DFolder = QStringLiteral("/opt/ix1d");
    written.FSequoraFolder = QStringLiteral("C:\\Program Files\\Sequora");
    written.FPelidromeFolder = QStringLiteral("/opt/viewer, \"quoted\"");
    written.FLastFile = QStringLiteral("/data/été/line;1.bin");
    written.FBatchFile = QStringLiteral("/data/batch.ini");
    written.FColumnVisible[77] = 1;
    written.LongSpacing = false;
    written.FTypeGraph = 1;
    written.FColumnHeaderIndex = 1;
    written.AutoSaveInterval = 1800000;
    // This value must not reach the file. WriteMainSettings leaves the SequoraII entry alone, so
    // the value stored just below is what comes back.
    written.FSequoraIIFolder = QStringLiteral("never written");
    Store([](SettingsStore& s) {
        s.WriteString(SettingsGroup::Main, QStringLiteral("SequoraII"), QStringLiteral("/opt/sequora2"));
    });
    {
        SettingsStore store(Path());
        ASSERT_EQ(WriteMainSettings(store, written, tables), QString());
    }
    TMainSettings expected = written;
    expected.FSequoraIIFolder = QStringLiteral("/opt/sequora2");
    // operator== compares the whole settings, so any field lost between write and read fails here.
    EXPECT_TRUE(Read() == expected);
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

TEST_F(MainSettingsTest, FirstCloseStoresOneValuePerColumnNamedAfterTheStandardCaption)
{
    // Read() first, so the tables hold the custom set copied from Standard, which is what a first
    // close writes.
    Read();
    {
        SettingsStore store(Path());
        ASSERT_EQ(WriteMainSettings(store, TMainSettings(), tables), QString());
    }
    SettingsStore store(Path());
    // The three caption groups hold 61, 16 and 3 values, one per column of that group. Each value
    // is named after its Standard caption and, with nothing edited, holds that same text.
    const std::pair<const QString*, int> groups[] = {{&SettingsGroup::MeasurementCaptions, 61},
                                                     {&SettingsGroup::MoreCaptions, 16},
                                                     {&SettingsGroup::ColeCaptions, 3}};
    for (const auto& [group, count] : groups) {
        const QStringList names = store.ValueNames(*group);
        EXPECT_EQ(names.size(), count) << group->toStdString();
        for (const QString& name : names) {
            QString data;
            EXPECT_TRUE(store.ReadString(*group, name, data));
            EXPECT_EQ(data, name);
        }
    }
    // Stored names keep trailing blanks and non-ASCII characters such as the degree sign.
    EXPECT_TRUE(store.ValueNames(SettingsGroup::MeasurementCaptions).contains(QStringLiteral("SP (mV) ")));
    EXPECT_TRUE(store.ValueNames(SettingsGroup::MoreCaptions).contains(QStringLiteral("Temp. (\u00B0C)")));
}

TEST_F(MainSettingsTest, PartialCustomSetFillsTheRestFromStandard)
{
    Store([](SettingsStore& s) {
        // Only stored names that equal a Standard caption exactly change the custom set; every
        // other column is filled from Standard.
        s.WriteString(SettingsGroup::MeasurementCaptions, QStringLiteral("SP (mV) "), QStringLiteral("Self potential"));
        // Not a caption of the Standard set (no trailing blank): ignored.
        s.WriteString(SettingsGroup::MeasurementCaptions, QStringLiteral("SP (mV)"), QStringLiteral("wrong"));
        // A name that matches no Standard caption is skipped.
        s.WriteString(SettingsGroup::MeasurementCaptions, QStringLiteral("Old caption"), QStringLiteral("ignored"));
        s.WriteString(SettingsGroup::ColeCaptions, QStringLiteral("Cole M"), QStringLiteral("Chargeability"));
    });
    Read();
    // Set 2 keeps its full length in each group, even though only two captions were stored.
    EXPECT_EQ(tables.MeasurementColumnCaptions.Set(2).size(), 61);
    EXPECT_EQ(tables.MoreColumnCaptions.Set(2).size(), 16);
    EXPECT_EQ(tables.ColeColumnCaptions.Set(2).size(), 3);
    for (int column = 0; column < ColumnNumber::kCount; ++column) {
        // Column 8 is the Standard "SP (mV) " column. Column 78 is the second of the three Cole
        // columns, which follow the 61 measurement and 16 further columns.
        const QString expected = column == 8    ? QStringLiteral("Self potential")
                                 : column == 78 ? QStringLiteral("Chargeability")
                                                : tables.Caption(HeaderSet::Standard, column);
        EXPECT_EQ(tables.Caption(2, column), expected) << "column " << column;
    }
}

TEST_F(MainSettingsTest, CustomCaptionsWithSeparatorsAndBlanksRoundTrip)
{
    Read();
    // Slashes, backslashes, trailing blanks, separators such as ';' and '=' and an empty caption
    // must all come back unchanged.
    const QString captions[] = {QStringLiteral("M (mV/V) / window"), QStringLiteral("C:\\odd\\caption"),
                                QStringLiteral("trailing  "), QStringLiteral("100% [x]; a=b"), QString()};
    const int columns[] = {7, 5, 63, 0, 79};
    for (int i = 0; i < 5; ++i)
        tables.SetCaption(2, columns[i], captions[i]);
    {
        SettingsStore store(Path());
        ASSERT_EQ(WriteMainSettings(store, TMainSettings(), tables), QString());
    }
    // Copy of the tables as written, because Read() replaces tables with fresh built-in ones
    // before reading the file.
    const TColumnCaptionTables written = tables;
    Read();
    for (int column = 0; column < ColumnNumber::kCount; ++column)
        EXPECT_EQ(tables.Caption(2, column), written.Caption(2, column)) << "column " << column;
}

TEST_F(MainSettingsTest, AFailedWriteIsReported)
{
    // A plain file named "file" makes "file/Kytral.ini" impossible to create, so the write must
    // fail.
    QFile blocker(m_dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    SettingsStore store(m_dir.filePath(QStringLiteral("file/Kytral.ini")));
    Read();
    // A failed write returns a non-empty message instead of the empty string of success.
    EXPECT_FALSE(WriteMainSettings(store, TMainSettings(), tables).isEmpty());
}

TEST_F(MainSettingsTest, AnyStoredPlacementGivesAWindowOnTheScreen)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize smallest(600, 400);
    const QRect design(331, 292, 1258, 495);
    // Tried for Left and Top, and in every pairing for Width and Height, 81 stores in all: int
    // extremes, values past 16 bits, zero, a negative, text that is no number, exponent form and
    // an empty string.
    const char* values[] = {"2147483647", "-2147483648", "32768", "-32768", "0", "-5", "not a number", "1e9", ""};
    for (const char* left : values) {
        for (const char* size : values) {
            Store([&](SettingsStore& s) {
                s.WriteString(SettingsGroup::Main, QStringLiteral("Left"), QString::fromLatin1(left));
                s.WriteString(SettingsGroup::Main, QStringLiteral("Top"), QString::fromLatin1(left));
                s.WriteString(SettingsGroup::Main, QStringLiteral("Width"), QString::fromLatin1(size));
                s.WriteString(SettingsGroup::Main, QStringLiteral("Height"), QString::fromLatin1(size));
            });
            const TMainSettings s = Read();
            // Given the smallest size, Placement keeps the width between 600 and kPlacementLimit
            // and the left edge within kPlacementLimit of 0, whatever was read.
            const QRect placed = s.Placement(design, smallest);
            EXPECT_GE(placed.width(), smallest.width()) << left << " " << size;
            EXPECT_LE(placed.width(), TMainSettings::kPlacementLimit) << left << " " << size;
            EXPECT_LE(std::abs(placed.x()), TMainSettings::kPlacementLimit) << left << " " << size;
            // Whatever Placement gives, fitting it to one 1920x1080 screen must give a non-empty
            // window inside that screen.
            const QRect shown = FitWindowToScreens(placed, {screen});
            EXPECT_TRUE(screen.contains(shown)) << left << " " << size;
            EXPECT_FALSE(shown.isEmpty()) << left << " " << size;
        }
    }
}

TEST_F(MainSettingsTest, AutoSaveIntervalOutsideADayKeepsTheDefault)
{
    // Accepted values run from 1 to 86400000, a day in milliseconds as the test name says. Zero,
    // negatives, larger values and text keep 300000.
    const std::pair<const char*, int> cases[] = {
        {"0", 300000},          {"-1", 300000},          {"86400001", 300000}, {"2147483647", 300000},
        {"soon", 300000},       {"1", 1},                {"90000", 90000},     {"86400000", 86400000},
    };
    for (const auto& [stored, read] : cases) {
        const QString text = QString::fromLatin1(stored);
        Store([&](SettingsStore& s) { s.WriteString(SettingsGroup::Main, QStringLiteral("AutoSaveInterval"), text); });
        EXPECT_EQ(Read().AutoSaveInterval, read) << stored;
        // Every rejected value adds exactly one problem, and an accepted one adds none.
        EXPECT_EQ(problems.size(), read == 300000 ? 1 : 0) << stored;
    }
}
