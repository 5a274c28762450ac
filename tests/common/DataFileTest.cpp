/*
 * Tests the binary image that SaveToStream writes and LoadFromStream reads. A 1029-byte header
 * comes first, then either a Cole-Cole block or a receiver-file block, then records whose size
 * depends on their kind: 248 bytes for kind 0 or an unknown kind, 280 for kind 1, 296 for kind 2
 * and 304 for kind 3. The version word at offset 0 tells which block is present. The tests cover
 * round trips, truncated images, the 64000-record limit, writing only kept records or a range of
 * slots, header-only rewrites, SaveToFile, SplitByName, and reusing a data set after Clear.
 */
#include "common/TKytral.h"
#include "common/TKytralVorlex.h"

#include "tests/support/ScriptedInteraction.h"
#include "tests/support/SurveyBuilder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

constexpr qint64 kHeader = 1029;
// 768000 bytes is 64000 entries of 12 bytes (Tau, M, Rms); the truncation test reads entry 1's Tau
// from bytes 12 to 15 of the block.
constexpr qint64 kColeBlock = 768000;

// Record i gets xA = i and Rho = 100 + i, so a record can be recognised after a reread.
std::unique_ptr<TKytral> Records(int count, int kind)
{
    auto data = std::make_unique<TKytralVorlex>();
    data->SetCommentText(QStringLiteral("fixture"));
    for (int i = 0; i < count; ++i) {
        TQuintMesure* r = data->AppendRecord();
        r->Kind = int16_t(kind);
        r->xA = float(i);
        r->Rho = 100.0f + float(i);
        r->SetNameBytes("L1");
        r->RsCheck = 1.5f;  // in the tail of kinds 1-3
        r->Temperature = 21.0f;
        r->DateTime = 44063.25;
    }
    return data;
}

void GiveColeCole(TKytral& data)
{
    // Entry i gets Tau = i + 1, M = 10 (i + 1) and Rms = 0.5.
    data.FHasColeCole = 1;
    for (int i = 0; i < data.RecordCount(); ++i)
        data.FColeCole[std::size_t(i)] = {float(i + 1), 10.0f * float(i + 1), 0.5f};
}

void GiveWaveFiles(TKytral& data)
{
    // Version 0x80000004 asks for the receiver-file layout. Each record refers to file i % 2 and
    // second index 1, except record 2, whose second index is -1.
    data.FVersion = 0x80000004;
    data.FWaveFolder = "D:\\Recordings";
    data.FWaveFiles = {"first.wav", "second01.wav"};
    for (int i = 0; i < data.RecordCount(); ++i)
        data.FWaveFileIndex.push_back({int16_t(i % 2), int16_t(i == 2 ? -1 : 1)});
}

QByteArray Image(TKytral& data)
{
    // Mode 2 with kept-only off and slots 0 to 0 writes every record.
    data.SaveToStream(2, false, 0, 0);
    return data.FStream.Bytes();
}

std::unique_ptr<TKytral> Load(const QByteArray& image, Interaction* ui = nullptr, GeometryOptions* geometry = nullptr)
{
    auto data = std::make_unique<TKytralVorlex>();
    data->SetServices({ui, nullptr, geometry});
    data->FStream.Assign(image);
    data->LoadFromStream();
    return data;
}

uint32_t VersionOf(const QByteArray& image)
{
    uint32_t v = 0;
    // The version word is the first four bytes of the image.
    std::memcpy(&v, image.constData(), 4);
    return v;
}

}  // namespace

