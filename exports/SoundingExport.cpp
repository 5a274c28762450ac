/*
 * Validates and converts the "Extract sounding" entries, then writes one sounding as a delimited
 * text into the data set's text stream. The writer keeps the rows whose mid point falls in a
 * window centred on the location, groups them into levels through the data set, and writes one
 * line per level.
 */
#include "exports/SoundingExport.h"

#include "common/TKytral.h"
#include "platform/CFormat.h"
#include "platform/NumberFormat.h"

#include <QByteArray>
#include <cmath>

bool SoundingEntriesConvert(const TSoundingEntries& entries)
{
    // Both entries must parse with the user's regional separators; the && skips the span when the
    // location fails.
    const NumberSeparators regional = NumberSeparators::Regional();
    return ParseFloat(entries.location, regional) && ParseFloat(entries.span, regional);
}

TSoundingChoice SoundingChoiceOf(const TSoundingEntries& entries)
{
    return {NarrowToFloat(StrToFloat(entries.location)), NarrowToFloat(StrToFloat(entries.span)),
            entries.keepNonSymmetrical};
}

void ExportSounding(TKytral& data, const TRowKeepList& rows, const TSoundingChoice& choice, char separator)
{
    // Example: location 10, span 4 gives the closed window 8..12.
    const float from = choice.location - choice.span / 2.0f;
    const float to = choice.location + choice.span / 2.0f;
    const auto window = [&](int row, float mid) {
        return from <= mid && mid <= to && (choice.keepNonSymmetrical || std::fabs(data.MidpointOffset(row)) < 0.001f);
    };
    // The separator goes through unsigned char so a byte above 127 reaches %c as a positive value.
    const long long sep = static_cast<unsigned char>(separator);
    QByteArray text = CFormat("\"Sounding location %.2f / Span %.2f\"\r\n",
                              {double(choice.location), double(choice.span)});
    CFormatAppend(text, "AB/2%cMN/2%cAv.Rho\r\n", {sep, sep});
    for (const TKytral::TSoundingLevel& level : data.SoundingLevels(rows, window)) {
        const TQuintMesure& first = *data.Record(level.firstRow);
        const float halfAB = std::fabs(first.xB - first.xA) / 2.0f;
        const float halfMN = std::fabs(first.xN - first.xM) / 2.0f;
        CFormatAppend(text, "%.2f%c%.2f%c%.2f\r\n",
                      {double(halfAB), sep, double(halfMN), sep, MeasuredValue{double(level.MeanRho())}});
    }
    // The text replaces the stream, and the position is moved to its end.
    data.FTextStream.Assign(std::move(text));
    data.FTextStream.Seek(data.FTextStream.Size());
}
