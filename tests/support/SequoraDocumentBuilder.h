#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// A document of the sequence program, written byte by byte at the offsets of
// its layout, apart from the program's reader.
struct SequoraDocElectrode {
    float x = 0, y = 0, z = 0;
};

// A quadripole (electrode numbers from 1, 0 for infinity) with its reading.
struct SequoraDocEntry {
    std::array<int16_t, 4> abmn{1, 2, 3, 4};
    float k = 1;
    float vp = 10, in = 2;
    int16_t dev = 3;
    std::array<int16_t, 4> windows{};  // tenths, written only with the IP flag 1
};

struct SequoraDocumentBuilder {
    QByteArray magic = "_DOC_";
    QByteArray program = "Sequora";
    QByteArray text1 = "Survey";
    QByteArray text2 = "Profile";
    QByteArray text3 = "Site";
    int16_t ipFlag = 1;
    int8_t stackMin = 2;
    int8_t qmax = 5;
    int16_t pulseCode = 0;
    int16_t stackMax = 8;
    float area = 1.5f;
    float line = 2.0f;
    std::vector<SequoraDocElectrode> electrodes;
    std::vector<SequoraDocEntry> entries;
    // The counts the header claims; nothing takes the lists' sizes.
    std::optional<int16_t> electrodeCount;
    std::optional<int16_t> quadripoleCount;

    // electrodes along x, spacing apart, and one entry per group of four
    // neighbours (A, M, N, B), up to quadripoles.
    static SequoraDocumentBuilder Line(int electrodeCount, float spacing, int quadripoles);

    QByteArray Build() const;
};
