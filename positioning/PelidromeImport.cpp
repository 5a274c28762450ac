/*
 * Imports a current file and writes its pulse currents into the kept rows of the loaded data set.
 * The command opens the file through RunFileImport. A first long step reads the pulse tables into
 * m_tables and summarises each for the dialog. On OK, a second long step matches each kept row
 * against the table of its pulse duration and then recomputes Rho. values.check refuses a date
 * adjustment that does not parse with the regional separators, so the dialog stays open until the
 * text is a number.
 */
#include "positioning/PelidromeImport.h"

#include "common/TKytral.h"
#include "platform/DateTime.h"
#include "platform/FileDialog.h"
#include "platform/Interaction.h"
#include "platform/NumberFormat.h"
#include "platform/Progress.h"
#include "positioning/FileImportCommand.h"
#include "positioning/KeptRecords.h"
#include "processing/CorrectionCommands.h"
#include "processing/ProcessingFrame.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kSecondsPerDay = 86400.0;

// When the receiver should see a row's first pulse: the instrument starts
// 4 s after the row's time and records Stack cycles, each of the pulse and
// its pause (2T) less the second it waits before the first.
double ExpectedPulseTime(const TQuintMesure& record, double dateAdjustDays)
{
    // Seconds after the row's time. Example: Time 2000 ms and Stack 3 give 4 + 3 * (4 - 1) = 13 s.
    const double wait = 4.0 + double(record.Stack) * (2.0 * double(record.Time) / 1000.0 - 1.0);
    // The wait is turned from seconds into days so that it adds to DateTime and the already
    // converted adjustment.
    return record.DateTime + dateAdjustDays + wait / kSecondsPerDay;
}

// Magnitudes of 2e9 or more, and NaN (whose comparison is false), give 0, so the int conversion
// stays within range.
int Truncated(float value)
{
    return std::abs(value) < 2e9f ? int(value) : 0;
}

}  // namespace

QString PulseTableText(const TPulseTable& table)
{
    // A table of 12 pulses gives "12 datas, started at " followed by the first pulse's date and
    // long time; an empty table gives the count and phrase only.
    QString text = QString::number(table.size()) + PelidromeText::Started;
    if (!table.empty()) {
        const QLocale locale = QLocale::system();
        text += locale.toString(DateTime::ToQDateTime(table.front().Time), DateTime::DateAndLongTimeFormat(locale));
    }
    return text;
}

void MatchPulseCurrents(TKytral& data, const TRowKeepList& rows, const TPulseTables& tables, double dateAdjustDays,
                        ProgressReporter& progress)
{
    ForEachKeptRecord(data, rows, progress, [&](int i, TQuintMesure& record) {
        // p indexes the tables by pulse duration; a Time that is not one of the durations gives a
        // negative index, and the row keeps its current.
        const int p = PulseDuration::IndexOfTime(record.Time);
        if (p < 0)
            return;
        const double t = ExpectedPulseTime(record, dateAdjustDays);
        const double current = MatchCurrent(tables[std::size_t(p)], t, Truncated(record.Stack), p);
        // A result of zero or less leaves In as it was.
        if (current > 0.0) {
            const float old = record.In;
            record.In = float(current);
            // The comparison is made after narrowing to float, so a current equal in single
            // precision does not mark the row changed.
            if (record.In != old)
                data.FChanged[std::size_t(i)] = true;
        }
    });
    // Rho is rebuilt once, after every kept row's current is set, and only for the kept rows.
    data.RecomputeRho(rows);
    data.AbsoluteRho(rows);
}

void TPelidromeImport::ImportIPELIDROME1Click()
{
    // The callback reports success to RunFileImport whatever ImportPelidrome returns.
    RunFileImport(m_host, m_openDialog, PelidromeText::FileTypes, [this](const QString& fileName) {
        ImportPelidrome(fileName);
        return true;
    });
}

int TPelidromeImport::ImportPelidrome(const QString& fileName)
{
    TPelidromeValues values;
    values.fileName = fileName;
    // The tables replace those of the previous import before the dialog shows their summaries.
    m_host.RunLong([&] {
        ReadCurrentFile(m_tables, fileName);
        for (int p = 0; p < PulseDuration::kCount; ++p)
            values.pulses[std::size_t(p)] = PulseTableText(m_tables[std::size_t(p)]);
    });
    Interaction& ui = m_host.UserInteraction();
    // The check captures the host's interaction by reference; it runs only while the dialog is
    // open within this call.
    values.check = [&ui](const TPelidromeValues& typed) {
        if (ParseFloat(typed.dateAdjust, NumberSeparators::Regional()))
            return true;
        ui.ShowMessage(CorrectionText::NotANumber);
        return false;
    };
    // The pointer is taken before the modal dialog so that the second step can tell whether the
    // data set was replaced while it was open.
    TKytral* const data = m_host.Data();
    if (!m_dialog.Execute(values))
        return 1;
    // Seconds typed become days. Example: "30" gives 30 / 86400, about 0.000347 day.
    const double dateAdjustDays = StrToFloat(values.dateAdjust) / kSecondsPerDay;
    m_host.RunLong([&] {
        // The modal dialog kept the data set in place.
        if (data && m_host.Data() == data)
            MatchPulseCurrents(*data, m_host.RowKeep(), m_tables, dateAdjustDays, data->Progress());
    });
    // Both Cancel and OK return 1.
    return 1;
}
