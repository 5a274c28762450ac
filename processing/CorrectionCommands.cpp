/*
 * Implements the spacing, current, array and marine cable corrections on the kept rows. Each
 * dialog's check parses the typed values with the same helper used after OK, so any text that
 * fails to parse keeps the dialog open. Once OK is pressed, the values are read again and applied
 * to the data set. The change runs either inside the host's long operation, ending in the frame's
 * commit, or through the frame's Run.
 */
#include "processing/CorrectionCommands.h"

#include "platform/IniFile.h"
#include "platform/Interaction.h"
#include "platform/NumberFormat.h"
#include "processing/AutomaticFilterSettings.h"

namespace {

// A check that shows the message and keeps the dialog open when read throws.
template <typename Values>
std::function<bool(const Values&)> NumbersCheck(Interaction& ui, std::function<void(const Values&)> read)
{
    // The check holds ui by reference, so the Interaction must outlive the dialog that calls it.
    // Only NumberError is turned into a message and false; any other exception still leaves the
    // check.
    return [&ui, read](const Values& typed) {
        try {
            read(typed);
            return true;
        } catch (const NumberError&) {
            ui.ShowMessage(CorrectionText::NotANumber);
            return false;
        }
    };
}

}  // namespace

QString NeutralSpacingValue(bool multiply)
{
    return multiply ? QStringLiteral("1") : QStringLiteral("0");
}

// The twelve cells are converted in order and the first text that is no number throws. The from
// point is lowered by 0.001: a chosen x of "10" gives 9.999.
TSpacingChange ReadSpacingChange(const TSpacingValues& values)
{
    TSpacingChange change;
    for (std::size_t i = 0; i < change.values.size(); ++i)
        change.values[i] = float(StrToFloat(values.cells[i]));
    for (std::size_t axis = 0; axis < change.from.size(); ++axis)
        change.from[axis] = float(StrToFloat(values.fromTexts[axis]) - 0.001);
    return change;
}

// A text that does not parse counts as 0, so "abc" with step 1 gives the text of 1. Both reading
// and writing use the regional separators.
QString StepCurrentText(const QString& text, int step)
{
    const double value = ParseFloat(text, NumberSeparators::Regional()).value_or(0.0);
    return FloatToText(value + step, NumberSeparators::Regional());
}

// The checks run in a fixed order. A valid list pick wins over the text. A text still exactly
// equal to the preset gives neither a code nor unknown, so OK changes nothing. Otherwise the
// trimmed text is matched against the names ignoring case, so " wenner " matches "Wenner".
TArrayChoice ChooseArrayCode(const TArrayValues& values)
{
    if (values.picked >= 0 && values.picked < values.names.size())
        return {values.picked, false};
    if (values.text == values.preset)
        return {};
    for (qsizetype i = 0; i < values.names.size(); ++i) {
        if (values.text.trimmed().compare(values.names[i], Qt::CaseInsensitive) == 0)
            return {int(i), false};
    }
    return {std::nullopt, true};
}

// For i = 0 and 1 the keys are ComSpacingA and ComSpacingB; from i = 2 the key is ComSpacing(i-1),
// so i = 2 reads ComSpacing1 with default 4. Every key is read even when absent, and any records
// whether at least one was present.
std::optional<TKytral::TCableLayout> ReadCableLayout(const IniFile& ini)
{
    static const QString section = QStringLiteral("Parameters");
    TKytral::TCableLayout layout{};
    bool any = false;
    for (std::size_t i = 0; i < layout.size(); ++i) {
        const QString key = i == 0   ? QStringLiteral("ComSpacingA")
                            : i == 1 ? QStringLiteral("ComSpacingB")
                                     : QStringLiteral("ComSpacing%1").arg(i - 1);
        any = any || ini.ValueExists(section, key);
        layout[i] = NarrowToFloat(ini.ReadFloat(section, key, 2.0 * double(i)));
    }
    if (!any)
        return std::nullopt;
    return layout;
}

