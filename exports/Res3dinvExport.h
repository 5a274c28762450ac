#pragma once

#include "common/RowKeep.h"
#include "exports/Res3dinvGrid.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

class TKytral;

// The choices of the inversion export's options dialog for the 3-D file.
struct TRes3dinvOptions {
    QByteArray title;
    // The electrode array whose rows are written; kAllArrays takes the array
    // of the first kept row for the header and writes no row.
    int arrayCode = 0;
    bool includeIp = false;
    // 0 along the ground surface, 1 true horizontal.
    int xLocationMode = 0;
    // 0 apparent resistivity, 1 resistance.
    int measurementType = 0;
    TGridType gridType = TGridType::Rectangular;
    // Bit 0: topography from the electrodes; bit 1: from topographyFile.
    uint16_t topographyMode = 0;
    // Electrodes per line and lines of a trapezoidal grid.
    int columns = 0;
    int lines = 0;
    bool allowArbitrary = false;
    QString topographyFile;
    // Remote electrodes are given in blocks of their own and left out of the
    // grid.
    bool remoteApart = false;

    static constexpr int kAllArrays = 255;
};

// The kept rows of one electrode array as a 3-D inversion data file,
// replacing the data set's text stream. Returns the number of kept rows with
// true coordinates plus the number of data rows written; 0, after the
// message that says why and with the stream untouched, when no file can be
// written.
int ExportRes3dinv(TKytral& data, const TRowKeepList& rows, const TRes3dinvOptions& options);
// The same with the topography file's content read already; the options'
// file name is not opened.
int ExportRes3dinv(TKytral& data, const TRowKeepList& rows, const TRes3dinvOptions& options,
                   const QByteArray& topographyFile);

namespace Res3dinvText {
inline const QString NoElectrodes = QStringLiteral("Error : no electrodes with available position");
inline const QString ZeroTrapezoid = QStringLiteral("Error: Your grid has zeros lines or columns");
inline const QString TrapezoidMismatch =
    QStringLiteral("Error: The number of lines and columns does not fit the number of electrodes");
inline QString TopographyLine(int line, const QString& text)
{
    return QStringLiteral("Line %1 of the topography file is not \"index,x,y,z\": \"%2\"").arg(line).arg(text);
}
}  // namespace Res3dinvText
