#pragma once

#include "download/ReceiverRecords.h"
#include "download/StoredRecordFamily.h"

class MemoryStream;

// The V9 resistivity meters and the Tavik T receiver (device type 1): 58-byte
// frames, 82-byte stored records; their raw transfer files (".k3r") hold the
// frames back to back.
class TKytralV9 : public StoredRecordFamily {
public:
    static constexpr int kFrameSize = int(sizeof(TKytralV9Frame));
    static constexpr int kRecordSize = int(sizeof(TKytralV9Record));

    TKytralV9();

    // Turns a frame at the start of record (kRecordSize bytes) into the stored
    // record, in place.
    static void ConvertFrame(uint8_t* record);
    static bool AcceptFrame(const uint8_t* frame, int arrayMask);

    // Appends the stored records of the frames of a raw transfer file to the
    // file image: every whole frame that holds a measurement, whatever its
    // array code; bytes after the last whole frame are ignored.
    void LoadRawDump(const MemoryStream& raw);

protected:
    void ToMeasurement(const uint8_t* stored, TQuintMesure& record) const override;
    void FromMeasurement(const TQuintMesure& record, uint8_t* stored) const override;
    void ReportStore(QByteArray& text, int n, const uint8_t* stored) const override;
};
