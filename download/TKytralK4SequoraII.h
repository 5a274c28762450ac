#pragma once

#include "common/TKytral.h"
#include "download/K4SequoraLayout.h"
#include "platform/FileDialog.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class MemoryStream;
class TPortVirt;

// The fixed texts of the multi-electrode conversion and transfer-file reader.
namespace K4SequoraText {
inline const QString FileRequiredCaption = QStringLiteral("FILE REQUIRED");
inline const QString BadDataFile = QStringLiteral("Bad Kytral Data File");
inline const QString Timeout = QStringLiteral("TIMEOUT");
inline const QString DownloadError = QStringLiteral("Error during download");
inline const QString SequenceFilter = QStringLiteral("SequoraII File (*.sqx)|*.sqx");
inline const QString DataFileFilter = QStringLiteral("*.bin|*.bin");
inline const QString SerialPrompt = QStringLiteral("On KYTRAL select <SERIAL LINK> and follow further instruction");
inline const QString SerialPromptCaption = QStringLiteral("Download");
inline const QString Synchronisation = QStringLiteral("Synchronisation...");
inline const QString DownloadTimeout = QStringLiteral("DOWNLOAD TIMEOUT");
inline const QString MaybeIncomplete = QStringLiteral("The transfer may be incomplete.");
QString FileRequired(const QString& name);
QString EntryLimit();
QString UnknownTimingCode(int code);
}  // namespace K4SequoraText

// Where the conversion finds the sequence files; the disk unless replaced.
class SequenceFileSource {
public:
    virtual ~SequenceFileSource() = default;
    virtual bool Exists(const QString& path) const;
    // Up to maxSize bytes from the start of the file; nothing when it cannot be read.
    virtual QByteArray Read(const QString& path, qint64 maxSize) const;
    static const SequenceFileSource& Disk();
};

// One data file of the meter: its header and its two entry tables. The tables
// are fixed at the meter's limits; entries beyond them are read and dropped.
struct TK3mDataFile {
    TK3mFileHeader Header{};
    std::array<TK3mQuad, kK3mMaxEntries> Quads{};
    std::array<TK3mMeasure, kK3mMaxEntries> Measures{};
    // Entries held in the tables.
    int QuadCount = 0;
    int MeasureCount = 0;

    // The header's name, cut at its field and its first zero byte.
    QByteArray NameBytes() const;
};

// Data of the multi-electrode resistivity meter (device type 5): each data file
// it sends becomes native records placed by the sequence file that the
// sequence program wrote for the survey, and may be saved as its own data file.
class TKytralK4SequoraII : public TKytral {
public:
    using TStatusText = std::function<void(const QString& text)>;

    TKytralK4SequoraII();
    // Keeps the sequence source and the dialogs' last folders and types.
    void Clear() override;

    // Replaces the records by those of one data file (numbered from 1 in the
    // transfer), placed by its sequence file from sequenceFolder/Kytral, and
    // offers to save them. The file image always holds the records shown
    // afterwards, whether the user saved, cancelled or left the file out.
    void ConvertDataFile(const TK3mDataFile& file, const QString& sequenceFolder, int fileNumber);

    // Reads a ".k3m" transfer file from the stream's start and converts each
    // data file in it; status receives the progress lines.
    void LoadRawDump(MemoryStream& raw, const QString& sequenceFolder, const TStatusText& status = {});

    // Receives the data files the meter sends over the open port, pacing it
    // with 0x11 and 0x13, and converts each one as it comes; status receives
    // the progress lines. Afterwards the data set holds the records of the
    // last file converted. Port failures are shown, never raised.
    void Download(TPortVirt& port, const QString& sequenceFolder, const TStatusText& status = {});

    // Where a data file's parts come from: a transfer file or the link.
    class EntrySource {
    public:
        virtual ~EntrySource() = default;
        // One header or entry of size bytes; false when it came short.
        virtual bool Read(void* entry, int size) = 0;
        // The count filler bytes of a file without measurements.
        virtual void SkipFiller(int count) = 0;
    };
    enum class FileRead { Whole, ShortMeasureList, Cut };

    // The proposed sequence file name of a data file: its cleaned name, "_E",
    // electrodes, "_Q", quadrupoles, "_#", file number, ".sqx".
    static QString SequenceFileName(const TK3mDataFile& file);
    // The proposed data file name: cleaned name without extension, "_", number, ".bin".
    static QString DataFileName(const TK3mDataFile& file, int fileNumber);

    void SetSequenceSource(const SequenceFileSource& source) { m_sequences = &source; }
    // Whether the records shown now were written to a data file when offered.
    bool LastFileSaved() const { return m_lastFileSaved; }

    // The working tables of the data file being read.
    TK3mDataFile FDataFile;
    // They keep the user's last folder and type from one data file to the next.
    FileDialog FSequenceDialog{FileDialog::Kind::Open};
    FileDialog FSaveDialog{FileDialog::Kind::Save};

private:
    // The sequence file's path, or nothing when the user gave up on it.
    std::optional<QString> LocateSequenceFile(const TK3mDataFile& file, const QString& sequenceFolder);
    void ReadSequenceFile(const QString& path, TSqxFile& sequence) const;
    void BuildRecords(const TK3mDataFile& file, const TSqxFile* sequence);
    void OfferToSave(const TK3mDataFile& file, int fileNumber);
    // Reads one data file into FDataFile: cut when its header or a quadrupole
    // entry came short; a measurement list that came short keeps what came.
    FileRead ReadDataFile(EntrySource& source, int counter, const TStatusText& status);
    struct EntriesRead {
        int kept;       // entries now in the table
        bool complete;  // all count entries came whole
    };
    // Reads count entries into the table, dropping those beyond it.
    template <typename Entry, std::size_t N>
    EntriesRead ReadEntries(EntrySource& source, int count, std::array<Entry, N>& table);
    void NoteEntryLimit();
    // Readies the data set for the files of a new transfer.
    void StartTransfer();

    const SequenceFileSource* m_sequences = &SequenceFileSource::Disk();
    bool m_limitWarned = false;
    bool m_lastFileSaved = false;
    // The folder the save dialog proposes, the same for every file of a
    // transfer; found when the first file is offered.
    std::optional<QString> m_saveFolder;
};
