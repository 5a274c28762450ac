#pragma once

#include "positioning/CurrentFile.h"
#include "platform/CommandDialog.h"
#include "common/DataSetHost.h"

#include <QString>
#include <array>
#include <functional>

class FileDialog;
class ProgressReporter;
class TKytral;

namespace PelidromeText {
inline const QString FileTypes = QStringLiteral("I-PELIDROME (*iab)|*.iab|All (*.*)|*.*");
inline const QString Started = QStringLiteral(" datas, started at ");
}  // namespace PelidromeText

// What the "Pelidrome import" dialog shows and hands back.
struct TPelidromeValues {
    QString fileName;
    // Per pulse duration: the count of pulses and when the first started.
    std::array<QString, PulseDuration::kCount> pulses;
    // Seconds from the instrument's clock to the receiver's.
    QString dateAdjust = QStringLiteral("0");
    // Run on OK; false keeps the dialog open.
    std::function<bool(const TPelidromeValues&)> check;
};

// The text of a table: its count, and the first pulse's time when there is one.
QString PulseTableText(const TPulseTable& table);

// The currents of the kept rows replaced by the pulses the receiver recorded
// for them. A row of pulse duration T, Stack s and DateTime D expects s
// pulses from D + dateAdjust + 4 s + s (2T - 1 s) on, 2T apart; when they are
// found its In becomes their mean (changed mark set when the value differs).
// Rows of other durations, or whose pulses are not found, keep their current.
// The progress follows the rows. Then Rho is recomputed and made positive.
void MatchPulseCurrents(TKytral& data, const TRowKeepList& rows, const TPulseTables& tables, double dateAdjustDays,
                        ProgressReporter& progress);

// "Import I-Pelidrome...": a current file chosen in the window's open dialog
// sets the currents of the kept rows of the data set.
class TPelidromeImport {
public:
    TPelidromeImport(TDataSetHost& host, FileDialog& openDialog, TCommandDialog<TPelidromeValues>& dialog)
        : m_host(host), m_openDialog(openDialog), m_dialog(dialog)
    {
    }

    // Nothing without a data set from a file or a download. The keep flags go
    // into the records; then the import; then, OK or Cancel, the file image is
    // rebuilt, the grid refreshed and the data marked unsaved.
    void ImportIPELIDROME1Click();
    // The file's pulses in the dialog; on OK the currents matched. Returns 1.
    int ImportPelidrome(const QString& fileName);

    // The tables of the last import; they stay until the next.
    const TPulseTables& Tables() const { return m_tables; }

private:
    TDataSetHost& m_host;
    FileDialog& m_openDialog;
    TCommandDialog<TPelidromeValues>& m_dialog;
    TPulseTables m_tables;
};
