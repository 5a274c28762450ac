#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <vector>

// The bytes the multi-electrode meter sends for its data files, and the
// sequence files of the sequence program, built from plain values at the
// offsets of the byte tables, apart from the program's decoder.
struct SequoraQuad {
    std::array<uint8_t, 4> electrodes{};  // A, B, M, N
    float k = 0;
};

struct SequoraMeasure {
    float vp = 0, in = 0;
    int16_t dev = 0;
    std::array<int16_t, 4> windows{};  // tenths
};

struct SequoraDataFile {
    int16_t sp = 0;
    uint8_t stackMin = 0, qmax = 0;
    uint16_t electrodeCount = 0, timingCode = 1, stackMax = 0;
    QByteArray name = "Survey";  // nine bytes are sent; a shorter name is ended by zero bytes
    uint8_t fileNumber = 1;
    float area = 0, line = 0;
    std::vector<SequoraQuad> quads;
    std::vector<SequoraMeasure> measures;
    // Counts the header claims; -1 takes the lists' sizes.
    int quadCount = -1, measureCount = -1;
};

struct SequoraSequence {
    QByteArray title = "Sequence";
    int32_t arrayCode = 0;
    std::vector<std::array<float, 3>> electrodes;  // x, y, z by electrode index
    std::vector<std::array<int16_t, 4>> quads;     // A, B, M, N electrode indexes
    // -1 takes the lists' sizes.
    int32_t electrodeCount = -1, quadCount = -1;
};

namespace SequoraEncoder {

inline constexpr int kSequenceSize = 22156;

// A data file of electrodes on a line 2 m apart, one quadrupole per
// measurement, with values that differ from row to row; and its sequence.
SequoraDataFile SampleFile(int measures, int electrodes = 24);
SequoraSequence SequenceFor(const SequoraDataFile& file);

QByteArray Header(const SequoraDataFile& file);
// Header, quadrupole entries and measurement entries (or, without
// measurements, quadrupole-count filler bytes).
QByteArray Body(const SequoraDataFile& file);
// A ".k3m" transfer: 0xA5 0xA5 before each data file.
QByteArray K3m(const std::vector<SequoraDataFile>& files);
// The 22156 bytes of a sequence file.
QByteArray Sqx(const SequoraSequence& sequence);
// The sequence file name the meter's data file calls for.
QByteArray SqxName(const SequoraDataFile& file);

}  // namespace SequoraEncoder
