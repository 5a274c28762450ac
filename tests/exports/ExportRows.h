#pragma once

#include "common/TKytral.h"
#include "exports/ColumnExports.h"
#include "mainwindow/ColumnCaptions.h"
#include "platform/Interaction.h"

#include <array>

// A measured row with true positions along x (y and z 0), Vp 20 mV and
// In 100 mA; the tests set what they look at.
inline TQuintMesure& AppendRow(TKytral& data, std::array<float, 4> x, int array = ElectrodeArray::DipoleDipole)
{
    TQuintMesure& r = *data.AppendRecord();
    r.ElArray = int16_t(array);
    r.HasXyz = 1;
    r.xA = x[0];
    r.xB = x[1];
    r.xM = x[2];
    r.xN = x[3];
    r.Vp = 20.0f;
    r.In = 100.0f;
    return r;
}

// A keep list keeping every row of the data set.
inline TRowKeepList KeepAll(const TKytral& data)
{
    return TRowKeepList(std::size_t(data.RecordCount()), TRowKeepEntry{true, {}});
}

// A column export's whole text: its header (the standard captions for the
// Aarhus layout), then the kept rows.
inline QByteArray ColumnFileText(TKytral& data, const TRowKeepList& rows, TColumnLayout layout)
{
    if (layout == TColumnLayout::Voxi)
        WriteVoxiHeader(data);
    else
        WriteAarhusHeader(data, ColumnCaptions().AllColumns(HeaderSet::Standard));
    ExportColumns(data, rows, layout);
    return data.FTextStream.Bytes();
}
