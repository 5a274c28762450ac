#pragma once

#include "download/ReceiverRecords.h"
#include "download/StoredRecordFamily.h"

// What the ten- and twenty-window receivers share: their frame and stored
// record differ in the number of windows and the frequency-domain fields.
template <typename Stored, int Windows>
class TReceiverFamily : public StoredRecordFamily {
public:
    static constexpr int kFrameSize = int(sizeof(Stored::Frame));
    static constexpr int kRecordSize = int(sizeof(Stored));

    // Turns a downloaded frame at the start of record (kRecordSize bytes) into
    // the stored record, in place.
    static void ConvertFrame(uint8_t* record);
    static bool AcceptFrame(const uint8_t* frame, int arrayMask);

protected:
    explicit TReceiverFamily(TDeviceType deviceType) : StoredRecordFamily(deviceType, kRecordSize) {}

    void ToMeasurement(const uint8_t* stored, TQuintMesure& record) const override;
    void FromMeasurement(const TQuintMesure& record, uint8_t* stored) const override;
    void ReportStore(QByteArray& text, int n, const uint8_t* stored) const override;
};

extern template class TReceiverFamily<TTavik6Record, 10>;
extern template class TReceiverFamily<TTavik6_20Record, 20>;

// The ten-window receivers (device type 6): 95-byte frames, 145-byte stored
// records; the cycles are the records' stack.
class TTavik6 : public TReceiverFamily<TTavik6Record, 10> {
public:
    TTavik6();

protected:
    void ToMeasurement(const uint8_t* stored, TQuintMesure& record) const override;
    QByteArray ReportBanner() const override;
};

// The twenty-window receivers (device type 10): 127-byte frames, 217-byte stored records.
class TTavik6_20 : public TReceiverFamily<TTavik6_20Record, 20> {
public:
    TTavik6_20();

protected:
    QByteArray ReportBanner() const override;
};
