#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <type_traits>

// The 32-bit status word of a record. Accessors over the stored integer, so the
// word is copied and written whole and its reserved bits travel unchanged.
class TMesureStatus {
public:
    constexpr TMesureStatus() = default;
    constexpr explicit TMesureStatus(uint32_t word) : m_word(word) {}

    constexpr uint32_t Word() const { return m_word; }
    constexpr void SetWord(uint32_t word) { m_word = word; }

    constexpr int Channel() const { return int(Get(0, 4)); }
    constexpr void SetChannel(int value) { Set(0, 4, uint32_t(value)); }
    constexpr int Reserved1() const { return int(Get(4, 4)); }
    constexpr void SetReserved1(int value) { Set(4, 4, uint32_t(value)); }
    constexpr bool Overload() const { return Get(8, 1) != 0; }
    constexpr void SetOverload(bool value) { Set(8, 1, value); }
    constexpr bool Reserved2() const { return Get(9, 1) != 0; }
    constexpr void SetReserved2(bool value) { Set(9, 1, value); }
    constexpr bool Synch() const { return Get(10, 1) != 0; }
    constexpr void SetSynch(bool value) { Set(10, 1, value); }
    constexpr bool GapFiller() const { return Get(11, 1) != 0; }
    constexpr void SetGapFiller(bool value) { Set(11, 1, value); }
    constexpr int Reserved3() const { return int(Get(12, 4)); }
    constexpr void SetReserved3(int value) { Set(12, 4, uint32_t(value)); }
    constexpr int RecordNumber() const { return int(Get(16, 16)); }
    constexpr void SetRecordNumber(int value) { Set(16, 16, uint32_t(value)); }

    friend constexpr bool operator==(TMesureStatus, TMesureStatus) = default;

private:
    constexpr uint32_t Get(int shift, int bits) const { return (m_word >> shift) & Mask(bits); }
    constexpr void Set(int shift, int bits, uint32_t value)
    {
        m_word = (m_word & ~(Mask(bits) << shift)) | ((value & Mask(bits)) << shift);
    }
    static constexpr uint32_t Mask(int bits) { return bits >= 32 ? ~0u : (1u << bits) - 1u; }

    uint32_t m_word = 0;
};
static_assert(sizeof(TMesureStatus) == 4);

// Electrode-array code of a record (its ElArray field); the names are the data
// set's array-name list.
using TElectrodeArray = int16_t;
namespace ElectrodeArray {
inline constexpr int DipoleDipole = 0;
inline constexpr int PoleDipole = 1;
inline constexpr int PolePole = 2;
inline constexpr int GradientRectangle = 3;
inline constexpr int SchlumbergerVes = 4;
inline constexpr int SchlumbergerProfile = 5;
inline constexpr int WennerVes = 6;
inline constexpr int WennerProfile = 7;
inline constexpr int HoleSurface = 8;
inline constexpr int Other = 9;
inline constexpr int Mixed = 10;
inline constexpr int WennerSchlumberger = 11;
inline constexpr int WaterFloatingNodes = 12;
inline constexpr int EquatorialDipoleDipole = 13;
inline constexpr int UnderwaterNodes = 14;
inline constexpr int PoleDipoleOffset = 15;
}  // namespace ElectrodeArray
inline constexpr int kElectrodeArrayCount = 16;

// Name of an array code; a code outside the table reads as "Mixed / non conventional".
QString ElectrodeArrayName(int code);
bool IsElectrodeArrayCode(int code);

// Record levels. The byte layout is the record layout of the data file: the
// file stores 248, 280, 296 or 304 bytes of it by the record's kind.
struct TQuint1Mesure {
    int16_t ElArray = 0;
    int16_t Kind = 0;
    float Time = 0;
    float Mdly = 0;
    int16_t HasXyz = 0;
    int16_t Ignored = 0;
    float xA = 0, xB = 0, xM = 0, xN = 0;
    float yA = 0, yB = 0, yM = 0, yN = 0;
    float zA = 0, zB = 0, zM = 0, zN = 0;
    float Sp = 0;
    float Vp = 0;
    float In = 0;
    float Rho = 0;
    float M = 0;
    float Dev = 0;
    float TM[20] = {};
    float Mi[20] = {};
    TMesureStatus Status;
    char Name[12] = {};
    float Latitude = 0;
    float Longitude = 0;
    float Stack = 0;
    float RsCheck = 0;

