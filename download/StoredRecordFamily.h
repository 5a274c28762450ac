#pragma once

#include "common/TKytral.h"

#include <QByteArray>
#include <cstdint>

// A data set whose file image holds an instrument family's own stored records
// behind the data-file header (and the Cole-Cole block from version 0x80000003
// on) instead of the native records. Each stored record becomes one
// measurement record on load; the record keeps its stored bytes (StoredBytes),
// and the save overlays the fields the family maps on them, so every record
// writes back its own unmapped bytes (zeros for a record made by processing).
// Once the device type has become 9 the records are native and all three
// operations are the data set's own.
class StoredRecordFamily : public TKytral {
public:
    void Clear() override;
    void LoadFromStream() override;
    void SaveToStream(int mode, bool keptOnly, int first, int last) override;
    void ReportRecords(QStringList& out, const TRowKeepList& rows, const ReportColumns& columns,
                       ProgressReporter* bar) override;

    int StoredRecordSize() const { return m_recordSize; }
    // Appends one stored record to the file image.
    void AppendStoredRecord(const void* record);

protected:
    // Sets the device type and writes the 1029-byte header into the file image.
    StoredRecordFamily(TDeviceType deviceType, int recordSize);

    virtual void ToMeasurement(const uint8_t* stored, TQuintMesure& record) const = 0;
    // stored holds the record's own bytes (or zeros) on entry.
    virtual void FromMeasurement(const TQuintMesure& record, uint8_t* stored) const = 0;
    // Lines after the header text, ended by "\r\n" each.
    virtual QByteArray ReportBanner() const { return {}; }
    // The lines of kept store n (0-based), each ended by "\r\n".
    virtual void ReportStore(QByteArray& text, int n, const uint8_t* stored) const = 0;

private:
    // Reads the header from the start of the file image: version word, device
    // type, the comment from version 0x80000002 on and the Cole-Cole block
    // from 0x80000003 on (unsigned comparisons).
    void ReadHeader();
    // Skips the header of the file image; true when the records follow.
    void SkipHeader();
    TDataFileVersion VersionToWrite() const;
    bool RewriteHeaderInPlace(TDataFileVersion version);
    void WriteHeader(TDataFileVersion version);
    // What the family's data set starts with: its device type and layout, and
    // the header alone in the file image.
    void StartEmpty();

    TDeviceType m_layout;
    int m_recordSize;
};

// The name of the kept rows' stores in report lines: the array name of a code
// the list names, code 10's otherwise.
QByteArray ReportArrayName(const TKytral& data, int code);
