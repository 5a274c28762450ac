/*
 * Turns the current-generation instrument's stored records, in either layout, into native
 * measurement records, and supplies the helpers a download uses on raw stores: the array code
 * lookup, the empty-slot test and the check word. Both ConvertZorvanRecord overloads pass the
 * shared head and value fields through ConvertCommon, then copy their own electrode coordinates
 * through Electrodes, which lists the record's A, B, M, N fields in the instrument's order; only
 * the long layout adds z and the transmitter values.
 */
#include "download/ZorvanRecord.h"

#include "common/PackedDate.h"
#include "platform/DateTime.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Index: the instrument's code.
constexpr std::array<int, 9> kArrayTable{
    ElectrodeArray::Mixed,         ElectrodeArray::DipoleDipole,      ElectrodeArray::PoleDipole,
    ElectrodeArray::PolePole,      ElectrodeArray::WennerVes,         ElectrodeArray::SchlumbergerVes,
    ElectrodeArray::GradientRectangle, ElectrodeArray::Mixed,         ElectrodeArray::Mixed,
};

// The instrument counts times in tens.
constexpr float Tens(uint16_t value)
{
    // A stored 25 becomes 250.
    return float(value) * 10.0f;
}

double DateOfWord(uint32_t dateWord)
{
    // A date the conversion rejects is replaced by the current time, so the record is still
    // converted.
    try {
        return SecondsSince1990ToDateTime(int32_t(dateWord));
    } catch (const DateTime::DateTimeError&) {
        return DateTime::Now();
    }
}

void ConvertHead(const TZorvanRecordHead& head, int kind, uint32_t dateWord, TQuintMesure& r)
{
    std::memcpy(r.Name, head.Name, sizeof r.Name);
    r.Status.SetWord(head.Status);
    r.ElArray = TElectrodeArray(ZorvanElArray(head.ArrayCode));
    r.Time = Tens(head.Time);
    r.Mdly = Tens(head.Mdly);
    for (std::size_t i = 0; i < std::size(r.TM); ++i)
        r.TM[i] = Tens(head.WindowTimes[i]);
    r.Latitude = head.Latitude;
    r.Longitude = head.Longitude;
    // Both layouts carry coordinates, so every converted record is marked as having them.
    r.HasXyz = 1;
    r.Kind = int16_t(kind);
    // Only kind 3 takes its date from dateWord; for other kinds DateTime keeps what the record
    // held.
    if (kind == 3)
        r.DateTime = DateOfWord(dateWord);
}

// The values both layouts hold under the same names.
template <typename Raw>
void ConvertCommon(const Raw& raw, int kind, uint32_t dateWord, TQuintMesure& r)
{
    ConvertHead(raw.Head, kind, dateWord, r);
    r.Rho = raw.Rho;
    r.Dev = raw.Dev;
    r.Stack = raw.Stack;
    r.RsCheck = raw.RsCheck;
    r.Sp = raw.Sp;
    r.Vp = raw.Vp;
    r.In = raw.In;
    r.M = raw.M;
    std::copy(std::begin(raw.Mi), std::end(raw.Mi), r.Mi);
}

// The coordinates of A, B, M, N in the record, in the instrument's order.
struct Electrodes {
    explicit Electrodes(TQuintMesure& r)
        : x{&r.xA, &r.xB, &r.xM, &r.xN}, y{&r.yA, &r.yB, &r.yM, &r.yN}, z{&r.zA, &r.zB, &r.zM, &r.zN}
    {
    }
    std::array<float*, 4> x, y, z;
};

}  // namespace

int ZorvanElArray(int32_t instrumentCode)
{
    if (instrumentCode < 0 || instrumentCode >= int32_t(kArrayTable.size()))
        return ElectrodeArray::Mixed;
    return kArrayTable[std::size_t(instrumentCode)];
}

bool IsEmptyZorvanSlot(const char (&name)[kZorvanNameSize])
{
    // The last byte must be zero and all eleven before it 0xFF.
    return name[kZorvanNameSize - 1] == 0 &&
           std::all_of(name, name + kZorvanNameSize - 1, [](char c) { return uint8_t(c) == 0xFF; });
}

uint32_t ZorvanCheckWord(const unsigned char* values, std::size_t count)
{
    // A plain byte sum; for 260 bytes of at most 255 each it stays far below the 32-bit limit.
    uint32_t sum = 0;
    for (std::size_t i = 0; i < count; ++i)
        sum += values[i];
    return sum;
}

void ConvertZorvanRecord(const TZorvanRecordV1& raw, int kind, uint32_t dateWord, TQuintMesure& r)
{
    ConvertCommon(raw, kind, dateWord, r);
    const Electrodes e(r);
    // V1 carries no z, so the record's z fields keep what they held.
    for (std::size_t i = 0; i < e.x.size(); ++i) {
        *e.x[i] = raw.Xy[i][0];
        *e.y[i] = raw.Xy[i][1];
    }
}

void ConvertZorvanRecord(const TZorvanRecordV23& raw, int kind, uint32_t dateWord, TQuintMesure& r)
{
    ConvertCommon(raw, kind, dateWord, r);
    const Electrodes e(r);
    for (std::size_t i = 0; i < e.x.size(); ++i) {
        *e.x[i] = raw.Xyz[i][0];
        *e.y[i] = raw.Xyz[i][1];
        *e.z[i] = raw.Xyz[i][2];
    }
    r.Vab = raw.Vab;
    r.TxBat = raw.TxBat;
    r.RxBat = raw.RxBat;
    r.Temperature = raw.Temperature;
}
