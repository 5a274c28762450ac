/*
 * Builds the CSV text shared by the converter benchmarks. It holds one header line of 14 column
 * names and kMeasurements dipole-dipole rows, every line ended by CRLF, so the benchmarks that
 * read it see the same bytes each run.
 */
#pragma once

#include <QByteArray>

namespace converter_bench {

inline constexpr int kMeasurements = 64000;

// A dipole-dipole line: 12 columns after the number and the array name.
inline QByteArray CsvFile()
{
    QByteArray text = "#,El-array,xA(m),xB(m),xM(m),xN(m),Rho (Ohm.m),Dev.,M (mV/V),SP (mV),VMN (mV),IAB (mA),"
                      "Time (ms),Name\r\n";
    // The reserve of 110 bytes per row is an estimate, so the appends seldom have to reallocate.
    text.reserve(kMeasurements * 110);
    // For each row, a = i % 500 sets xA and xB, and i % 7 shifts M and N together. For example, i
    // = 8 gives xA 8, xB 9, xM 11 and xN 12, and its Rho is 100.104.
    for (int i = 0; i < kMeasurements; ++i) {
        const int a = i % 500;
        text += QByteArray::number(i + 1) + ",Dipole Dipole," + QByteArray::number(a) + ',' +
                QByteArray::number(a + 1) + ',' + QByteArray::number(a + 2 + i % 7) + ',' +
                QByteArray::number(a + 3 + i % 7) + ',' + QByteArray::number(100.0 + i * 0.013, 'f', 3) +
                ",0.12,3.456,-1.5," + QByteArray::number(12.5 + i % 90, 'f', 2) + ",250.0,1020,Line 1\r\n";
    }
    return text;
}

}  // namespace converter_bench