TEST(DataFile, LayoutFollowsVersionBlocksAndKinds)
{
    // 260 bytes of folder, 2 bytes, then each file name costs two bytes plus its text plus one:
    // "first.wav" takes 2 + 10 and "second01.wav" takes 2 + 13.
    const qint64 waveBlock = 260 + 2 + (2 + 10) + (2 + 13);
    struct Case {
        const char* what;
        std::function<std::unique_ptr<TKytral>()> make;
        uint32_t writtenVersion;
        qint64 firstRecord;
        qint64 size;
    } cases[] = {
        {"three kind-3 records", [] { return Records(3, 3); }, 0x80000002, kHeader, kHeader + 3 * 304},
        {"kinds 0 and 1", [] { auto d = Records(1, 0); d->AppendRecord()->Kind = 1; return d; }, 0x80000002, kHeader,
         kHeader + 248 + 280},
        {"kind 2", [] { return Records(2, 2); }, 0x80000002, kHeader, kHeader + 2 * 296},
        {"Cole-Cole values", [] { auto d = Records(3, 3); GiveColeCole(*d); return d; }, 0x81000002,
         kHeader + kColeBlock, kHeader + kColeBlock + 3 * 304},
        {"receiver files", [] { auto d = Records(3, 3); GiveWaveFiles(*d); return d; }, 0x80000004,
         kHeader + waveBlock, kHeader + waveBlock + 3 * (304 + 4)},
        {"receiver files and Cole-Cole",
         [] { auto d = Records(3, 3); GiveWaveFiles(*d); GiveColeCole(*d); return d; }, 0x81000004,
         kHeader + kColeBlock, kHeader + kColeBlock + 3 * 304},
        {"an unknown version word", [] { auto d = Records(2, 3); d->FVersion = 0x12345678; return d; }, 0x80000002,
         kHeader, kHeader + 2 * 304},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto data = c.make();
        const QByteArray image = Image(*data);
        // The high byte 0x81 marks Cole-Cole values, and the low word 4 marks receiver files. An
        // unknown word is written as 0x80000002, and with Cole-Cole values present the records
        // carry no 4-byte references.
        EXPECT_EQ(VersionOf(image), c.writtenVersion);
        EXPECT_EQ(data->FVersion, c.writtenVersion) << "memory keeps the word written";
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.mid(c.firstRecord, 2), QByteArray("\0\0", 2)) << "array code of record 0";
        // The comment starts at offset 5 and ends with a zero byte.
        EXPECT_EQ(image.mid(5, 8), QByteArray("fixture\0", 8));

        auto reread = Load(image);
        EXPECT_EQ(reread->RecordCount(), data->RecordCount());
        QByteArray expected = image;
        if (c.writtenVersion == 0x81000004) {
            // Read back without the receiver files, so written as the standard layout.
            const uint32_t standard = 0x81000002;
            std::memcpy(expected.data(), &standard, 4);
        }
        EXPECT_EQ(Image(*reread), expected) << "write, read, write gives the same bytes";
    }
}

TEST(DataFile, ThreeKind3RecordsStartWithTheVersionAndType)
{
    auto data = Records(3, 3);
    const QByteArray image = Image(*data);
    // 1941 = 1029 + 3 * 304. The first four bytes are 0x80000002 in little-endian order, followed
    // by device type 9.
    EXPECT_EQ(image.size(), 1941);
    EXPECT_EQ(image.left(5), QByteArray::fromHex("0200008009"));
}

TEST(DataFile, UnknownKindStoresTheCommonPartOnly)
{
    auto data = Records(1, 7);
    const QByteArray image = Image(*data);
    // Kind 7 keeps only the 248-byte common part, so the tail fields read back as zero.
    EXPECT_EQ(image.size(), kHeader + 248);
    auto reread = Load(image);
    const TQuintMesure* r = reread->Record(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->Kind, 7);
    EXPECT_EQ(r->Rho, 100.0f);
    EXPECT_EQ(r->RsCheck, 0.0f);
    EXPECT_EQ(r->DateTime, 0.0);
    EXPECT_EQ(r->Status.Word(), 0u);
}

