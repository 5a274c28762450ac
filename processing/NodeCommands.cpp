/*
 * Runs the node tools over the host's data set. The replace command gathers electrode positions
 * into dialog values and shows the replace dialog, then either applies a whole replacement file or
 * moves the one chosen node. The reject and window commands share one box dialog and pass the
 * typed box to the data set through the processing frame. The long-operation paths end with the
 * frame's commit, and Handlers exposes the three clicks by name.
 */
#include "processing/NodeCommands.h"

#include "common/TKytral.h"
#include "platform/FileDialog.h"
#include "platform/Interaction.h"
#include "processing/ProcessingCommands.h"

namespace {

// A null data set and a data set without a first record both count as holding no positions, so
// callers return quietly without showing any dialog.
bool FirstRecordHoldsPositions(const TKytral* data)
{
    const TQuintMesure* first = data ? data->Record(0) : nullptr;
    return first && first->HasXyz != 0;
}

}  // namespace

void TNodeCommands::Replacenodespacing1Click()
{
    // Both preset flags are false, so the three zeros are never read and the dialog opens with
    // nothing selected.
    ReplaceNodeSpacing(0, 0, 0, false, false);
}

void TNodeCommands::ReplaceNodeSpacing(double x, double y, double z, bool presetXY, bool presetZ)
{
    TKytral* data = m_host.Data();
    if (!FirstRecordHoldsPositions(data))
        return;
    TReplaceNodeValues values;
    // The list offers the electrodes of the kept rows, while the current and potential electrodes
    // are the ones the map draws.
    values.nodes = {data->GetElectrodes(m_host.RowKeep()), data->GetCurrentElectrodes(),
                    data->GetPotentialElectrodes()};
    // presetZ is looked at only inside the presetXY branch, so an elevation given without a
    // position is dropped.
    if (presetXY) {
        values.presetXY = std::pair{x, y};
        if (presetZ)
            values.presetZ = z;
    }
    // Any file; the name lives as long as this one dialog.
    FileDialog fileDialog;
    // The lambda holds the local dialog by reference, so it may be called only while
    // replace.Execute runs below. Cancel gives nullopt; otherwise it gives the dialog's file name.
    values.chooseFile = [this, &fileDialog]() -> std::optional<QString> {
        if (!fileDialog.Execute(m_host.UserInteraction()))
            return std::nullopt;
        return fileDialog.fileName;
    };
    if (!m_dialogs.replace.Execute(values))
        return;
    // A non-empty file name takes precedence over any node picked in the list.
    if (!values.fileName.isEmpty())
        ReplaceFromFile(values.fileName, values.recomputeRho);
    else
        ReplaceOneNode(values);
}

void TNodeCommands::ReplaceFromFile(const QString& fileName, bool recomputeRho)
{
    // No mirror: the marks of earlier commands stay, the rows moved now are
    // marked as well. A file the data set refuses moves nothing, and the
    // command goes on as for a missing file.
    m_host.RunLong([&] {
        TKytral* data = m_host.Data();
        // The data set is fetched again inside the long operation. Without one, nothing is applied
        // and nothing is committed. Unlike the single-node path, no Guard or Mirror step precedes
        // the work.
        if (!data)
            return;
        data->ReplaceNodeSpacingFromFile(fileName, m_host.RowKeep());
        if (recomputeRho)
            data->RecomputeRho(m_host.RowKeep());
        m_frame.Commit();
    });
}

void TNodeCommands::ReplaceOneNode(const TReplaceNodeValues& values)
{
    std::optional<std::pair<TXYZPoint, TXYZPoint>> move;
    // An AppError from either parse leaves move empty after the message. The long operation below
    // still runs and commits.
    try {
        move = std::pair{ChosenNode(values.position, values.zText),
                         TypedPosition(values.byX, values.byY, values.byZ)};
    } catch (const AppError&) {
        m_host.UserInteraction().ShowMessage(ProcessingText::InputError);
    }
    // The data are committed, and so marked unsaved, even when nothing moved.
    m_host.RunLong([&] {
        TKytral* data = m_host.Data();
        // Guard is evaluated only when a move was parsed, so a failed parse never reaches it.
        if (move && m_frame.Guard()) {
            m_frame.Mirror();
            const auto& [from, to] = *move;
            // The doubles are narrowed to float, the precision in which the records hold
            // coordinates.
            data->ReplaceNodeSpacing(float(from.x), float(from.y), float(from.z), float(to.x), float(to.y),
                                     float(to.z), m_host.RowKeep());
            // The image is rebuilt after the move and before Rho is recomputed.
            m_frame.RebuildImage();
            if (values.recomputeRho)
                data->RecomputeRho(m_host.RowKeep());
        }
        m_frame.Commit();
    });
}

void TNodeCommands::Rejectnodespacing1Click()
{
    RunNodeBox(true);
}

void TNodeCommands::Selectwindowlocation1Click()
{
    RunNodeBox(false);
}

void TNodeCommands::RunNodeBox(bool reject)
{
    const TKytral* data = m_host.Data();
    std::vector<TXYZPoint> positions;
    // The reject box offers electrode positions, and the window box offers mid points. Without a
    // data set the dialog still opens, seeded from an empty list.
    if (data)
        positions = reject ? data->GetElectrodes(m_host.RowKeep()) : data->GetMidPoints(m_host.RowKeep());
    TNodeBoxValues values = NodeBoxValues(positions);
    values.caption = reject ? NodeBoxText::RejectCaption : NodeBoxText::WindowCaption;
    Interaction& ui = m_host.UserInteraction();
    // The check runs on the typed texts before the dialog accepts them. On a problem it shows the
    // "must be" text followed by the problem and returns false.
    values.check = [&ui](const TNodeBoxValues& typed) {
        const std::optional<QString> problem = NodeBoxProblem(typed.texts);
        if (problem)
            ui.ShowMessage(NodeBoxText::MustBe + *problem);
        return !problem;
    };
    if (!m_dialogs.box.Execute(values))
        return;
    try {
        // Any std::exception, whether from ReadNodeBox or from the work inside Run, ends in "Input
        // error".
        const TNodeBox box = ReadNodeBox(values.texts);
        m_frame.Run([&](TKytral& set, const TRowKeepList& rows) {
            if (reject)
                set.RejectNodeSpacing(box.xFrom, box.yFrom, box.zFrom, box.xTo, box.yTo, box.zTo, rows);
            else
                set.SelectWindowLocation(box.xFrom, box.yFrom, box.zFrom, box.xTo, box.yTo, box.zTo, rows);
            return true;
        });
    } catch (const std::exception&) {
        ui.ShowMessage(ProcessingText::InputError);
    }
}

std::span<const std::pair<const char*, TNodeCommands::THandler>> TNodeCommands::Handlers()
{
    using C = TNodeCommands;
    // The table is built once, and its strings must match the names the window's command table
    // uses.
    static const std::pair<const char*, THandler> kHandlers[] = {
        {"Replacenodespacing1Click", &C::Replacenodespacing1Click},
        {"Rejectnodespacing1Click", &C::Rejectnodespacing1Click},
        {"Selectwindowlocation1Click", &C::Selectwindowlocation1Click},
    };
    return kHandlers;
}
