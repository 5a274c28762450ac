/*
 * Turns a raw transfer dump into data sets, one data file at a time. LoadRawDump finds the first
 * 0xA5 0xA5 mark, and ReadDataFile fills the shared FDataFile with a header, quadrupole and
 * measurement tables read through ReadEntries. ConvertDataFile then locates the matching .sqx
 * sequence file on disk or through a dialog. It builds one measurement record per measurement,
 * with electrode positions when the sequence fits, rebuilds the image and offers to save it as a
 * .bin file. StartTransfer resets the limit warning and the proposed save folder once per dump.
 */
#include "download/TKytralK4SequoraII.h"

#include "download/SequenceSurvey.h"

#include "platform/AppError.h"
#include "platform/Cp1252.h"
#include "platform/Interaction.h"
#include "platform/MemoryStream.h"
#include "platform/Progress.h"
#include "platform/SafeFileName.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <cstring>
#include <exception>

namespace K4SequoraText {

QString FileRequired(const QString& name)
{
    return QStringLiteral("Can't find ") + name + QStringLiteral("; this file is required to create bin file");
}

QString EntryLimit()
{
    return QString::number(kK3mMaxEntries) + QStringLiteral(" quadrupoles max kept per data file");
}

QString UnknownTimingCode(int code)
{
    return QStringLiteral("Unknown timing code ") + QString::number(code) + QStringLiteral(": chargeability set to 0");
}

}  // namespace K4SequoraText

