/*
 * Parses a sequence-program document from raw bytes into a bounded TSequoraDocument and turns its
 * entries into data-set records. ReadSequoraDocument checks the header's words, counts and pulse
 * code. It reads as many electrodes and quadripole/reading pairs as the bytes hold whole, and
 * rejects any quadripole naming an electrode beyond the table. ImportSequoraDocument reads first
 * and asks the dialog. Only on OK does it set the comment and call BuildSequoraRecords, which
 * clears the records, fills one per entry and builds the file image. FillRecord indexes the timing
 * and electrode tables relying on the reader's checks.
 */
#include "positioning/SequoraDocument.h"

#include "common/TKytralSequora.h"
#include "download/K4SequoraLayout.h"
#include "download/SequenceSurvey.h"
#include "platform/Cp1252.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr char kMagic[] = "_DOC_";
constexpr char kProgram[] = "Sequora";
// The reader refuses a PulseCode outside 0 .. kPulseCodes - 1, and FillRecord then uses the code
// as a timing-table index.
constexpr int kPulseCodes = 3;
// A current below this gives Rho 0 instead of a division by a near-zero current.
constexpr float kLeastCurrent = 0.001f;
// The plan coordinates given to an electrode numbered below 1.
constexpr float kRemote = 99999.0f;

// The value of type T at offset, whole; bytes the caller checked are there.
template <typename T>
T ValueAt(QByteArrayView bytes, qint64 offset, qint64 size = qint64(sizeof(T)))
{
    // The value starts zeroed, so a copy shorter than T, such as a reading without IP windows,
    // leaves the trailing fields zero.
    T value{};
    std::memcpy(&value, bytes.data() + offset, std::size_t(size));
    return value;
}

// How many entries of size bytes from start the document holds whole, at most count.
qint64 EntriesHeld(QByteArrayView bytes, qint64 start, qint64 size, qint64 count)
{
    // A start at or past the end holds nothing; otherwise integer division drops a partial entry.
    // Example: 30 bytes left with 14-byte entries hold 2.
    if (start >= bytes.size())
        return 0;
    return std::min(count, (bytes.size() - start) / size);
}

bool ElectrodesInTable(const TSequoraQuadripole& quadripole, int electrodeCount)
{
    // Only the upper bound is tested, because numbers below 1 are valid as electrodes at infinity;
    // with an empty table any number of 1 or more fails.
    for (const int16_t number : {quadripole.A, quadripole.B, quadripole.M, quadripole.N}) {
        if (number > electrodeCount)
            return false;
    }
    return true;
}

void PlaceElectrode(const TSequoraDocument& document, int16_t number, float& x, float& y, float& z)
{
    if (number < 1) {
        x = kRemote;
        y = kRemote;
        z = 0;
        return;
    }
    // The reader has checked that number is at most the electrode count, and the table was sized
    // to that count, so number - 1 is in range.
    const TSequoraElectrode& electrode = document.electrodes[std::size_t(number - 1)];
    x = electrode.X;
    y = electrode.Y;
    z = electrode.Z;
}

void FillRecord(TQuintMesure& record, const TSequoraDocument& document, std::size_t entry, int16_t array)
{
    const TK3mTiming& timing = kK3mTimingTable[document.header.PulseCode];
    const TSequoraQuadripole& quadripole = document.quadripoles[entry];
    const TSequoraReading& reading = document.readings[entry];
    record.HasXyz = 1;
    record.ElArray = array;
    record.Time = timing.Time;
    if (document.HasIpWindows()) {
        record.Mdly = kSequenceMdly;
        for (int w = 0; w < 4; ++w) {
            // Windows are stored in tenths. Example: 125 becomes 12.5.
            record.Mi[w] = float(reading.Window[w]) / 10.0f;
            record.TM[w] = timing.Width[w];
        }
        // The chargeability is computed only after every Mi and TM is set, since it is read from
        // the record.
        record.M = WeightedChargeability(record);
    }
    record.Vp = reading.Vp;
    record.In = reading.In;
    // Example: K 10, Vp 0.5 and In 0.1 give Rho 50.
    record.Rho = reading.In >= kLeastCurrent ? std::fabs(quadripole.K * reading.Vp / reading.In) : 0.0f;
    record.Dev = reading.Dev;
    PlaceElectrode(document, quadripole.A, record.xA, record.yA, record.zA);
    PlaceElectrode(document, quadripole.B, record.xB, record.yB, record.zB);
    PlaceElectrode(document, quadripole.M, record.xM, record.yM, record.zM);
    PlaceElectrode(document, quadripole.N, record.xN, record.yN, record.zN);
}

}  // namespace

