#pragma once

#include "common/TKytral.h"
#include "tests/support/ScriptedInteraction.h"

#include <initializer_list>
#include <memory>
#include <optional>

// A row of a small survey with a GPS position as the records keep it
// (degrees x 100 + minutes): the electrodes of a 1 m dipole-dipole from x,
// all at height z.
struct GpsRow {
    float latitude = 0;
    float longitude = 0;
    float z = 0;
    float x = 0;
    float y = 0;
    bool kept = true;
};

// The data set of the rows, in slots from 0 (an empty slot for nothing), and
// its keep list.
class GpsRows {
public:
    explicit GpsRows(std::initializer_list<std::optional<GpsRow>> rows)
    {
        data.SetServices({&ui, nullptr, nullptr});
        int slot = 0;
        for (const std::optional<GpsRow>& row : rows) {
            keep.push_back({row ? row->kept : true, {}});
            if (row)
                data.PutRecord(slot, Record(*row));
            ++slot;
        }
    }

    static TQuintMesure Record(const GpsRow& row)
    {
        TQuintMesure r;
        r.HasXyz = 1;
        r.Latitude = row.latitude;
        r.Longitude = row.longitude;
        r.xA = row.x;
        r.xB = row.x + 1;
        r.xM = row.x + 2;
        r.xN = row.x + 3;
        r.yA = r.yB = r.yM = r.yN = row.y;
        r.zA = r.zB = r.zM = r.zN = row.z;
        return r;
    }

    const QByteArray& Text() const { return data.FTextStream.Bytes(); }

    // The data set, for a host to own (its keep list comes from the records).
    std::unique_ptr<TKytral> Take() { return std::move(m_data); }

    ScriptedInteraction ui;

private:
    std::unique_ptr<TKytral> m_data = std::make_unique<TKytral>();

public:
    TKytral& data = *m_data;
    TRowKeepList keep;
};