namespace {

// Each data file in a transfer starts with two of these bytes in a row.
constexpr uint8_t kFileMark = 0xA5;
// Currents at or below this give resistivity 0 instead of a division by a near-zero current.
constexpr double kLeastCurrent = 0.001;
// The default-constructed timing used for a timing code outside the table.
constexpr TK3mTiming kNoTiming{};
const QString kWarningCaption = QStringLiteral("WARNING");

// The folder the save dialog proposes: the program's own when it may be
// written, else the user's documents.
QString DataFileFolder()
{
    // With no application object there is no program folder, and the documents folder is used.
    const QString programFolder =
        QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
    if (!programFolder.isEmpty() && QFileInfo(programFolder).isWritable())
        return programFolder;
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString CleanName(const TK3mDataFile& file)
{
    return SafeFileName(Cp1252::Decode(file.NameBytes()));
}

bool IsElectrodeIndex(int index) { return index >= 0 && index < kK3mMaxElectrodes; }

bool SameElectrodes(const TSqxQuad& row, const TK3mQuad& quad)
{
    // Indexes are range-checked first, so an out-of-range index never matches, even when both
    // sides hold the same value.
    return IsElectrodeIndex(row.A) && IsElectrodeIndex(row.B) && IsElectrodeIndex(row.M) &&
           IsElectrodeIndex(row.N) && row.A == quad.A && row.B == quad.B && row.M == quad.M && row.N == quad.N;
}

bool SequenceFits(const TSqxFile& sequence, const TK3mDataFile& file)
{
    const TK3mFileHeader& header = file.Header;
    // The counts must agree and the quad count must fit the table. Only then are the first
    // QuadCount rows compared one by one.
    if (sequence.ElectrodeCount != header.ElectrodeCount || sequence.QuadCount != header.QuadCount ||
        header.QuadCount > kK3mMaxEntries)
        return false;
    for (int i = 0; i < file.QuadCount; ++i) {
        if (!SameElectrodes(sequence.Quads[i], file.Quads[std::size_t(i)]))
            return false;
    }
    return true;
}

QString CommentOf(const TSqxFile& sequence, const TK3mFileHeader& header)
{
    // Title is read as an 8-byte field, and the survey lines follow it.
    return Cp1252::FieldText(sequence.Title, 8) +
           SurveyCommentLines(header.Area, header.Line, header.StackMin, header.StackMax, header.Qmax);
}

void PlaceElectrodes(const TSqxFile& sequence, int row, TQuintMesure& record)
{
    const TSqxQuad& quad = sequence.Quads[row];
    const int16_t indexes[4] = {quad.A, quad.B, quad.M, quad.N};
    float* x[4] = {&record.xA, &record.xB, &record.xM, &record.xN};
    float* y[4] = {&record.yA, &record.yB, &record.yM, &record.yN};
    float* z[4] = {&record.zA, &record.zB, &record.zM, &record.zN};
    for (int e = 0; e < 4; ++e) {
        // Rows past the quadrupoles that were checked may name anything.
        if (!IsElectrodeIndex(indexes[e]))
            continue;
        const TSqxElectrode& electrode = sequence.Electrodes[indexes[e]];
        *x[e] = electrode.X;
        *y[e] = electrode.Y;
        *z[e] = electrode.Z;
    }
}

enum class NextFile { Found, End, Cut };

// After a data file: the next 0xA5 0xA5, the end of the stream, or a lone 0xA5
// at its end.
NextFile FindNextFile(MemoryStream& raw)
{
    uint8_t byte = 0;
    for (;;) {
        // Scans a byte at a time, so a mark at any offset is found. Example: A5 12 A5 A5 consumes
        // A5 and 12, then finds the mark in the last two bytes.
        if (!raw.ReadValue(byte))
            return NextFile::End;
        if (byte != kFileMark)
            continue;
        if (!raw.ReadValue(byte))
            return NextFile::Cut;
        if (byte == kFileMark)
            return NextFile::Found;
    }
}

// The first 0xA5 0xA5 word at an even offset; the stream's end when there is none.
void FindFirstFile(MemoryStream& raw)
{
    const qint64 size = raw.Size();
    const auto* bytes = reinterpret_cast<const uint8_t*>(raw.Data());
    qint64 at = 0;
    // Steps by two, so a mark starting at an odd offset is not seen here.
    for (; at + 2 <= size; at += 2) {
        if (bytes[at] == kFileMark && bytes[at + 1] == kFileMark) {
            raw.Seek(at + 2);
            return;
        }
    }
    raw.Seek(size);
}

// The parts of the data files in a transfer file.
class StreamEntries final : public TKytralK4SequoraII::EntrySource {
public:
    explicit StreamEntries(MemoryStream& raw) : m_raw(raw) {}
    bool Read(void* entry, int size) override { return m_raw.Read(entry, size) == size; }
    // Clamped so a filler count past the data leaves the stream at its end.
    void SkipFiller(int count) override { m_raw.Seek(std::min(m_raw.Size(), m_raw.Position() + count)); }

private:
    MemoryStream& m_raw;
};

}  // namespace

bool SequenceFileSource::Exists(const QString& path) const
{
    return QFileInfo(path).isFile();
}

QByteArray SequenceFileSource::Read(const QString& path, qint64 maxSize) const
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Reads at most maxSize bytes. A file that cannot be opened yields an empty array.
    return file.read(maxSize);
}

const SequenceFileSource& SequenceFileSource::Disk()
{
    static const SequenceFileSource disk;
    return disk;
}

QByteArray TK3mDataFile::NameBytes() const
{
    return Cp1252::FieldBytes(Header.Name, sizeof Header.Name);
}

TKytralK4SequoraII::TKytralK4SequoraII()
{
    FDeviceType = DeviceType::K4SequoraII;
}

void TKytralK4SequoraII::Clear()
{
    TKytral::Clear();
    FDeviceType = DeviceType::K4SequoraII;
    // The tables beyond the counts are never read.
    FDataFile.Header = {};
    FDataFile.QuadCount = 0;
    FDataFile.MeasureCount = 0;
    // The entry-limit warning may be shown again for the next transfer.
    m_limitWarned = false;
}

