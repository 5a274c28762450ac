#pragma once

#include "common/TKytral.h"

#include <cstddef>
#include <cstdint>

// The head of an Mx4 transfer, after the data file's head.
#pragma pack(push, 1)
struct TMx4TransferHeader {
    uint32_t Date = 0;  // the instruments' packed date
    uint8_t Unused4[2] = {};
    int16_t ChannelCount = 0;  // readings per sample
    uint8_t Unused8 = 0;
    char Name[21] = {};
    float Scale1 = 0;  // first reading to mV
    uint8_t Unused34[14] = {};
    float Scale2 = 0;  // second reading to mV
    uint8_t Unused52[32] = {};
};
#pragma pack(pop)

static_assert(sizeof(TMx4TransferHeader) == 84);
static_assert(offsetof(TMx4TransferHeader, Date) == 0);
static_assert(offsetof(TMx4TransferHeader, ChannelCount) == 6);
static_assert(offsetof(TMx4TransferHeader, Name) == 9);
static_assert(offsetof(TMx4TransferHeader, Scale1) == 30);
static_assert(offsetof(TMx4TransferHeader, Scale2) == 48);

// The Mx4 meter (device type 12 until its transfer is parsed, then 9): samples
// of a position and one or two readings become native records.
class TMx4 : public TKytral {
public:
    // The most records one transfer gives.
    static constexpr int kMaxSamples = 63998;

    TMx4();
    void Clear() override;

    // Parses the transfer in FStream; afterwards the data set is native
    // (device type 9), whatever the transfer held. A channel count other than
    // 1 or 2 gives no records.
    void LoadFromStream() override;
    // Native once parsed; before that there is nothing to write or report.
    void SaveToStream(int mode, bool keptOnly, int first, int last) override;
    void ReportRecords(QStringList& out, const TRowKeepList& rows, const ReportColumns& columns,
                       ProgressReporter* bar) override;

    TMx4TransferHeader FTransferHeader;

private:
    void ParseSamples();
};
