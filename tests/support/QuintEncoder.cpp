/*
 * Encodes QuintReading values into the instrument's byte layouts for tests. PutHead and the float
 * helpers copy fields to fixed offsets in a zeroed buffer, so any byte not written stays zero.
 * RecordV1 and RecordV23 pick the layout by version. Block, QntFrame and QntFile wrap the version
 * 2/3 record into a block dump or a raw transfer file. Sample fills every field with row-dependent
 * values so that a misplaced field shows. Values are copied in host byte order.
 */
#include "tests/support/QuintEncoder.h"

#include <algorithm>
#include <cstring>

namespace QuintEncoder {

namespace {

// The stored name field; CheckWord starts summing after it.
constexpr int kNameSize = 12;

template <typename T>
void Put(QByteArray& bytes, int offset, T value)
{
    // Copies the value's bytes in host order; offset plus sizeof value must lie inside bytes.
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

template <typename T>
QByteArray Bytes(T value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

void PutHead(QByteArray& b, const QuintReading& r)
{
    // Names longer than 12 bytes are cut; shorter ones leave the rest of the field zero.
    std::memcpy(b.data(), r.name.constData(), std::min<std::size_t>(kNameSize, std::size_t(r.name.size())));
    // Bytes 16-19 between status and arrayCode stay zero.
    Put(b, 12, r.status);
    Put(b, 20, r.arrayCode);
    Put(b, 24, r.time);
    Put(b, 28, r.mdly);
    // The 20 window times take bytes 30-69; bytes 70-71 stay zero and latitude follows at 72.
    for (int i = 0; i < 20; ++i)
        Put(b, 30 + 2 * i, r.windowTimes[std::size_t(i)]);
    Put(b, 72, r.latitude);
    Put(b, 76, r.longitude);
}

void PutFloats(QByteArray& b, int offset, std::initializer_list<float> values)
{
    for (float v : values) {
        Put(b, offset, v);
        offset += 4;
    }
}

void PutMi(QByteArray& b, int offset, const QuintReading& r)
{
    for (int i = 0; i < 20; ++i)
        Put(b, offset + 4 * i, r.mi[std::size_t(i)]);
}

QByteArray RecordV1(const QuintReading& r)
{
    QByteArray b(236, '\0');
    PutHead(b, r);
    // Version 1 electrodes take 8 bytes each (x, y) at 84-115, the eight scalars 124-155 and mi
    // 156-235, which gives 236 bytes.
    for (int e = 0; e < 4; ++e)
        PutFloats(b, 84 + 8 * e, {r.electrodes[std::size_t(e)][0], r.electrodes[std::size_t(e)][1]});
    PutFloats(b, 124, {r.rho, r.dev, r.stack, r.rsCheck, r.sp, r.vp, r.in, r.m});
    PutMi(b, 156, r);
    return b;
}

QByteArray RecordV23(const QuintReading& r)
{
    QByteArray b(272, '\0');
    PutHead(b, r);
    for (int e = 0; e < 4; ++e) {
        const auto& p = r.electrodes[std::size_t(e)];
        // Versions 2/3 electrodes take 12 bytes each at 84-131, the twelve scalars 144-191 and mi
        // 192-271, which gives 272 bytes.
        PutFloats(b, 84 + 12 * e, {p[0], p[1], p[2]});
    }
    PutFloats(b, 144, {r.rho, r.dev, r.stack, r.rsCheck, r.vab, r.txBat, r.rxBat, r.temperature, r.sp, r.vp, r.in,
                       r.m});
    PutMi(b, 192, r);
    return b;
}

}  // namespace

QuintReading Sample(int row)
{
    QuintReading r;
    const float f = float(row);
    r.name = "L" + QByteArray::number(row % 100);
    r.status = 0x00010203u + uint32_t(row);
    r.arrayCode = 1 + row % 6;
    r.time = uint16_t(200 + row % 50);
    r.mdly = uint16_t(2 + row % 3);
    for (int i = 0; i < 20; ++i)
        r.windowTimes[std::size_t(i)] = uint16_t(i + 1);
    r.latitude = 45.5f + f * 1e-5f;
    r.longitude = 6.25f + f * 1e-5f;
    for (int e = 0; e < 4; ++e)
        r.electrodes[std::size_t(e)] = {f + float(e) * 5.0f, 0.5f * float(e), 100.0f + float(e)};
    r.rho = 100.0f + f;
    r.dev = 0.25f;
    r.stack = 4.0f;
    r.rsCheck = 1.5f;
    r.vab = 400.0f;
    r.txBat = 12.5f;
    r.rxBat = 12.25f;
    r.temperature = 21.0f;
    r.sp = -3.5f;
    r.vp = 250.0f + f;
    r.in = 500.0f;
    r.m = 12.0f;
    for (int i = 0; i < 20; ++i)
        r.mi[std::size_t(i)] = 20.0f - float(i);
    r.dateWord = 1000000000u + uint32_t(row);
    return r;
}

std::vector<QuintReading> Samples(int count)
{
    std::vector<QuintReading> readings;
    readings.reserve(std::size_t(count));
    for (int row = 0; row < count; ++row)
        readings.push_back(Sample(row));
    return readings;
}

QByteArray EmptySlotName()
{
    // Twelve bytes, the length of the name field.
    return QByteArray(11, char(0xFF)) + QByteArray(1, '\0');
}

QByteArray Record(const QuintReading& reading, int version)
{
    // Any version other than 1 gets the 272-byte layout.
    return version == 1 ? RecordV1(reading) : RecordV23(reading);
}

uint32_t CheckWord(const QByteArray& record)
{
    uint32_t sum = 0;
    // Bytes are summed as unsigned values. For a 272-byte record that covers bytes 12 to 271.
    for (qsizetype i = kNameSize; i < record.size(); ++i)
        sum += uint8_t(record[i]);
    return sum;
}

QByteArray Block(const QuintReading& reading, uint8_t marker)
{
    const QByteArray record = RecordV23(reading);
    QByteArray b(kBlockSize, '\0');
    b[0] = char(marker);
    // The block holds the marker at 0, the first 11 name bytes at 1-11, the date word at 12-15 and
    // the 260 value bytes (272 - 12) at 16-275. The rest up to 528 stays zero.
    std::memcpy(b.data() + 1, record.constData(), 11);
    Put(b, 12, reading.dateWord);
    std::memcpy(b.data() + 16, record.constData() + kNameSize, 260);
    return b;
}

QByteArray BlockDump(const std::vector<QuintReading>& readings)
{
    QByteArray dump;
    dump.reserve(qsizetype(readings.size()) * kBlockSize);
    for (const QuintReading& r : readings)
        dump += Block(r);
    return dump;
}

QByteArray QntHeader(uint32_t version, uint32_t size)
{
    return Bytes(version) + Bytes(size);
}

QByteArray QntFrame(const QuintReading& reading, int32_t number)
{
    const QByteArray record = RecordV23(reading);
    // A frame is number (4), date word (4), record (272) and check word (4), which is 284 bytes,
    // as reserved in QntFile.
    return Bytes(number) + Bytes(reading.dateWord) + record + Bytes(CheckWord(record));
}

QByteArray QntFile(const std::vector<QuintReading>& readings, bool end)
{
    QByteArray file = QntHeader();
    // 8 header bytes, 284 bytes per frame and 4 for the closing number.
    file.reserve(8 + qsizetype(readings.size()) * 284 + 4);
    int32_t number = 1;
    for (const QuintReading& r : readings)
        file += QntFrame(r, number++);
    if (end)
        file += Bytes(int32_t(-1));
    return file;
}

}  // namespace QuintEncoder
