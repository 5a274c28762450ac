/*
 * Tests the Sequora import. SequoraDocumentBuilder writes document bytes, and
 * ImportSequoraDocument checks them, offers a values dialog, and fills a TKytralSequora. The
 * import returns Imported, Cancelled or UnvalidFile. The tests check record fields derived from
 * entries and the header, what the dialog shows and how its answer is applied, the data set's
 * stream image and its reopening, truncated documents, documents refused before the dialog, and
 * cancelling.
 */
#include "positioning/SequoraDocument.h"

#include "common/DataFileKinds.h"
#include "common/TKytralSequora.h"
#include "platform/NumberFormat.h"
#include "tests/support/ScriptedDialog.h"
#include "tests/support/SequoraDocumentBuilder.h"

#include <QStringList>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Eight electrodes 5 m apart, 1 m north and 0.5 m up from the line, and one entry.
SequoraDocumentBuilder EightElectrodes()
{
    // Electrode e sits at x = 5e, so electrode numbers 1..8 map to x 0..35. The default entry is
    // enough for one record.
    SequoraDocumentBuilder document;
    for (int e = 0; e < 8; ++e)
        document.electrodes.push_back({5.0f * float(e), 1.0f, 0.5f});
    document.entries.push_back({});
    return document;
}

// The dialog lives beside the data set, and the answer function set on it decides OK or Cancel.
struct Imported {
    TSequoraImportResult result;
    std::unique_ptr<TKytralSequora> data = std::make_unique<TKytralSequora>();
    ScriptedDialog<TSequoraValues> dialog;
};

// The document through the import, its dialog answered with OK (array 10) or Cancel.
std::unique_ptr<Imported> Import(const QByteArray& bytes, bool ok = true)
{
    auto imported = std::make_unique<Imported>();
    imported->dialog.answer = [ok](TSequoraValues&) { return ok; };
    imported->result = ImportSequoraDocument(*imported->data, bytes, imported->dialog);
    return imported;
}