TEST(DataFile, LegacyColeColeVersionIsRewrittenWithTheFlag)
{
    auto data = Records(3, 3);
    GiveColeCole(*data);
    QByteArray image = Image(*data);
    const uint32_t legacy = 0x80000003;
    // The legacy word 0x80000003 is read as a Cole-Cole image and written back as 0x81000002.
    std::memcpy(image.data(), &legacy, 4);

    auto reread = Load(image);
    EXPECT_EQ(reread->FHasColeCole, 1);
    EXPECT_EQ(reread->FHasIpWindows, 1);
    EXPECT_EQ(reread->FColeCole[2].Tau, 3.0f);
    EXPECT_EQ(VersionOf(Image(*reread)), 0x81000002u);
}

TEST(DataFile, ReceiverFilesTravelWithTheirRecords)
{
    auto data = Records(3, 3);
    GiveWaveFiles(*data);
    const QByteArray image = Image(*data);
    // The folder field is padded with zeros up to its 260 bytes.
    EXPECT_EQ(image.mid(kHeader, 14), QByteArray("D:\\Recordings\0", 14));
    EXPECT_EQ(image.mid(kHeader + 14, 246), QByteArray(246, '\0'));

    auto reread = Load(image);
    EXPECT_EQ(reread->FWaveFolder, QByteArray("D:\\Recordings"));
    EXPECT_EQ(reread->FWaveFiles, (QList<QByteArray>{"first.wav", "second01.wav"}));
    ASSERT_EQ(reread->FWaveFileIndex.size(), 3u);
    EXPECT_EQ(reread->FWaveFileIndex[1].First, 1);
    EXPECT_EQ(reread->FWaveFileIndex[2].Second, -1);
}

TEST(DataFile, RecordWithoutAReferenceEntryWritesNone)
{
    auto data = Records(2, 0);
    GiveWaveFiles(*data);
    // Records 1 and 2 have no reference entry; the last record's four bytes are written as all
    // ones, two -1 values.
    data->FWaveFileIndex.resize(1);
    const QByteArray image = Image(*data);
    EXPECT_EQ(image.right(4), QByteArray::fromHex("ffffffff"));
}

