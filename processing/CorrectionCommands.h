#pragma once

#include "common/TKytral.h"
#include "platform/CommandDialog.h"
#include "platform/FileDialog.h"
#include "processing/LocationTexts.h"
#include "processing/ProcessingFrame.h"
#include "processing/ProcessingHost.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <span>
#include <utility>

class IniFile;

namespace CorrectionText {
inline const QString NeedsPositions =
    QStringLiteral("Function aborted\r\nSelect Processing, Transform spacing XYZ\r\n before using that function");
inline const QString AllIgnored = QStringLiteral("All data are ignored");
inline const QString NotANumber = QStringLiteral("Please enter valid numeric value ");
inline const QString ChooseArray = QStringLiteral("Please choose an electrode array from the list.");
inline const QString SetupFileType = QStringLiteral("Setup file (*.ini)");
inline constexpr int SpacingHelpTopic = 1000;
}  // namespace CorrectionText

// ---- "Modify spacing..." ----

// What the spacing dialog shows and hands back.
struct TSpacingValues {
    // "Multiply " chosen instead of "Add".
    bool multiply = false;
    // The twelve values in the order xA, xB, xM, xN, yA .. yN, zA .. zN.
    std::array<QString, 12> cells;
    bool recomputeRho = true;
    // "From :" and the x, y and z chosen there, out of the lists offered.
    bool from = false;
    TLocationTexts lists;
    std::array<QString, 3> fromTexts;
    // The help page of the dialog.
    std::function<void()> help;
    // Run on OK; false keeps the dialog open.
    std::function<bool(const TSpacingValues&)> check;
};
// Every value after the function is chosen: "0" to add, "1" to multiply.
QString NeutralSpacingValue(bool multiply);
// The values read, and the from point 0.001 below the location chosen (so an
// electrode at it counts as beyond it). NumberError when a text is no number.
struct TSpacingChange {
    TKytral::TCoordinates values{};
    TKytral::TNodePosition from{};
};
TSpacingChange ReadSpacingChange(const TSpacingValues& values);

// ---- "Modify In value..." ----

struct TCurrentValues {
    QString text = QStringLiteral("0");
    // On OK: Add (or Multiply) pressed, with the value of the text.
    bool add = false;
    double value = 0.0;
    std::function<bool(const TCurrentValues&)> check;
};
// The text one up or down: a text that is no number counts as 0.
QString StepCurrentText(const QString& text, int step);

// ---- "Change El. array..." ----

struct TArrayValues {
    QStringList names;
    // The name shown at the start and the text on OK.
    QString preset;
    QString text;
    // The entry picked from the list; -1 when none was (or the text was
    // changed since).
    int picked = -1;
    std::function<bool(const TArrayValues&)> check;
};
// The array code OK gives: the entry picked, or the entry typed (any case);
// nothing while the preset text stands untouched. unknown: a typed text that
// names no entry.
struct TArrayChoice {
    std::optional<int> code;
    bool unknown = false;
};
TArrayChoice ChooseArrayCode(const TArrayValues& values);

// ---- "Exchange marine cable (use Hevalt .ini file)" ----

// The cable of a setup file's [Parameters] (ComSpacingA, ComSpacingB,
// ComSpacing1 .. ComSpacing11; a missing or unreadable key keeps its default
// 0, 2, 4, 6 .. 24); nothing when the file holds none of the keys.
std::optional<TKytral::TCableLayout> ReadCableLayout(const IniFile& ini);

// The corrections of the kept rows' electrode positions, current, array and
// marine cable, each committed as one processing command.
class TCorrectionCommands {
public:
    using THandler = void (TCorrectionCommands::*)();
    struct TDialogs {
        TCommandDialog<TSpacingValues>& spacing;
        TCommandDialog<TCurrentValues>& current;
        TCommandDialog<TArrayValues>& array;
    };

    TCorrectionCommands(TProcessingHost& host, TDialogs dialogs) : m_host(host), m_frame(host), m_dialogs(dialogs)
    {
        m_cableDialog.fileTypes = {{CorrectionText::SetupFileType, QStringLiteral("*.ini")}};
        m_cableDialog.fileMustExist = true;
    }

    // Refused, before the dialog, while any row holds raw spacings or no row
    // is kept.
    void Incrementspacing1Click();
    // The dialog first; then In of the kept rows changed and Rho recomputed.
    void Modifycurrent1Click();
    // Offers the array of the first kept row; nothing without a kept row.
    void ChangeArrayClick();
    // The cable layout from a setup file chosen in a dialog of its own.
    void ExchangeMarineCableClick();

    static std::span<const std::pair<const char*, THandler>> Handlers();

private:
    TProcessingHost& m_host;
    TProcessingFrame m_frame;
    TDialogs m_dialogs;
    FileDialog m_cableDialog;
};