TEST(SequoraDocument, RecordsOfTheDocument)
{
    const struct {
        const char* name;
        std::function<void(SequoraDocumentBuilder&)> change;
        std::function<void(const TQuintMesure&)> expect;
    } cases[] = {
        {"IP windows of a 2000 ms pulse",
         [](SequoraDocumentBuilder& d) { d.entries[0].windows = {100, 80, 60, 40}; },
         [](const TQuintMesure& r) {
             // Each window's value shows up as a tenth of itself in Mi. M is the mean of Mi
             // weighted by the window times, less 0.05: the weights 120 + 220 + 420 + 820 sum to
             // 1580.
             const float m[4] = {10, 8, 6, 4};
             const float tm[4] = {120, 220, 420, 820};
             for (int w = 0; w < 4; ++w) {
                 EXPECT_FLOAT_EQ(r.Mi[w], m[w]);
                 EXPECT_FLOAT_EQ(r.TM[w], tm[w]);
             }
             EXPECT_FLOAT_EQ(r.M, (1200.0f + 1760.0f + 2520.0f + 3280.0f) / 1580.0f - 0.05f);
             EXPECT_FLOAT_EQ(r.Mdly, 160);
             EXPECT_FLOAT_EQ(r.Time, 2000);
         }},
        {"pulse code 1 and 2",
         [](SequoraDocumentBuilder& d) {
             d.pulseCode = 2;
             d.entries[0].windows = {10, 20, 30, 40};
         },
         [](const TQuintMesure& r) {
             EXPECT_FLOAT_EQ(r.Time, 500);
             EXPECT_FLOAT_EQ(r.TM[1], 180);
             EXPECT_FLOAT_EQ(r.TM[2], 0);
             // (80 x 1 + 180 x 2) / 260 - 0.05
             EXPECT_FLOAT_EQ(r.M, 440.0f / 260.0f - 0.05f);
         }},
        {"without IP",
         [](SequoraDocumentBuilder& d) {
             d.ipFlag = 0;
             d.pulseCode = 1;
         },
         [](const TQuintMesure& r) {
             // With ipFlag 0, the chargeability fields stay zero. Pulse code 1 gives a Time of
             // 1000, against 2000 by default and 500 for code 2.
             EXPECT_EQ(r.M, 0);
             EXPECT_EQ(r.Mdly, 0);
             EXPECT_EQ(r.Mi[0], 0);
             EXPECT_EQ(r.TM[0], 0);
             EXPECT_FLOAT_EQ(r.Time, 1000);
             EXPECT_FLOAT_EQ(r.Vp, 10);
             EXPECT_FLOAT_EQ(r.In, 2);
             EXPECT_FLOAT_EQ(r.Dev, 3);
         }},
        {"a chargeability below the offset stays",
         [](SequoraDocumentBuilder& d) { d.entries[0].windows = {1, 0, 0, 0}; },
         [](const TQuintMesure& r) { EXPECT_FLOAT_EQ(r.M, 0.1f * 120.0f / 1580.0f); }},
        {"electrodes from the table, B at infinity",
         [](SequoraDocumentBuilder& d) { d.entries[0].abmn = {1, 0, 7, 8}; },
         [](const TQuintMesure& r) {
             // Electrode numbers count from 1, so A = 1 is (0, 1, 0.5). B = 0 puts B at 99999,
             // 99999 with z 0. M = 7 and N = 8 are at x 30 and 35. ElArray is 10 because the
             // default dialog answer keeps the offered array.
             EXPECT_EQ(r.HasXyz, 1);
             EXPECT_EQ(r.ElArray, 10);
             EXPECT_FLOAT_EQ(r.xA, 0);
             EXPECT_FLOAT_EQ(r.yA, 1);
             EXPECT_FLOAT_EQ(r.zA, 0.5f);
             EXPECT_FLOAT_EQ(r.xB, 99999.0f);
             EXPECT_FLOAT_EQ(r.yB, 99999.0f);
             EXPECT_EQ(r.zB, 0);
             EXPECT_FLOAT_EQ(r.xM, 30);
             EXPECT_FLOAT_EQ(r.xN, 35);
             EXPECT_FLOAT_EQ(r.zN, 0.5f);
         }},
        {"Rho of a current too small",
         [](SequoraDocumentBuilder& d) { d.entries[0].in = 0.0005f; },
         [](const TQuintMesure& r) { EXPECT_EQ(r.Rho, 0); }},
        {"Rho of a negative factor",
         [](SequoraDocumentBuilder& d) {
             d.entries[0].in = 2;
             d.entries[0].vp = 10;
             d.entries[0].k = -6.28f;
         },
         [](const TQuintMesure& r) { EXPECT_FLOAT_EQ(r.Rho, 31.4f); }},
        {"Rho from a current of exactly 0.001",
         [](SequoraDocumentBuilder& d) {
             d.entries[0].in = 0.001f;
             d.entries[0].vp = 1;
             d.entries[0].k = 1;
         },
         [](const TQuintMesure& r) { EXPECT_FLOAT_EQ(r.Rho, 1.0f / 0.001f); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SequoraDocumentBuilder document = EightElectrodes();
        c.change(document);
        const auto imported = Import(document.Build());
        ASSERT_EQ(imported->result, TSequoraImportResult::Imported);
        ASSERT_EQ(imported->data->RecordCount(), 1);
        c.expect(*imported->data->Record(0));
    }
}

TEST(SequoraDocument, TheDialogShowsTheArraysAndTheComment)
{
    SequoraDocumentBuilder document = EightElectrodes();
    // Only the field's first 32 characters reach the comment.
    document.text1 = QByteArray(40, 'a');  // longer than its field of 32: the field ends it
    document.text2 = QByteArray(48, 'b');
    document.text3 = QByteArray(10, 'c');
    document.area = 12.5f;
    document.line = 3;
    document.stackMin = 4;
    document.stackMax = 16;
    document.qmax = 7;
    auto imported = std::make_unique<Imported>();
    // The answer picks array 1 after the dialog offered 10. The choice is applied to the record.
    imported->dialog.answer = [](TSequoraValues& values) {
        values.arrayIndex = 1;
        return true;
    };
    imported->result = ImportSequoraDocument(*imported->data, document.Build(), imported->dialog);
    ASSERT_EQ(imported->result, TSequoraImportResult::Imported);

    const TSequoraValues& offered = imported->dialog.Offered();
    EXPECT_EQ(offered.arrayNames.size(), 16);
    EXPECT_EQ(offered.arrayNames[10], QStringLiteral("Mixed / non conventional"));
    EXPECT_EQ(offered.arrayIndex, 10);
    // The values as the regional settings write them.
    const QString area = FloatToText(12.5, NumberSeparators::Regional());
    // The three texts and the header values are joined with CR LF, one line each. The same text
    // goes into the dialog and into the data set's comment.
    const QString expected = QString(32, 'a') + "\r\n" + QString(48, 'b') + "\r\n" + QString(10, 'c') +
                             "\r\nArea : " + area + "\r\nLine : 3\r\nStack min/Max : 4 / 16\r\nQmax : 7\r\n";
    EXPECT_EQ(offered.comment, expected);
    EXPECT_EQ(imported->data->CommentText(), expected);
    EXPECT_EQ(imported->data->Record(0)->ElArray, 1);
}

// The image is what the data set's writer makes of the records, and a data
// file written from it opens again as the same class with the same records.
TEST(SequoraDocument, TheImageIsADataFileOfTheSequenceClass)
{
    // A line of 24 electrodes with 40 entries gives 40 records of 248 bytes each after the header.
    SequoraDocumentBuilder document = SequoraDocumentBuilder::Line(24, 2.0f, 40);
    const auto imported = Import(document.Build());
    ASSERT_EQ(imported->result, TSequoraImportResult::Imported);
    TKytralSequora& data = *imported->data;
    ASSERT_EQ(data.RecordCount(), 40);
    const QByteArray image = data.FStream.Bytes();
    ASSERT_EQ(image.size(), TKytral::kHeaderSize + 40 * 248);
    uint32_t version = 0;
    std::memcpy(&version, image.constData(), 4);
    EXPECT_EQ(version, 0x80000002u);
    EXPECT_EQ(DeviceTypeOfFile(image), 3);
    // QByteArray built from a char pointer stops at the first NUL, so this compares the comment
    // stored from byte 5 up to its terminator.
    EXPECT_EQ(QByteArray(image.constData() + 5), data.CommentText().toLatin1());
    EXPECT_EQ(std::memcmp(image.constData() + TKytral::kHeaderSize + 39 * 248, data.Record(39), 248), 0);

    // The device type read from the image selects the class through the registry. Loading the same
    // bytes must give back each record byte for byte.
    const std::unique_ptr<TKytral> reopened = DataSetClasses().Create(DeviceTypeOfFile(image));
    ASSERT_NE(dynamic_cast<TKytralSequora*>(reopened.get()), nullptr);
    reopened->FStream.Assign(image);
    reopened->LoadFromStream();
    ASSERT_EQ(reopened->RecordCount(), 40);
    for (int row = 0; row < 40; ++row)
        EXPECT_EQ(std::memcmp(reopened->Record(row), data.Record(row), 248), 0) << row;
    EXPECT_EQ(reopened->FDeviceType, 3);
}

TEST(SequoraDocument, AShortDocumentKeepsTheEntriesReadWhole)
{
    // As the cuts show, a reading takes 18 bytes and a quadripole 14. Any cut inside a reading
    // drops that whole reading, and once no reading is left, cutting into the quadripoles gives no
    // records and still counts as imported.
    const struct {
        const char* name;
        int cutBytes;  // from the end of a document of 5 entries with IP
        int records;
    } cases[] = {
        {"the last reading cut", 1, 4},
        {"the last reading gone", 18, 4},
        {"two readings gone", 36, 3},
        {"every reading gone, quadripoles whole", 5 * 18, 0},
        {"half the quadripoles", 5 * 18 + 3 * 14, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = SequoraDocumentBuilder::Line(8, 1.0f, 5).Build();
        const auto imported = Import(bytes.left(bytes.size() - c.cutBytes));
        ASSERT_EQ(imported->result, TSequoraImportResult::Imported);
        EXPECT_EQ(imported->data->RecordCount(), c.records);
    }
    // The header claims more quadripoles than follow: the readings are looked
    // for after all of them, where nothing is.
    SequoraDocumentBuilder claims = SequoraDocumentBuilder::Line(8, 1.0f, 5);
    // Two extra quadripoles move the readings' start 28 bytes further on. Of the 90 reading bytes,
    // 62 remain, which hold 3 whole readings of 18.
    claims.quadripoleCount = 7;
    const auto imported = Import(claims.Build());
    ASSERT_EQ(imported->result, TSequoraImportResult::Imported);
    EXPECT_EQ(imported->data->RecordCount(), 3);
}

TEST(SequoraDocument, UnvalidDocumentsAreRefusedBeforeTheDialog)
{
    // Each change must be rejected before the dialog is shown and before any record is added.
    const struct {
        const char* name;
        std::function<void(SequoraDocumentBuilder&)> change;
    } cases[] = {
        {"wrong magic", [](SequoraDocumentBuilder& d) { d.magic = "_DOX_"; }},
        {"wrong program word", [](SequoraDocumentBuilder& d) { d.program = "Sequorb"; }},
        {"300 electrodes", [](SequoraDocumentBuilder& d) { d.electrodeCount = 300; }},
        {"a negative electrode count", [](SequoraDocumentBuilder& d) { d.electrodeCount = -1; }},
        {"a negative quadripole count", [](SequoraDocumentBuilder& d) { d.quadripoleCount = -2; }},
        {"pulse code 3", [](SequoraDocumentBuilder& d) { d.pulseCode = 3; }},
        {"pulse code -1", [](SequoraDocumentBuilder& d) { d.pulseCode = -1; }},
        {"electrode 9 of 8", [](SequoraDocumentBuilder& d) { d.entries[0].abmn[3] = 9; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SequoraDocumentBuilder document = EightElectrodes();
        c.change(document);
        auto imported = std::make_unique<Imported>();
        imported->result = ImportSequoraDocument(*imported->data, document.Build(), imported->dialog);
        EXPECT_EQ(imported->result, TSequoraImportResult::UnvalidFile);
        EXPECT_TRUE(imported->dialog.shown.empty());
        EXPECT_EQ(imported->data->RecordCount(), 0);
    }
    auto header = std::make_unique<Imported>();
    // A document cut to its first 178 bytes is also refused.
    header->result = ImportSequoraDocument(*header->data, EightElectrodes().Build().left(178), header->dialog);
    EXPECT_EQ(header->result, TSequoraImportResult::UnvalidFile);
}

TEST(SequoraDocument, CancelLeavesTheDataSetEmpty)
{
    // The dialog's Cancel leaves neither records nor stream bytes in the data set.
    const auto imported = Import(EightElectrodes().Build(), false);
    EXPECT_EQ(imported->result, TSequoraImportResult::Cancelled);
    EXPECT_EQ(imported->data->RecordCount(), 0);
    EXPECT_EQ(imported->data->FStream.Size(), 0);
}

}  // namespace
