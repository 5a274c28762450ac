// A topography file read into the inversion file of a survey of ten
// electrodes, from the data and from the file.
#include "tests/fuzz/FuzzTargets.h"

#include "common/TKytralVorlex.h"
#include "exports/Res2dinvExport.h"

#include <QByteArray>
#include <cstdlib>

namespace {

template <typename Values>
class NoDialog final : public TCommandDialog<Values> {
public:
    bool Execute(Values&) override { return false; }
};

struct Survey {
    Survey()
    {
        for (int i = 0; i < 7; ++i) {
            TQuintMesure* r = data.AppendRecord();
            r->HasXyz = 1;
            r->xA = float(i);
            r->xB = r->xA + 1.0f;
            r->xM = r->xA + 2.0f;
            r->xN = r->xA + 3.0f;
            r->zA = float(i) / 4.0f;
            r->Rho = 100.0f;
            rows.push_back({i != 3, {}});
        }
        options.title = "Line";
        options.arrayCode = 0;
        options.topographyMode = 3;
    }
    TKytralVorlex data;
    TRowKeepList rows;
    TRes2dinvOptions options;
    NoDialog<TRemoteElectrodeEntries> remote;
    NoDialog<TWaterSurveyEntries> water;
};

}  // namespace

int FuzzRes2dinvTopography(const uint8_t* data, std::size_t size)
{
    static Survey survey;
    const QByteArray content = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const int lines = ExportRes2dinv(survey.data, survey.rows, survey.options, {survey.remote, survey.water}, content);
    // Either the kept rows were written, or nothing usable.
    if (lines != 0 && lines != 6)
        std::abort();
    const QByteArray& text = survey.data.FTextStream.Bytes();
    if (lines != 0 && !text.endsWith("0\r\n0\r\n0\r\n0\r\n"))
        std::abort();
    // A value beyond the float range is refused, never written as an infinity.
    if (lines != 0 && (text.contains("inf") || text.contains("nan")))
        std::abort();
    return 0;
}
