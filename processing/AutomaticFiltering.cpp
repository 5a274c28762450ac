/*
 * Runs the automatic filter over the loaded data set, with its settings read from Filter.ini.
 * ReadFilterIni returns the settings, or nothing when a bound pair is inverted. RunAutomaticFilter
 * then applies, in turn, the overload rejection, the value filter and the median and mean passes,
 * each through the same stage wrapper.
 */
#include "processing/AutomaticFiltering.h"

#include "common/TKytral.h"
#include "platform/IniFile.h"
#include "platform/Interaction.h"
#include "processing/ProcessingFrame.h"
#include "processing/ProcessingHost.h"

#include <QDir>
#include <functional>

bool NoIpValues(const TKytral& data)
{
    // Null records are skipped; an empty data set counts as holding no IP values.
    for (int i = 0; i < data.RecordCount(); ++i) {
        const TQuintMesure* r = data.Record(i);
        if (r && r->M != 0.0f)
            return false;
    }
    return true;
}

std::optional<TAutomaticFilterSettings> ReadFilterIni(TProcessingHost& host)
{
    const IniFile ini(QDir(host.ProgramFolder()).filePath(QStringLiteral("Filter.ini")));
    TAutomaticFilterSettings settings = TAutomaticFilterSettings::Read(ini);
    // Problems are shown even when the settings stay usable, for example when only unreadable keys
    // fell back to their defaults.
    if (const QString problems = settings.Problems(); !problems.isEmpty())
        host.UserInteraction().ShowMessage(problems);
    if (!settings.Usable())
        return std::nullopt;
    return settings;
}

void RunAutomaticFilter(const TProcessingFrame& frame, const TAutomaticFilterSettings& settings)
{
    if (!frame.Guard())
        return;
    TDataSetHost& host = frame.Host();
    host.RunLong([&] {
        TKytral* data = host.Data();
        if (!data)
            return;
        // The data's own ranges before any stage: the quantities the file does
        // not bound then reject nothing.
        TFilterLimits limits;
        bool noIpInUse = false;
        data->GetFilterRanges(limits, noIpInUse);
        settings.OverwriteLimits(limits);

        // Each stage mirrors before it changes the data, then rebuilds the file image and redraws,
        // so every stage is shown as soon as it finishes.
        const auto stage = [&](const std::function<void(const TRowKeepList&)>& operation) {
            frame.Mirror();
            operation(host.RowKeep());
            frame.RebuildImage();
            host.RefreshDisplay(false);
        };
        if (settings.Execute != 0)
            stage([&](const TRowKeepList& rows) { data->RejectOverload(rows); });
        // The rows argument goes unused here. NoIpValues is evaluated after the overload stage and
        // looks at every record, kept or not.
        stage([&](const TRowKeepList&) { data->ApplyFilter(limits, settings.AbsVp, NoIpValues(*data), false); });
        stage([&](const TRowKeepList& rows) {
            data->AutomaticFilter(settings.MedianNbSpacing, settings.SliceNbSpacing, rows);
        });
        host.SetSaved(false);
    });
}
