// A topography list read into the 3-D inversion file of a survey of nine
// electrodes, from the electrodes and from the list.
#include "tests/fuzz/FuzzTargets.h"

#include "common/TKytralVorlex.h"
#include "exports/Res3dinvExport.h"

#include <QByteArray>
#include <cstdlib>

namespace {

struct Survey {
    Survey()
    {
        std::vector<TXYZPoint> electrodes;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x)
                electrodes.emplace_back(5.0 * x, 5.0 * y, 0.5 * x);
        const std::size_t n = electrodes.size();
        for (std::size_t k = 0; k < n; ++k) {
            TQuintMesure* r = data.AppendRecord();
            r->HasXyz = 1;
            float* const xyz[4][3] = {
                {&r->xA, &r->yA, &r->zA}, {&r->xB, &r->yB, &r->zB}, {&r->xM, &r->yM, &r->zM}, {&r->xN, &r->yN, &r->zN}};
            for (std::size_t e = 0; e < 4; ++e) {
                const TXYZPoint& p = electrodes[(k + e) % n];
                *xyz[e][0] = float(p.x);
                *xyz[e][1] = float(p.y);
                *xyz[e][2] = float(p.z);
            }
            r->Rho = 100.0f;
            rows.push_back({k != 4, {}});
        }
        options.title = "Grid";
        options.topographyMode = 3;
    }
    TKytralVorlex data;
    TRowKeepList rows;
    TRes3dinvOptions options;
};

}  // namespace

int FuzzRes3dinvTopography(const uint8_t* data, std::size_t size)
{
    static Survey survey;
    const QByteArray content = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const int written = ExportRes3dinv(survey.data, survey.rows, survey.options, content);
    // Either the eight kept rows were written, or nothing.
    if (written != 0 && written != 16)
        std::abort();
    const QByteArray& text = survey.data.FTextStream.Bytes();
    if (written != 0 && !text.endsWith("0\r\n0\r\n0\r\n0\r\n"))
        std::abort();
    // A value beyond the float range is refused: no infinity, and no point of
    // the list longer than four float numbers make it.
    if (written != 0 && (text.contains("inf") || text.contains("nan")))
        std::abort();
    for (const QByteArray& line : text.split('\n')) {
        if (line.size() > 160)
            std::abort();
    }
    return 0;
}
