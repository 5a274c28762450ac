/*
 * Runs the insert-topography command in two long runs around a modal editor. The first run reads
 * the kept rows' electrode positions under a busy panel. The data set pointer from that run is
 * kept, and the second run writes only if the host still holds the same data set. That second run
 * sets the elevations and rebuilds the image. It recomputes Rho when asked and then commits.
 */
#include "positioning/TopographyCommand.h"

#include "common/TKytral.h"
#include "platform/Help.h"
#include "platform/Interaction.h"
#include "processing/CorrectionCommands.h"

namespace {

std::vector<TKytral::TNodePosition> NodePositions(const std::vector<float>& nodes)
{
    // Each position takes one x, y, z triple in order. A trailing incomplete triple is ignored.
    std::vector<TKytral::TNodePosition> positions(nodes.size() / 3);
    for (std::size_t i = 0; i < positions.size(); ++i)
        positions[i] = {nodes[3 * i], nodes[3 * i + 1], nodes[3 * i + 2]};
    return positions;
}

}  // namespace

void TTopographyCommand::Inserttopograhy1Click()
{
    // When the guard refuses, the command ends before any check or message.
    if (!m_frame.Guard())
        return;
    if (!m_frame.MirrorPositionedRows()) {
        m_host.UserInteraction().ShowMessage(CorrectionText::NeedsPositions);
        return;
    }
    TTopographyValues values;
    // The help callback captures this, so it is only valid while the command lives.
    values.help = [this] { m_host.ShowHelp(HelpTopic::Topography); };
    TKytral* data = nullptr;
    m_host.RunLong([&] {
        data = m_host.Data();
        if (!data)
            return;
        const TBusyPanelScope panel(m_host, TopographyText::PleaseWait, TopographyText::Updating);
        values.nodes = data->GetElectrodePositions(m_host.RowKeep());
    });
    // No data set, or Cancel in the editor, ends the command with nothing written.
    if (!data || !m_editor.Execute(values))
        return;
    m_host.RunLong([&] {
        // The modal editor kept the data set in place.
        if (m_host.Data() != data)
            return;
        const TRowKeepList& rows = m_host.RowKeep();
        data->SetElectrodeElevations(NodePositions(values.nodes), rows);
        m_frame.RebuildImage();
        if (values.recomputeRho)
            data->RecomputeRho(rows);
        m_frame.Commit();
    });
}
