// Small text files the user or another program hands over: the automatic
// filter's settings, the marine cable's setup file, the phone book and the
// report window's "File...".
#include "tests/fuzz/FuzzTargets.h"

#include "common/TKytralVorlex.h"
#include "download/PhoneBook.h"
#include "platform/IniFile.h"
#include "plots/ReportFile.h"
#include "processing/AutomaticFilterSettings.h"
#include "processing/CorrectionCommands.h"
#include "tests/fuzz/FuzzImages.h"

#include <cstdlib>

namespace {

// Eight kept rows of a line of electrodes, every fifth one overloaded and
// every third one far off, so each filter stage has work. The filter's work
// grows with the rows, the reading of the files does not.
constexpr int kSurveyRows = 8;

void SmallSurvey(TKytralVorlex& survey, TRowKeepList& rows)
{
    survey.Clear();
    rows.clear();
    for (int i = 0; i < kSurveyRows; ++i) {
        TQuintMesure* r = survey.AppendRecord();
        r->HasXyz = 1;
        r->xA = float(i);
        r->xB = r->xA + 1.0f;
        r->xM = r->xA + 2.0f;
        r->xN = r->xA + 3.0f;
        r->Vp = 100.0f + float(i);
        r->In = 50.0f;
        r->Rho = i % 3 == 0 ? 9000.0f : 100.0f + float(i);
        r->Dev = 1.0f;
        r->M = 10.0f;
        r->Status.SetOverload(i % 5 == 0);
        rows.push_back({true, {}});
    }
}

}  // namespace

int FuzzFilterIni(const uint8_t* data, std::size_t size)
{
    static TKytralVorlex survey;
    static TRowKeepList rows;
    SmallSurvey(survey, rows);
    const TAutomaticFilterSettings settings = TAutomaticFilterSettings::Read(IniFile::FromBytes(InputBytes(data, size)));
    // What the command tells and whether it filters at all.
    if (settings.Problems().isEmpty() != (settings.Unreadable.isEmpty() && settings.Inverted.isEmpty()))
        std::abort();
    if (!settings.Usable())
        return 0;
    TFilterLimits limits;
    bool noIp = false;
    survey.GetFilterRanges(limits, noIp);
    settings.OverwriteLimits(limits);
    if (settings.Execute != 0)
        survey.RejectOverload(rows);
    survey.ApplyFilter(limits, settings.AbsVp, noIp, false);
    survey.AutomaticFilter(settings.MedianNbSpacing, settings.SliceNbSpacing, rows);
    if (survey.RecordCount() != kSurveyRows)
        std::abort();
    return 0;
}

int FuzzMarineCable(const uint8_t* data, std::size_t size)
{
    static TKytralVorlex survey;
    static TRowKeepList rows;
    SmallSurvey(survey, rows);
    const std::optional<TKytral::TCableLayout> layout = ReadCableLayout(IniFile::FromBytes(InputBytes(data, size)));
    if (!layout)
        return 0;
    survey.ExchangeMarineCable(*layout, rows);
    survey.SaveToStream(2, false, 0, 0);
    return 0;
}

int FuzzPhoneBook(const uint8_t* data, std::size_t size)
{
    // The bytes as the dialog's load reads them from the file.
    const QStringList entries = PhoneBookFile::Entries(InputBytes(data, size));
    for (const QString& entry : entries) {
        const QString number = DialNumberOf(entry);
        for (QChar c : number) {
            if (!kDialCharacters.contains(c))
                std::abort();
        }
        if (number.size() > entry.size())
            std::abort();
    }
    return 0;
}

int FuzzReportText(const uint8_t* data, std::size_t size)
{
    const QString text = ReportFile::DecodeText(InputBytes(data, size));
    // Either decoding gives at most a character a byte.
    if (text.size() > qsizetype(size))
        std::abort();
    // What a save of the window writes back.
    const QByteArray written = ReportFile::EncodeText(text);
    if (written.size() > 2 * text.size() + 2)
        std::abort();
    return 0;
}