TEST(DataFile, TruncatedImagesReadAsFarAsTheyGo)
{
    auto plain = Records(3, 3);
    plain->Record(1)->Temperature = 19.0f;
    const QByteArray image = Image(*plain);
    auto coled = Records(2, 3);
    GiveColeCole(*coled);
    const QByteArray coleImage = Image(*coled);
    auto waved = Records(2, 3);
    GiveWaveFiles(*waved);
    const QByteArray waveImage = Image(*waved);
    // Offset where the records start in the image with receiver files.
    const qint64 waveRecords = waveImage.size() - 2 * (304 + 4);

    struct Case {
        const char* what;
        QByteArray image;
        int records;
        QByteArray comment;
        int waveFiles;
    } cases[] = {
        {"3 bytes", image.left(3), 0, QByteArray(), 0},
        {"header only", image.left(kHeader), 0, "fixture", 0},
        {"inside a record head", image.left(kHeader + 304 + 100), 1, "fixture", 0},
        {"inside a tail", image.left(kHeader + 304 + 250), 2, "fixture", 0},
        {"inside the Cole-Cole block", coleImage.left(kHeader + 1000), 0, "fixture", 0},
        {"inside the folder field", waveImage.left(kHeader + 100), 0, "fixture", 0},
        {"inside a file name", waveImage.left(kHeader + 260 + 2 + 2 + 4), 0, "fixture", 1},
        {"inside a record reference", waveImage.left(waveRecords + 304 + 2), 1, "fixture", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto data = Load(c.image);
        EXPECT_EQ(data->RecordCount(), c.records);
        if (!c.comment.isEmpty()) {
            EXPECT_EQ(data->CommentText().toLatin1(), c.comment);
        }
        EXPECT_EQ(data->FWaveFiles.size(), c.waveFiles);
    }

    auto cutTail = Load(image.left(kHeader + 304 + 250));
    const TQuintMesure* second = cutTail->Record(1);
    EXPECT_EQ(second->Status.Word(), 0u);
    EXPECT_EQ(second->Temperature, 0.0f) << "the missing tail bytes are zero";
    EXPECT_EQ(second->Rho, 101.0f);

    // 18 bytes of the block: entry 0 is whole, entry 1's Tau is whole, and its Rms is zero.
    auto cutCole = Load(coleImage.left(kHeader + 12 + 6));
    EXPECT_EQ(cutCole->FHasColeCole, 1);
    EXPECT_EQ(cutCole->FColeCole[0].Tau, 1.0f);
    EXPECT_EQ(cutCole->FColeCole[1].Tau, 2.0f);
    EXPECT_EQ(cutCole->FColeCole[1].Rms, 0.0f);
}

TEST(DataFile, MoreThan64000RecordsKeepsTheFirstAndWarnsOnce)
{
    // Appends 64001 zeroed kind-0 records, each with its index as xA at offset 16.
    QByteArray image = Image(*Records(0, 0));
    QByteArray record(248, '\0');
    for (int i = 0; i < 64001; ++i) {
        const float x = float(i);
        std::memcpy(record.data() + 16, &x, 4);
        image.append(record);
    }
    ScriptedInteraction ui;
    ui.Expect(QStringLiteral("64000 data points max kept"));
    auto data = Load(image, &ui);
    EXPECT_EQ(data->RecordCount(), 64000);
    EXPECT_EQ(data->Record(63999)->xA, 63999.0f);
    ASSERT_EQ(ui.Shown().size(), 1u);
    EXPECT_EQ(ui.Shown()[0].text, QStringLiteral("64000 data points max kept"));
    EXPECT_EQ(ui.Shown()[0].caption, QStringLiteral("WARNING"));
    EXPECT_EQ(ui.Shown()[0].icon, MessageIcon::Warning);

    ScriptedInteraction quiet;
    // Exactly 64000 records sit at the limit, and no message is expected from quiet.
    auto exact = Load(image.left(image.size() - 248), &quiet);
    EXPECT_EQ(exact->RecordCount(), 64000);
}

TEST(DataFile, KeptOnlyKeepsEachRecordsOwnColeColeEntry)
{
    auto data = Records(4, 3);
    GiveColeCole(*data);
    data->Record(0)->Ignored = 1;
    data->Record(2)->Ignored = 1;
    // Only non-ignored records are written; records 1 and 3 move to slots 0 and 1 and keep their
    // own entries.
    data->SaveToStream(2, true, 0, 0);

    auto reread = Load(data->FStream.Bytes());
    ASSERT_EQ(reread->RecordCount(), 2);
    EXPECT_EQ(reread->Record(0)->xA, 1.0f);
    EXPECT_EQ(reread->FColeCole[0].Tau, 2.0f);
    EXPECT_EQ(reread->Record(1)->xA, 3.0f);
    EXPECT_EQ(reread->FColeCole[1].Tau, 4.0f);
    EXPECT_EQ(reread->FColeCole[2].Tau, 0.0f) << "entries after the records are zero";
}

TEST(DataFile, FirstAndLastBoundTheSlotsWritten)
{
    auto data = Records(5, 0);
    GiveColeCole(*data);
    // Slots 2 and 3: the last slot bound is not written.
    data->SaveToStream(2, false, 2, 4);
    auto reread = Load(data->FStream.Bytes());
    ASSERT_EQ(reread->RecordCount(), 2);
    EXPECT_EQ(reread->Record(0)->xA, 2.0f);
    EXPECT_EQ(reread->FColeCole[0].Tau, 3.0f);
    EXPECT_EQ(reread->FColeCole[1].Tau, 4.0f);
}

TEST(DataFile, LongSpacingTurnsTheRawRemoteIntoTheLongOne)
{
    const struct {
        float stored;
        bool longSpacing;
        float read;
    } cases[] = {
        {99999.99f, true, 9999999.0f},
        {99999.5f, true, 99999.5f},
        {100000.08f, true, 9999999.0f},
        {99999.99f, false, 99999.99f},
        {99999.5f, false, 99999.5f},
    };
    for (const auto& c : cases) {
        auto data = Records(1, 3);
        data->Record(0)->zN = c.stored;
        data->Record(0)->xB = c.stored;
        GeometryOptions geometry{c.longSpacing};
        auto reread = Load(Image(*data), nullptr, &geometry);
        EXPECT_EQ(reread->Record(0)->xB, c.read) << c.stored << " " << c.longSpacing;
        EXPECT_EQ(reread->Record(0)->zN, c.read);
    }
}

TEST(DataFile, HeaderRewriteLeavesTheRecordsOfTheImage)
{
    auto data = Records(3, 3);
    const QByteArray before = Image(*data);
    data->Record(0)->Rho = 5.0f;
    data->SetCommentText(QStringLiteral("new comment"));
    // Mode 1 rewrites only the header: the changed Rho does not reach the record bytes.
    data->SaveToStream(1, false, 0, 0);
    const QByteArray after = data->FStream.Bytes();
    EXPECT_EQ(after.size(), before.size());
    EXPECT_EQ(after.mid(5, 12), QByteArray("new comment\0", 12));
    EXPECT_EQ(after.mid(kHeader), before.mid(kHeader));

    // Gaining Cole-Cole values changes the layout: the image is built anew.
    GiveColeCole(*data);
    data->SaveToStream(1, false, 0, 0);
    EXPECT_EQ(VersionOf(data->FStream.Bytes()), 0x81000002u);
    EXPECT_EQ(data->FStream.Size(), kHeader + kColeBlock + 3 * 304);

    auto waved = Records(2, 3);
    GiveWaveFiles(*waved);
    Image(*waved);
    waved->FWaveFiles[0] = "renamed.wav";
    // Mode 1 also rewrites a changed file list.
    waved->SaveToStream(1, false, 0, 0);
    EXPECT_EQ(Load(waved->FStream.Bytes())->FWaveFiles[0], QByteArray("renamed.wav"))
        << "a changed receiver-file block is written whole";
}

TEST(DataFile, SaveToFileWritesTheWholeDataSet)
{
    QTemporaryDir dir;
    auto data = Records(3, 3);
    data->Record(1)->Ignored = 1;
    const QString path = dir.filePath(QStringLiteral("survey.bin"));
    // The file gets the stream's bytes whole, including the ignored record.
    data->SaveToFile(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), data->FStream.Bytes());
    EXPECT_EQ(data->FStream.Size(), 1941) << "ignored records are saved too";

    const QByteArray image = data->FStream.Bytes();
    data->Record(0)->Rho = 1.0f;
    data->SaveToFile(QString());
    EXPECT_EQ(data->FStream.Bytes(), image) << "an empty name writes nothing";

    // A missing folder throws FileError, and the file written earlier keeps its 1941 bytes.
    EXPECT_THROW(data->SaveToFile(dir.filePath(QStringLiteral("no/such/folder.bin"))), FileError);
    file.close();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().size(), 1941) << "the good file is untouched";
}