// The refusals come before the dialog: first the frame's guard, then rows without mirrored
// positions, then no kept electrode. The cells start at "0" because Add is the preset function.
void TCorrectionCommands::Incrementspacing1Click()
{
    if (!m_frame.Guard())
        return;
    Interaction& ui = m_host.UserInteraction();
    if (!m_frame.MirrorPositionedRows()) {
        ui.ShowMessage(CorrectionText::NeedsPositions);
        return;
    }
    const std::vector<TXYZPoint> electrodes = m_host.Data()->GetElectrodes(m_host.RowKeep());
    // Without a kept row there is no location to offer, and nothing to change.
    if (electrodes.empty()) {
        ui.ShowMessage(CorrectionText::AllIgnored);
        return;
    }
    TSpacingValues values;
    values.cells.fill(NeutralSpacingValue(false));
    values.lists = LocationTexts(electrodes);
    for (std::size_t axis = 0; axis < 3; ++axis)
        values.fromTexts[axis] = values.lists[axis].value(0);
    values.check = NumbersCheck<TSpacingValues>(ui, [](const TSpacingValues& v) { ReadSpacingChange(v); });
    values.help = [this] { m_host.ShowHelp(CorrectionText::SpacingHelpTopic); };
    // The dialog's check has already parsed these texts, so the read after OK uses the same
    // conversion on accepted input.
    if (!m_dialogs.spacing.Execute(values))
        return;
    const TSpacingChange change = ReadSpacingChange(values);
    // The data set is fetched again inside the long operation, and a missing one ends it before
    // anything is changed. The from and multiply flags pick one of the four spacing operations.
    m_host.RunLong([&] {
        TKytral* data = m_host.Data();
        if (!data)
            return;
        const TRowKeepList& rows = m_host.RowKeep();
        if (values.from && values.multiply)
            data->MultiplySpacingFrom(change.values, change.from, rows);
        else if (values.from)
            data->AddSpacingFrom(change.values, change.from, rows);
        else if (values.multiply)
            data->MultiplySpacing(change.values, rows);
        else
            data->AddSpacing(change.values, rows);
        // The image is built once, after all the changes.
        if (values.recomputeRho)
            data->RecomputeRho(rows);
        m_frame.Commit();
    });
}

void TCorrectionCommands::Modifycurrent1Click()
{
    TCurrentValues values;
    values.check = NumbersCheck<TCurrentValues>(m_host.UserInteraction(), [](const TCurrentValues& v) {
        StrToFloat(v.text);
    });
    if (!m_dialogs.current.Execute(values))
        return;
    // Add takes the value as a double, while Multiply narrows it to float.
    const double value = StrToFloat(values.text);
    m_frame.Run([&](TKytral& data, const TRowKeepList& rows) {
        if (values.add)
            data.AddCurrent(value, rows);
        else
            data.MultiplyCurrent(float(value), rows);
        m_frame.RecomputeRho(data, rows);
        return true;
    });
}

void TCorrectionCommands::ChangeArrayClick()
{
    if (!m_frame.Guard())
        return;
    // The keep flags are mirrored inside a long operation before the first kept row is looked up.
    m_host.RunLong([this] { m_frame.Mirror(); });
    const TKytral* data = m_host.Data();
    const TRowKeepList& rows = m_host.RowKeep();
    QString current;
    // The scan stops at the first kept row, or at the first row with no record. Without a kept
    // row, current stays empty and the command ends quietly.
    for (int row = 0; row < int(rows.size()) && data->Record(row); ++row) {
        if (rows[std::size_t(row)].Kept) {
            current = data->ArrayName(data->Record(row)->ElArray);
            break;
        }
    }
    if (current.isEmpty())
        return;
    TArrayValues values;
    values.names = data->FArrayNames;
    values.preset = current;
    values.text = current;
    Interaction& ui = m_host.UserInteraction();
    values.check = [&ui](const TArrayValues& typed) {
        if (!ChooseArrayCode(typed).unknown)
            return true;
        ui.ShowMessage(CorrectionText::ChooseArray);
        return false;
    };
    if (!m_dialogs.array.Execute(values))
        return;
    // No code means the preset was left untouched and OK was pressed, so nothing runs.
    const std::optional<int> code = ChooseArrayCode(values).code;
    if (!code)
        return;
    m_host.RunLong([&] {
        TKytral* set = m_host.Data();
        if (!set)
            return;
        // Data still holding raw spacings are refused, with its message; the
        // command commits all the same.
        set->ChangeArray(*code, m_host.RowKeep());
        m_frame.Commit();
    });
}

void TCorrectionCommands::ExchangeMarineCableClick()
{
    Interaction& ui = m_host.UserInteraction();
    if (!m_cableDialog.Execute(ui))
        return;
    const QString fileName = m_cableDialog.fileName;
    // The layout is read from the chosen file before the frame runs. A file with none of the keys
    // is reported by name, and the data set is left alone.
    const std::optional<TKytral::TCableLayout> layout = ReadCableLayout(IniFile(fileName));
    if (!layout) {
        ui.ShowMessage(QStringLiteral("%1 holds no marine cable positions (ComSpacingA, ComSpacingB, ComSpacing1 ... "
                                      "ComSpacing11 in [Parameters]).\r\nNothing was changed.")
                           .arg(fileName));
        return;
    }
    m_frame.Run([&](TKytral& data, const TRowKeepList& rows) {
        data.ExchangeMarineCable(*layout, rows);
        return true;
    });
}

std::span<const std::pair<const char*, TCorrectionCommands::THandler>> TCorrectionCommands::Handlers()
{
    using C = TCorrectionCommands;
    // The table is a static array, so the returned span stays valid for the whole program.
    static const std::pair<const char*, THandler> kHandlers[] = {
        {"Incrementspacing1Click", &C::Incrementspacing1Click},
        {"Modifycurrent1Click", &C::Modifycurrent1Click},
        {"ChangeArrayClick", &C::ChangeArrayClick},
        {"ExchangeMarineCableClick", &C::ExchangeMarineCableClick},
    };
    return kHandlers;
}
