/*
 * Builds the meter's data files and the sequence program's files as raw bytes in the host's byte
 * order. Header writes the 36-byte header. Body appends 8-byte quadrupole entries and then 18-byte
 * measurement entries. K3m joins bodies, each after two marker bytes, and Sqx fills a fixed-size
 * sequence file. A header count of -1 falls back to the list's size through Count, so a test can
 * make claimed counts disagree with the lists.
 */
#include "tests/support/SequoraEncoder.h"

#include <algorithm>
#include <cstring>

namespace SequoraEncoder {

namespace {

constexpr int kHeaderSize = 36;
constexpr int kQuadSize = 8;
constexpr int kMeasureSize = 18;
constexpr int kElectrodeTable = 72;
constexpr int kQuadTable = 4156;

template <typename T>
void Put(QByteArray& bytes, int offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// A negative claim means the list's own size; zero or more is used as given.
int Count(int claimed, std::size_t size) { return claimed >= 0 ? claimed : int(size); }

}  // namespace

SequoraDataFile SampleFile(int measures, int electrodes)
{
    SequoraDataFile file;
    file.sp = -12;
    file.stackMin = 2;
    file.qmax = 5;
    file.stackMax = 8;
    file.electrodeCount = uint16_t(electrodes);
    file.area = 1.5f;
    file.line = 3;
    for (int i = 0; i < measures; ++i) {
        // a cycles through 0 to electrodes - 4, so a + 3 stays an electrode index; electrodes must
        // be above 3 or the modulus is zero or negative. With 24 electrodes and i = 22, a = 1 and
        // the quadrupole is 1, 4, 2, 3.
        const int a = i % (electrodes - 3);
        file.quads.push_back({{uint8_t(a), uint8_t(a + 3), uint8_t(a + 1), uint8_t(a + 2)}, 18.85f + float(i)});
        file.measures.push_back({100.0f + float(i), 0.25f + 0.001f * float(i), int16_t(i % 50),
                                 {int16_t(30 + i % 7), 20, 10, 5}});
    }
    return file;
}

SequoraSequence SequenceFor(const SequoraDataFile& file)
{
    SequoraSequence sequence;
    sequence.arrayCode = 7;
    for (int e = 0; e < file.electrodeCount; ++e)
        sequence.electrodes.push_back({2.0f * float(e), 0.5f, -0.25f * float(e)});
    for (const SequoraQuad& quad : file.quads)
        sequence.quads.push_back({quad.electrodes[0], quad.electrodes[1], quad.electrodes[2], quad.electrodes[3]});
    return sequence;
}

QByteArray Header(const SequoraDataFile& file)
{
    QByteArray b(kHeaderSize, '\0');
    Put(b, 0, file.sp);
    Put(b, 4, uint16_t(Count(file.measureCount, file.measures.size())));
    Put(b, 6, file.stackMin);
    Put(b, 7, file.qmax);
    Put(b, 8, file.electrodeCount);
    Put(b, 10, file.timingCode);
    Put(b, 12, file.stackMax);
    Put(b, 16, uint16_t(Count(file.quadCount, file.quads.size())));
    // Only the first nine name bytes are copied; a shorter name leaves zero bytes up to offset 27.
    std::memcpy(b.data() + 18, file.name.constData(), std::min<std::size_t>(9, std::size_t(file.name.size())));
    Put(b, 27, file.fileNumber);
    Put(b, 28, file.area);
    Put(b, 32, file.line);
    return b;
}

QByteArray Body(const SequoraDataFile& file)
{
    QByteArray b = Header(file);
    // With zero measurements claimed, no tables are written: only the header and one filler byte
    // per claimed quadrupole.
    if (Count(file.measureCount, file.measures.size()) == 0)
        return b + QByteArray(Count(file.quadCount, file.quads.size()), '\x5A');
    for (const SequoraQuad& quad : file.quads) {
        QByteArray entry(kQuadSize, '\0');
        for (int e = 0; e < 4; ++e)
            Put(entry, e, quad.electrodes[std::size_t(e)]);
        Put(entry, 4, quad.k);
        b += entry;
    }
    for (const SequoraMeasure& measure : file.measures) {
        QByteArray entry(kMeasureSize, '\0');
        Put(entry, 0, measure.vp);
        Put(entry, 4, measure.in);
        Put(entry, 8, measure.dev);
        for (int w = 0; w < 4; ++w)
            Put(entry, 10 + 2 * w, measure.windows[std::size_t(w)]);
        b += entry;
    }
    return b;
}

QByteArray K3m(const std::vector<SequoraDataFile>& files)
{
    QByteArray b;
    for (const SequoraDataFile& file : files)
        b += QByteArray("\xA5\xA5", 2) + Body(file);
    return b;
}

QByteArray Sqx(const SequoraSequence& sequence)
{
    QByteArray b(kSequenceSize, '\0');
    std::memcpy(b.data(), sequence.title.constData(), std::min<std::size_t>(64, std::size_t(sequence.title.size())));
    Put(b, 64, sequence.arrayCode);
    Put(b, 68, int32_t(Count(sequence.electrodeCount, sequence.electrodes.size())));
    // The electrode table starts at 72 with 16-byte rows, coordinates at +4, +8 and +12; it stops
    // at 255 rows because 72 + 255 * 16 = 4152, where the quadrupole count goes.
    for (std::size_t e = 0; e < sequence.electrodes.size() && e < 255; ++e) {
        for (int c = 0; c < 3; ++c)
            Put(b, kElectrodeTable + 16 * int(e) + 4 + 4 * c, sequence.electrodes[e][std::size_t(c)]);
    }
    Put(b, 4152, int32_t(Count(sequence.quadCount, sequence.quads.size())));
    // All 1500 rows of 12 bytes from 4156 are written, ending at 4156 + 1500 * 12 = 22156, the
    // file size. Rows past the list keep zero indexes, every row gets -1 at +10, and quadrupoles
    // beyond 1500 are dropped.
    for (std::size_t q = 0; q < 1500; ++q) {
        const int row = kQuadTable + 12 * int(q);
        if (q < sequence.quads.size()) {
            for (int e = 0; e < 4; ++e)
                Put(b, row + 2 * e, sequence.quads[q][std::size_t(e)]);
        }
        Put(b, row + 10, int16_t(-1));
    }
    return b;
}

QByteArray SqxName(const SequoraDataFile& file)
{
    // Survey with 24 electrodes, 10 quadrupoles and file number 1 gives Survey_E24_Q10_#1.sqx.
    return file.name + "_E" + QByteArray::number(file.electrodeCount) + "_Q" +
           QByteArray::number(Count(file.quadCount, file.quads.size())) + "_#" + QByteArray::number(file.fileNumber) +
           ".sqx";
}

}  // namespace SequoraEncoder
