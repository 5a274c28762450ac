// Data files of the families with their own classes, opened as the program
// opens them: the family's class reads the image, the XYZ spacing transform
// follows, and the time-lapse difference runs over the file added to itself.
#include "tests/fuzz/FuzzTargets.h"

#include "common/GeometryOptions.h"
#include "download/TKytralK4SequoraII.h"
#include "download/TKytralZorvan.h"
#include "mainwindow/DataFileMerge.h"
#include "tests/fuzz/FuzzImages.h"

#include <QByteArray>
#include <cstdlib>

namespace {

TKytral& FamilyDataSet(bool zorvan)
{
    static TKytralK4SequoraII sequora;
    static TKytralZorvan current;
    return zorvan ? static_cast<TKytral&>(current) : sequora;
}

void KeepAll(const TKytral& data, TRowKeepList& rows)
{
    rows.clear();
    for (int i = 0; i < data.RecordCount(); ++i)
        rows.push_back({true, QByteArray::number(i + 1)});
}

}  // namespace

// The first byte chooses the family (bit 0), "Long Spacing" (bit 1) and the
// time-lapse difference (bit 2); the rest is the file.
int FuzzDeviceFile(const uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static GeometryOptions geometry;
    static TRowKeepList rows;
    TKytral& set = FamilyDataSet(data[0] & 1);
    set.Clear();
    geometry.longSpacing = (data[0] & 2) != 0;
    set.SetServices({nullptr, nullptr, &geometry});
    const QByteArray image = InputBytes(data + 1, size - 1);
    LoadImage(set, image);
    set.LoadFromStream();
    KeepAll(set, rows);
    set.TransformSpacingXyz(rows);
    set.SaveToStream(2, false, 0, 0);
    if (data[0] & 4) {
        const int secondSurveyStart = set.RecordCount();
        MergeDataFile(set, rows, image);
        KeepAll(set, rows);
        if (set.RecordCount() < secondSurveyStart)
            std::abort();
        set.ComputeDifferences(rows, secondSurveyStart);
        set.SaveToStream(2, true, 0, 0);
    }
    return 0;
}