std::optional<TSequoraDocument> ReadSequoraDocument(QByteArrayView bytes)
{
    // Bytes shorter than the header give no document.
    if (bytes.size() < qsizetype(sizeof(TSequoraHeader)))
        return std::nullopt;
    TSequoraDocument document;
    TSequoraHeader& header = document.header;
    header = ValueAt<TSequoraHeader>(bytes, 0);
    if (std::memcmp(header.Magic, kMagic, sizeof header.Magic) != 0 ||
        std::memcmp(header.Program, kProgram, sizeof header.Program) != 0)
        return std::nullopt;
    const int electrodeCount = header.ElectrodeCount;
    const int quadripoleCount = header.QuadripoleCount;
    // Negative counts and unknown pulse codes are refused; the quadripole count has no upper limit
    // here, since the entries are bounded by the bytes held.
    if (electrodeCount < 0 || electrodeCount > TSequoraDocument::kMaxElectrodes || quadripoleCount < 0 ||
        header.PulseCode < 0 || header.PulseCode >= kPulseCodes)
        return std::nullopt;

    const qint64 electrodesStart = qint64(sizeof(TSequoraHeader));
    // Offsets are computed in 64 bits so that count times size cannot overflow. Example: 10
    // electrodes put the quadripoles at 179 + 160 = 339.
    const qint64 quadripolesStart = electrodesStart + qint64(electrodeCount) * qint64(sizeof(TSequoraElectrode));
    const qint64 readingsStart = quadripolesStart + qint64(quadripoleCount) * qint64(sizeof(TSequoraQuadripole));
    // Readings are 18 bytes with IP windows and 10 without, which also moves nothing but their
    // stride.
    const qint64 readingSize =
        document.HasIpWindows() ? qint64(sizeof(TSequoraReading)) : TSequoraDocument::kShortReadingSize;

    // The table is sized to the full count, zero-filled, so that every electrode number passing
    // the check indexes it even when the bytes end early.
    document.electrodes.resize(std::size_t(electrodeCount), TSequoraElectrode{});
    const qint64 electrodesHeld =
        EntriesHeld(bytes, electrodesStart, qint64(sizeof(TSequoraElectrode)), electrodeCount);
    for (qint64 e = 0; e < electrodesHeld; ++e)
        document.electrodes[std::size_t(e)] =
            ValueAt<TSequoraElectrode>(bytes, electrodesStart + e * qint64(sizeof(TSequoraElectrode)));

    // An entry needs both its quadripole and its reading whole, so the smaller of the two counts
    // is used.
    const qint64 entries =
        std::min(EntriesHeld(bytes, quadripolesStart, qint64(sizeof(TSequoraQuadripole)), quadripoleCount),
                 EntriesHeld(bytes, readingsStart, readingSize, quadripoleCount));
    document.quadripoles.reserve(std::size_t(entries));
    document.readings.reserve(std::size_t(entries));
    for (qint64 i = 0; i < entries; ++i) {
        const auto quadripole =
            ValueAt<TSequoraQuadripole>(bytes, quadripolesStart + i * qint64(sizeof(TSequoraQuadripole)));
        // A single quadripole naming an electrode beyond the table rejects the whole document.
        if (!ElectrodesInTable(quadripole, electrodeCount))
            return std::nullopt;
        document.quadripoles.push_back(quadripole);
        document.readings.push_back(ValueAt<TSequoraReading>(bytes, readingsStart + i * readingSize, readingSize));
    }
    return document;
}

QString SequoraComment(const TSequoraHeader& header)
{
    const QString newLine = QStringLiteral("\r\n");
    return Cp1252::FieldText(header.Text1, sizeof header.Text1) + newLine +
           Cp1252::FieldText(header.Text2, sizeof header.Text2) + newLine +
           Cp1252::FieldText(header.Text3, sizeof header.Text3) +
           SurveyCommentLines(header.Area, header.Line, header.StackMin, header.StackMax, header.Qmax);
}

void BuildSequoraRecords(TKytral& data, const TSequoraDocument& document, int16_t array)
{
    // Old records are cleared before the new ones are appended.
    data.ClearRecords();
    for (std::size_t entry = 0; entry < document.quadripoles.size(); ++entry) {
        TQuintMesure* record = data.AppendRecord();
        // A null record ends filling, and the entries after it are dropped.
        if (!record)
            break;
        FillRecord(*record, document, entry, array);
    }
    // The file image is built once, after every record is filled.
    data.SaveToStream(2, false, 0, 0);
}

TSequoraImportResult ImportSequoraDocument(TKytralSequora& data, QByteArrayView bytes,
                                           TCommandDialog<TSequoraValues>& dialog)
{
    const std::optional<TSequoraDocument> document = ReadSequoraDocument(bytes);
    if (!document)
        return TSequoraImportResult::UnvalidFile;
    const QString comment = SequoraComment(document->header);
    // The dialog opens with the mixed array chosen and the comment built from the header.
    TSequoraValues values{data.FArrayNames, ElectrodeArray::Mixed, comment};
    if (!dialog.Execute(values))
        return TSequoraImportResult::Cancelled;
    // The comment and records are changed only after OK.
    data.SetCommentText(comment);
    BuildSequoraRecords(data, *document, int16_t(values.arrayIndex));
    return TSequoraImportResult::Imported;
}
