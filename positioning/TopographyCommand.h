#pragma once

#include "platform/CommandDialog.h"
#include "processing/ProcessingFrame.h"
#include "processing/ProcessingHost.h"

#include <QString>
#include <functional>
#include <vector>

namespace TopographyText {
inline const QString Updating = QStringLiteral("Topography update ... ");
inline const QString PleaseWait = QStringLiteral("Please wait, processing can take a few minutes...");
}  // namespace TopographyText

// What the topography editor edits: the distinct electrode positions of the
// kept rows as x, y, z triples, written back on OK, and whether Rho is to be
// recomputed.
struct TTopographyValues {
    std::vector<float> nodes;
    bool recomputeRho = true;
    std::function<void()> help;
};

// "Insert topography...": the electrodes of the kept rows take the
// elevations the user gives their positions in the editor.
class TTopographyCommand {
public:
    TTopographyCommand(TProcessingHost& host, TCommandDialog<TTopographyValues>& editor)
        : m_host(host), m_frame(host), m_editor(editor)
    {
    }

    // Refused, before the editor, while any row holds raw spacings. On OK each
    // kept row's electrode within 0.001 m of a node in plan takes its z, Rho
    // is recomputed when asked, and the command commits; Cancel changes
    // nothing.
    void Inserttopograhy1Click();

private:
    TProcessingHost& m_host;
    TProcessingFrame m_frame;
    TCommandDialog<TTopographyValues>& m_editor;
};