QString TKytralK4SequoraII::SequenceFileName(const TK3mDataFile& file)
{
    const TK3mFileHeader& header = file.Header;
    // Example: a cleaned name LINE1 with 64 electrodes, 300 quadrupoles and file number 2 gives
    // "LINE1_E64_Q300_#2.sqx".
    return QStringLiteral("%1_E%2_Q%3_#%4.sqx")
        .arg(CleanName(file), QString::number(header.ElectrodeCount), QString::number(header.QuadCount),
             QString::number(header.FileNumber));
}

QString TKytralK4SequoraII::DataFileName(const TK3mDataFile& file, int fileNumber)
{
    QString name = CleanName(file);
    // Only the text from the last dot on is dropped: "A.B.C" with file 3 gives "A.B_3.bin". A name
    // without a dot is kept whole.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    return QStringLiteral("%1_%2.bin").arg(name, QString::number(fileNumber));
}

void TKytralK4SequoraII::ConvertDataFile(const TK3mDataFile& file, const QString& sequenceFolder, int fileNumber)
{
    const std::optional<QString> path = LocateSequenceFile(file, sequenceFolder);
    if (!path) {
        // Left out: the records of the previous data file stay, and the image
        // must still hold them for the refresh that follows.
        SaveToStream(2, false, 0, 0);
        return;
    }
    TSqxFile sequence;
    ReadSequenceFile(*path, sequence);
    // A sequence that does not fit still supplies the comment, but the records get the Mixed array
    // code and no electrode positions.
    const bool fits = SequenceFits(sequence, file);
    if (!fits)
        UserInteraction().ShowMessage(K4SequoraText::BadDataFile);
    SetCommentText(CommentOf(sequence, file.Header));
    BuildRecords(file, fits ? &sequence : nullptr);
    // Whole, not just its head: a cancelled save must not leave an image that
    // reads back without records.
    SaveToStream(2, false, 0, 0);
    OfferToSave(file, fileNumber);
}

std::optional<QString> TKytralK4SequoraII::LocateSequenceFile(const TK3mDataFile& file, const QString& sequenceFolder)
{
    const QString builtName = SequenceFileName(file);
    // Each pass tries sequenceFolder/Kytral first and then the dialog. Retry goes round again, and
    // any other answer gives up.
    for (;;) {
        QString path;
        if (!sequenceFolder.isEmpty())
            path = QDir(QDir(sequenceFolder).filePath(QStringLiteral("Kytral"))).filePath(builtName);
        QString shownName = builtName;
        // The dialog opens only when the built path is missing. A cancelled dialog leaves path as
        // it was, so the check below fails again.
        if (path.isEmpty() || !m_sequences->Exists(path)) {
            FSequenceDialog.defaultExtension = QStringLiteral("sqx");
            FSequenceDialog.SetFilter(K4SequoraText::SequenceFilter);
            FSequenceDialog.folder = sequenceFolder;
            FSequenceDialog.fileName = builtName;
            if (FSequenceDialog.Execute(UserInteraction())) {
                path = FSequenceDialog.fileName;
                shownName = path;
            }
        }
        if (!path.isEmpty() && m_sequences->Exists(path))
            return path;
        const MessageRequest request{K4SequoraText::FileRequired(shownName), K4SequoraText::FileRequiredCaption,
                                     MessageIcon::Error, MessageButtons::RetryCancel};
        if (UserInteraction().Message(request) != IdRetry)
            return std::nullopt;
    }
}

void TKytralK4SequoraII::ReadSequenceFile(const QString& path, TSqxFile& sequence) const
{
    // What a short file leaves out: no electrodes and rows that end no list.
    static const TSqxFile empty = [] {
        TSqxFile none;
        std::memset(&none, 0, sizeof none);
        for (TSqxQuad& row : none.Quads)
            row.Last = -1;
        return none;
    }();
    // Starting from the template, a file shorter than TSqxFile leaves the rest zero, with Last at
    // -1 in every row.
    sequence = empty;
    const QByteArray bytes = m_sequences->Read(path, qint64(sizeof sequence));
    // Copies no more than the bytes read and no more than the structure holds.
    std::memcpy(&sequence, bytes.constData(), std::min(sizeof sequence, std::size_t(bytes.size())));
}

