// A node replacement file applied to a small survey of electrodes on a grid of
// whole metres, which the seeds' positions meet.
#include "tests/fuzz/FuzzTargets.h"

#include "common/TKytralVorlex.h"

#include <QByteArray>
#include <cstdlib>

int FuzzNodeFile(const uint8_t* data, std::size_t size)
{
    static TKytralVorlex survey;
    static TRowKeepList rows;
    survey.Clear();
    rows.clear();
    for (int i = 0; i < 16; ++i) {
        TQuintMesure* r = survey.AppendRecord();
        r->HasXyz = 1;
        r->xA = float(i % 4);
        r->xB = r->xA + 1.0f;
        r->xM = r->xA + 2.0f;
        r->xN = r->xA + 3.0f;
        r->yA = r->yB = r->yM = r->yN = float(i / 4);
        rows.push_back({i % 5 != 0, {}});
    }
    const QByteArray content = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const bool applied = survey.ReplaceNodeSpacingFromBytes(content, QStringLiteral("nodes.txt"), rows);
    if (applied != (survey.FStream.Size() > 0))
        std::abort();
    return 0;
}