TEST(DataFile, SplitWritesOneFilePerRunOfNames)
{
    QTemporaryDir dir;
    auto data = Records(5, 3);
    const char* names[] = {"A", "A", "B", "A", "B"};
    for (int i = 0; i < 5; ++i)
        data->Record(i)->SetNameBytes(names[i]);
    data->Record(2)->Ignored = 1;
    // Ignored records are skipped before grouping, so the A records at 1, 2 and 4 form one run.
    // Each file is named after the run's name and the 1-based position of its first record.
    data->SplitByName(dir.path() + QLatin1Char('/'));

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{QStringLiteral("A_1.bin"), QStringLiteral("B_5.bin")}));
    auto a = std::make_unique<TKytralVorlex>();
    a->FStream.LoadFromFile(dir.filePath(QStringLiteral("A_1.bin")));
    a->LoadFromStream();
    ASSERT_EQ(a->RecordCount(), 3);
    EXPECT_EQ(a->Record(2)->xA, 3.0f) << "rows 1, 2 and 4";
    auto b = std::make_unique<TKytralVorlex>();
    b->FStream.LoadFromFile(dir.filePath(QStringLiteral("B_5.bin")));
    b->LoadFromStream();
    ASSERT_EQ(b->RecordCount(), 1);
    EXPECT_EQ(b->Record(0)->xA, 4.0f);
}