void TKytralK4SequoraII::BuildRecords(const TK3mDataFile& file, const TSqxFile* sequence)
{
    const TK3mFileHeader& header = file.Header;
    // A code at or past kK3mTimingCodes is warned about for each data file and given kNoTiming.
    const bool knownTiming = header.TimingCode < kK3mTimingCodes;
    if (!knownTiming)
        UserInteraction().Warning(K4SequoraText::UnknownTimingCode(header.TimingCode), kWarningCaption);
    const TK3mTiming& timing = knownTiming ? kK3mTimingTable[header.TimingCode] : kNoTiming;
    // The sequence's own code, also one outside the table: other programs
    // read the file, and whatever names a code falls back to code 10's name.
    const int16_t array = sequence ? int16_t(sequence->ElArray) : int16_t(ElectrodeArray::Mixed);
    ClearRecords();
    for (int i = 0; i < file.MeasureCount; ++i) {
        TQuintMesure* record = AppendRecord();
        // A null record means no more can be held. The records built so far stay.
        if (!record)
            return;
        const TK3mMeasure& measure = file.Measures[std::size_t(i)];
        // Measurements past the kept quadrupoles get K 0, and so resistivity 0.
        const float k = i < file.QuadCount ? file.Quads[std::size_t(i)].K : 0.0f;
        record->ElArray = array;
        record->Time = timing.Time;
        record->Mdly = kSequenceMdly;
        record->HasXyz = 1;
        record->Sp = header.Sp;
        record->Vp = measure.Vp;
        record->In = measure.In;
        record->Dev = measure.Dev;
        // Example: K 10, Vp 50 and In 2 give 10 * 50 / 2 = 250, while In 0.0005 gives 0. The
        // result is computed in double, then narrowed to float.
        record->Rho = double(record->In) > kLeastCurrent ? float(double(k) * record->Vp / record->In) : 0.0f;
        for (int w = 0; w < 4; ++w) {
            record->TM[w] = timing.Width[w];
            // Window values are stored in tenths: 123 gives 12.3.
            record->Mi[w] = float(measure.Window[w]) / 10.0f;
        }
        record->M = WeightedChargeability(*record);
        if (sequence)
            PlaceElectrodes(*sequence, i, *record);
    }
}

void TKytralK4SequoraII::OfferToSave(const TK3mDataFile& file, int fileNumber)
{
    FSaveDialog.defaultExtension = QStringLiteral("bin");
    FSaveDialog.SetFilter(K4SequoraText::DataFileFilter);
    FSaveDialog.overwritePrompt = true;
    // Worked out once per transfer, since StartTransfer resets it, then proposed for every file of
    // the dump.
    if (!m_saveFolder)
        m_saveFolder = DataFileFolder();
    FSaveDialog.folder = *m_saveFolder;
    FSaveDialog.fileName = DataFileName(file, fileNumber);
    // True only when the user accepted the dialog and the save was made.
    m_lastFileSaved = false;
    if (FSaveDialog.Execute(UserInteraction())) {
        SaveToFile(FSaveDialog.fileName);
        m_lastFileSaved = true;
    }
}

void TKytralK4SequoraII::StartTransfer()
{
    FStream.Rewind();
    m_limitWarned = false;
    m_saveFolder.reset();
}

void TKytralK4SequoraII::NoteEntryLimit()
{
    if (m_limitWarned)
        return;
    m_limitWarned = true;
    UserInteraction().Warning(K4SequoraText::EntryLimit(), kWarningCaption);
}