    // The record name: at most 12 bytes, up to the first NUL.
    QByteArray NameBytes() const;
    void SetNameBytes(const QByteArray& name);
};

struct TQuint2Mesure : TQuint1Mesure {
    float Vab = 0;
    float TxBat = 0;
    float RxBat = 0;
    float Temperature = 0;
};

struct TQuintMesure : TQuint2Mesure {
    double DateTime = 0;

    // AB contact resistance, kOhm: Vab / |In|; 99999 for a transmitter voltage
    // above 99998 without a usable current; 0 when neither is known.
    float GetRab() const;
    // Transmitter power, W: Vab x |In| / 1000.
    float GetPab() const;
};

inline constexpr std::size_t kCommonRecordBytes = 248;

// Bytes of a record that the data file stores for a record kind.
constexpr std::size_t StoredRecordBytes(int kind)
{
    switch (kind) {
    case 1:
        return sizeof(TQuint1Mesure);
    case 2:
        return sizeof(TQuint2Mesure);
    case 3:
        return sizeof(TQuintMesure);
    default:
        return kCommonRecordBytes;
    }
}

inline char* RecordBytes(TQuintMesure& record) { return reinterpret_cast<char*>(&record); }
inline const char* RecordBytes(const TQuintMesure& record) { return reinterpret_cast<const char*>(&record); }

static_assert(std::is_trivially_copyable_v<TQuintMesure>);
static_assert(sizeof(TQuint1Mesure) == 280);
static_assert(sizeof(TQuint2Mesure) == 296);
static_assert(sizeof(TQuintMesure) == 304);

// The levels derive from one another, so offsetof is only conditionally
// supported on them; GCC and clang compute it exactly for this plain layout.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(TQuint1Mesure, ElArray) == 0);
static_assert(offsetof(TQuint1Mesure, Kind) == 2);
static_assert(offsetof(TQuint1Mesure, Time) == 4);
static_assert(offsetof(TQuint1Mesure, Mdly) == 8);
static_assert(offsetof(TQuint1Mesure, HasXyz) == 12);
static_assert(offsetof(TQuint1Mesure, Ignored) == 14);
static_assert(offsetof(TQuint1Mesure, xA) == 16);
static_assert(offsetof(TQuint1Mesure, xN) == 28);
static_assert(offsetof(TQuint1Mesure, yA) == 32);
static_assert(offsetof(TQuint1Mesure, zA) == 48);
static_assert(offsetof(TQuint1Mesure, zN) == 60);
static_assert(offsetof(TQuint1Mesure, Sp) == 64);
static_assert(offsetof(TQuint1Mesure, Vp) == 68);
static_assert(offsetof(TQuint1Mesure, In) == 72);
static_assert(offsetof(TQuint1Mesure, Rho) == 76);
static_assert(offsetof(TQuint1Mesure, M) == 80);
static_assert(offsetof(TQuint1Mesure, Dev) == 84);
static_assert(offsetof(TQuint1Mesure, TM) == 88);
static_assert(offsetof(TQuint1Mesure, Mi) == 168);
static_assert(offsetof(TQuint1Mesure, Status) == 248);
static_assert(offsetof(TQuint1Mesure, Name) == 252);
static_assert(offsetof(TQuint1Mesure, Latitude) == 264);
static_assert(offsetof(TQuint1Mesure, Longitude) == 268);
static_assert(offsetof(TQuint1Mesure, Stack) == 272);
static_assert(offsetof(TQuint1Mesure, RsCheck) == 276);
static_assert(offsetof(TQuintMesure, Vab) == 280);
static_assert(offsetof(TQuintMesure, TxBat) == 284);
static_assert(offsetof(TQuintMesure, RxBat) == 288);
static_assert(offsetof(TQuintMesure, Temperature) == 292);
static_assert(offsetof(TQuintMesure, DateTime) == 296);
#pragma GCC diagnostic pop

// Cole-Cole parameters of one record; all zero when not computed.
struct TColeColeEntry {
    float Tau = 0;
    float M = 0;
    float Rms = 0;
    bool operator==(const TColeColeEntry&) const = default;
};
static_assert(sizeof(TColeColeEntry) == 12 && offsetof(TColeColeEntry, M) == 4 && offsetof(TColeColeEntry, Rms) == 8);

// Indexes of a record's two full-wave recording files in the data set's list; -1 = none.
struct TWaveFileRef {
    int16_t First = -1;
    int16_t Second = -1;
};
static_assert(sizeof(TWaveFileRef) == 4);
