#pragma once

#include "common/TKytral.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

// The small meters keep their own stored records in the file image, behind the
// data file's header: 70 bytes for the switch variant, 80 for the other. The
// bytes the program does not interpret are named Unused by their offset.
#pragma pack(push, 1)
struct TTikoStoredRecord {
    uint8_t Unused0[6];
    uint8_t Ignored;  // 0 = kept
    uint8_t ArrayCode;
    float P[4];  // the array's four geometry parameters, metres
    uint8_t Unused24[4];
    uint8_t TimeCode;  // injection time in seconds - 1
    uint8_t Unused29;
    uint8_t Domain;  // 0 frequency domain, 1 time domain
    uint8_t Unused31[15];
    float Sp, Vp, In, Rho, M, Q;
};

struct TTiko1_1StoredRecord {
    uint8_t Unused0[6];
    uint8_t Ignored;
    uint8_t Unused7[8];
    uint8_t ArrayCode;
    float P[4];
    uint8_t Unused32[5];
    uint8_t TimeCode;
    uint8_t Unused38[2];
    uint8_t Domain;
    uint8_t Unused41[15];
    float Sp, Vp, In, Rho, M, Q;
};
#pragma pack(pop)

static_assert(sizeof(TTikoStoredRecord) == 70);
static_assert(offsetof(TTikoStoredRecord, Ignored) == 6);
static_assert(offsetof(TTikoStoredRecord, ArrayCode) == 7);
static_assert(offsetof(TTikoStoredRecord, P) == 8);
static_assert(offsetof(TTikoStoredRecord, TimeCode) == 28);
static_assert(offsetof(TTikoStoredRecord, Domain) == 30);
static_assert(offsetof(TTikoStoredRecord, Sp) == 46);
static_assert(offsetof(TTikoStoredRecord, Vp) == 50);
static_assert(offsetof(TTikoStoredRecord, In) == 54);
static_assert(offsetof(TTikoStoredRecord, Rho) == 58);
static_assert(offsetof(TTikoStoredRecord, M) == 62);
static_assert(offsetof(TTikoStoredRecord, Q) == 66);
static_assert(sizeof(TTiko1_1StoredRecord) == 80);
static_assert(offsetof(TTiko1_1StoredRecord, Ignored) == 6);
static_assert(offsetof(TTiko1_1StoredRecord, ArrayCode) == 15);
static_assert(offsetof(TTiko1_1StoredRecord, P) == 16);
static_assert(offsetof(TTiko1_1StoredRecord, TimeCode) == 37);
static_assert(offsetof(TTiko1_1StoredRecord, Domain) == 40);
static_assert(offsetof(TTiko1_1StoredRecord, Sp) == 56);
static_assert(offsetof(TTiko1_1StoredRecord, Vp) == 60);
static_assert(offsetof(TTiko1_1StoredRecord, In) == 64);
static_assert(offsetof(TTiko1_1StoredRecord, Rho) == 68);
static_assert(offsetof(TTiko1_1StoredRecord, M) == 72);
static_assert(offsetof(TTiko1_1StoredRecord, Q) == 76);

// The names of P0 to P3 in the printout, one row per array code.
using TParameterLabels = std::array<const char*, 4>;

namespace SmallMeter {
// The meters send a short head (version word and type byte) without the
// comment; every image the program writes carries the comment.
inline constexpr TDataFileVersion kFirstVersionWithComment = DataFileVersion::Standard;
inline constexpr float kTimeDomainMdly = 160.0f;

bool ImageHasComment(TDataFileVersion version);
// Reads the head of the image in FStream from its start into the data set's
// version, device type and, when the head has it, comment.
void ReadHead(TKytral& data);
// The stored time code of an injection time: the low 8 bits of the whole
// seconds minus 1 (so 0 ms gives 255); 0 for a time that is not a number.
uint8_t TimeCodeOf(float timeMs);
// "Tx-Rx freq. domain", "Tx-Rx time domain"; empty for any other domain byte.
const char* DomainText(uint8_t domain);
}  // namespace SmallMeter

// One design for both small meters: the stored record type gives the offsets,
// the label table the printout's parameter names. Once the device type is 9
// (native records) every operation is the base class's.
template <typename TStored>
class TSmallMeterFamily : public TKytral {
public:
    static constexpr int kStoredRecordSize = int(sizeof(TStored));

    void Clear() override;
    void LoadFromStream() override;
    // Mode 1 rewrites only the head, in place, when the image already has the
    // whole one; an image with the meter's short head is rebuilt whole.
    void SaveToStream(int mode, bool keptOnly, int first, int last) override;
    // The meter's own printout of every kept stored record of the image,
    // appended to out after the comment; rows counts every stored record, so a
    // record left out still takes its number.
    void ReportRecords(QStringList& out, const TRowKeepList& rows, const ReportColumns& columns,
                       ProgressReporter* bar) override;

    // The stored record of a row as the next save writes it: the row's own
    // stored bytes (zeros for a record made by processing) under its fields.
    TStored StoredRecordOf(int row) const;

protected:
    TSmallMeterFamily(TDeviceType deviceType, std::span<const TParameterLabels> labels);

private:
    void ReadRecord(const TStored& stored, TQuintMesure& record) const;
    void WriteHead();
    bool RewriteHeadInPlace();
    TParameterLabels LabelsOf(int arrayCode) const;
    void ReportRecord(QStringList& out, int number, const TStored& stored) const;

    // The tag of the stored bytes the rows keep: the meter's own device type,
    // whatever type byte an image carries.
    const int m_layout;
    std::span<const TParameterLabels> m_labels;
};

extern template class TSmallMeterFamily<TTikoStoredRecord>;
extern template class TSmallMeterFamily<TTiko1_1StoredRecord>;
