// The "Add..." merge: the input, after one byte that chooses the current data
// set, is the file added to it.
#include "tests/fuzz/FuzzTargets.h"

#include "common/TKytralVorlex.h"
#include "mainwindow/DataFileMerge.h"
#include "tests/fuzz/FuzzDoubles.h"

#include <QByteArray>
#include <cstdlib>

namespace {

constexpr int kCurrentRecords = 3;

// The current data set: three records, two kept; bit 0 gives them Cole-Cole
// values, bit 1 recording references, bit 2 the Zorvan device type; bit 3
// declines the question about dropping references.
TKytral& Current(uint8_t choice, AgreeingInteraction& ui, TRowKeepList& rows)
{
    static TKytralVorlex data;
    data.Clear();
    data.SetServices({&ui, nullptr, nullptr});
    ui.agree = (choice & 8) == 0;
    if (choice & 4)
        data.FDeviceType = DeviceType::Zorvan;
    rows.clear();
    for (int i = 0; i < kCurrentRecords; ++i) {
        TQuintMesure* r = data.AppendRecord();
        r->Kind = 3;
        r->HasXyz = 1;
        r->xA = float(i);
        r->xB = float(i) + 1.0f;
        r->SetNameBytes("L1");
        rows.push_back({i != 1, QByteArray::number(i + 1)});
    }
    if (choice & 1) {
        data.FHasColeCole = 1;
        for (int i = 0; i < kCurrentRecords; ++i)
            data.FColeCole[std::size_t(i)] = {0.1f * float(i + 1), 5.0f, 0.5f};
    }
    if (choice & 2) {
        data.FVersion = DataFileVersion::WaveFiles;
        data.FWaveFolder = "D:\\Rec";
        data.FWaveFiles = {"a.wav", "b.wav"};
        for (int i = 0; i < kCurrentRecords; ++i)
            data.FWaveFileIndex.push_back({int16_t(i % 2), -1});
    }
    data.SaveToStream(2, false, 0, 0);
    return data;
}

}  // namespace

int FuzzMerge(const uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static AgreeingInteraction ui;
    static TRowKeepList rows;
    TKytral& current = Current(data[0], ui, rows);
    const QByteArray second(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const TMergeOutcome outcome = MergeDataFile(current, rows, second);
    const int count = current.RecordCount();
    if (count < kCurrentRecords || count > TKytral::kMaxRecords)
        std::abort();
    if (outcome != TMergeOutcome::Merged && count != kCurrentRecords)
        std::abort();
    // The merged image reads back to the records merged.
    current.LoadFromStream();
    if (current.RecordCount() != count)
        std::abort();
    return 0;
}