template <typename Entry, std::size_t N>
TKytralK4SequoraII::EntriesRead TKytralK4SequoraII::ReadEntries(EntrySource& source, int count,
                                                                  std::array<Entry, N>& table)
{
    ProgressReporter& bar = Progress();
    bar.SetRange(0, count);
    // Entries beyond the table's N slots are still read, into a scratch entry, so the source stays
    // in step. Example: count 1200 with N 1000 reads 1200 and keeps 1000.
    const int kept = std::min(count, int(N));
    if (count > kept)
        NoteEntryLimit();
    Entry dropped;
    for (int i = 0; i < count; ++i) {
        if (!source.Read(i < kept ? &table[std::size_t(i)] : &dropped, int(sizeof(Entry))))
            return {std::min(i, kept), false};
        if (i % 64 == 0)
            bar.SetPosition(i);
    }
    return {kept, true};
}

TKytralK4SequoraII::FileRead TKytralK4SequoraII::ReadDataFile(EntrySource& source, int counter,
                                                              const TStatusText& status)
{
    Progress().SetPosition(0);
    TK3mDataFile& file = FDataFile;
    // Zeroed first, so a cut header leaves a file with no entries.
    file.QuadCount = 0;
    file.MeasureCount = 0;
    if (!source.Read(&file.Header, int(sizeof file.Header)))
        return FileRead::Cut;
    QString text = QStringLiteral("DataFile # ") + QString::number(counter) + QStringLiteral(" -> ") +
                   Cp1252::Decode(file.NameBytes());
    status(text);
    if (file.Header.MeasureCount == 0) {
        // A file without measurements skips QuadCount filler bytes and counts as whole.
        source.SkipFiller(file.Header.QuadCount);
        return FileRead::Whole;
    }
    status(text += QStringLiteral(" -> Quad."));
    const EntriesRead quads = ReadEntries(source, file.Header.QuadCount, file.Quads);
    // A cut quadrupole list makes the whole file cut, with QuadCount left at 0.
    if (!quads.complete)
        return FileRead::Cut;
    file.QuadCount = quads.kept;
    status(text += QStringLiteral(" -> Meas."));
    // A list cut short keeps the measurements that came whole.
    const EntriesRead measures = ReadEntries(source, file.Header.MeasureCount, file.Measures);
    file.MeasureCount = measures.kept;
    return measures.complete ? FileRead::Whole : FileRead::ShortMeasureList;
}

void TKytralK4SequoraII::LoadRawDump(MemoryStream& raw, const QString& sequenceFolder, const TStatusText& status)
{
    // A missing status callback becomes a no-op, so the callback can be called unconditionally.
    const TStatusText say = status ? status : [](const QString&) {};
    StartTransfer();
    raw.Rewind();
    FindFirstFile(raw);
    StreamEntries source(raw);
    bool converted = false;
    for (int counter = 1;; ++counter) {
        // A cut file ends the dump with the timeout message before any conversion of it.
        if (ReadDataFile(source, counter, say) == FileRead::Cut) {
            UserInteraction().ShowMessage(K4SequoraText::Timeout);
            break;
        }
        // Searched before converting. A lone trailing mark is reported only after this file is
        // converted.
        const NextFile next = FindNextFile(raw);
        try {
            // Set before the call, so a conversion that throws still counts as converted.
            converted = true;
            ConvertDataFile(FDataFile, sequenceFolder, counter);
        } catch (const std::exception& error) {
            const QString text = QString::fromUtf8(error.what());
            // An exception with an empty message is shown as the generic download error.
            UserInteraction().ShowMessage(text.isEmpty() ? K4SequoraText::DownloadError : text);
        }
        if (next == NextFile::Cut)
            UserInteraction().ShowMessage(K4SequoraText::Timeout);
        if (next != NextFile::Found)
            break;
    }
    // With no file converted, the image is still rebuilt whole.
    if (!converted)
        SaveToStream(2, false, 0, 0);
}