TEST(DataFile, SplitNeverWritesOutsideTheFolder)
{
    QTemporaryDir root;
    QDir(root.path()).mkdir(QStringLiteral("out"));
    const QString folder = root.filePath(QStringLiteral("out")) + QLatin1Char('/');
    auto data = Records(3, 0);
    // Slashes, backslashes and colons become underscores, and a name of only ".." becomes one
    // underscore, so every file lands in the out folder.
    data->Record(0)->SetNameBytes("../x");
    data->Record(1)->SetNameBytes("..");
    data->Record(2)->SetNameBytes("a/b\\c:d");
    data->SplitByName(folder);

    EXPECT_EQ(QDir(root.path()).entryList(QDir::Files | QDir::Hidden), QStringList{});
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{QStringLiteral(".._x_1.bin"), QStringLiteral("__2.bin"), QStringLiteral("a_b_c_d_3.bin")}));
}

TEST(DataFile, SplitWithoutPrefixWritesNothing)
{
    auto data = Records(2, 0);
    const QByteArray image = Image(*data);
    // An empty prefix writes no file and leaves the stream as it was.
    data->SplitByName(QString());
    EXPECT_EQ(data->FStream.Bytes(), image);
}

// A data set reused for another file must read it as a new one would: nothing
// of the first file (records, Cole-Cole values, references, marks, header
// bytes a short image does not reach) may leak into the second.
TEST(DataFile, ClearedDataSetReadsLikeANewOne)
{
    auto full = Records(5, 3);
    GiveColeCole(*full);
    const QByteArray coleImage = Image(*full);
    auto referring = Records(4, 2);
    GiveWaveFiles(*referring);
    const QByteArray waveImage = Image(*referring);
    const QByteArray plainImage = Image(*Records(3, 1));

    const struct {
        const char* what;
        QByteArray second;
    } cases[] = {
        {"records without blocks", plainImage},
        {"cut inside the header", plainImage.left(40)},
        {"empty", QByteArray()},
        {"Cole-Cole block", coleImage},
        {"recording references", waveImage},
    };
    for (const auto& c : cases) {
        for (const QByteArray& first : {coleImage, waveImage}) {
            TKytralVorlex reused;
            reused.FStream.Assign(first);
            reused.LoadFromStream();
            // Set so the test can check that Clear resets the flag.
            reused.FChanged[1] = true;
            reused.Clear();
            // Clear keeps the Vorlex device type but drops the records.
            EXPECT_EQ(reused.FDeviceType, DeviceType::Vorlex) << c.what;
            EXPECT_EQ(reused.RecordCount(), 0) << c.what;
            EXPECT_EQ(reused.Record(0), nullptr) << c.what;
            EXPECT_FALSE(reused.FChanged[1]) << c.what;

            reused.FStream.Assign(c.second);
            reused.LoadFromStream();
            auto fresh = Load(c.second);
            EXPECT_EQ(reused.RecordCount(), fresh->RecordCount()) << c.what;
            EXPECT_EQ(reused.FHasColeCole, fresh->FHasColeCole) << c.what;
            EXPECT_EQ(reused.FWaveFileIndex.size(), fresh->FWaveFileIndex.size()) << c.what;
            // The comment of a new data set carries the time it was made.
            std::copy(std::begin(fresh->FComment), std::end(fresh->FComment), std::begin(reused.FComment));
            EXPECT_EQ(Image(reused), Image(*fresh)) << c.what;
        }
    }
}
