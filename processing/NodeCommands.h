#pragma once

#include "platform/CommandDialog.h"
#include "processing/NodeBox.h"
#include "processing/NodeMap.h"
#include "processing/ProcessingFrame.h"

#include <QString>
#include <functional>
#include <optional>
#include <span>
#include <utility>

// What the "Replace node" dialog shows and hands back.
struct TReplaceNodeValues {
    TNodeMapNodes nodes;
    // The position selected at the start (the position map's click); the z
    // only with a position.
    std::optional<std::pair<double, double>> presetXY;
    std::optional<double> presetZ;
    // "Load file...": the file chosen, nothing when the user cancelled.
    std::function<std::optional<QString>()> chooseFile;

    // On OK: the listed position selected (nothing when the text typed into
    // the list is none of its items), the Z text, the "by" texts, the file
    // last chosen (empty: replace the one node) and "Recompute Rho".
    std::optional<TMapPoint> position;
    QString zText;
    QString byX, byY, byZ;
    QString fileName;
    bool recomputeRho = true;
};

// The node tools of the Advanced menu: moving the electrodes of one node (or
// of a file of nodes) elsewhere, rejecting the rows with an electrode in a box,
// and keeping the rows whose mid point lies in a box.
class TNodeCommands {
public:
    using THandler = void (TNodeCommands::*)();
    struct TDialogs {
        TCommandDialog<TReplaceNodeValues>& replace;
        TCommandDialog<TNodeBoxValues>& box;
    };

    TNodeCommands(TDataSetHost& host, TDialogs dialogs) : m_host(host), m_frame(host), m_dialogs(dialogs) {}

    // Nothing when the first record holds raw spacings. With presetXY the
    // dialog starts at the listed position (x, y), with presetZ also at the
    // elevation z. A replacement file given in the dialog is applied whole
    // (the data set refuses a file with a line it cannot use); otherwise the
    // chosen node moves to the "by" position, and a text that is no number
    // shows "Input error" (the data are committed all the same).
    void ReplaceNodeSpacing(double x, double y, double z, bool presetXY, bool presetZ);
    void Replacenodespacing1Click();
    // The box offers the electrode positions of the kept rows; the kept rows
    // with an electrode in it are rejected and marked.
    void Rejectnodespacing1Click();
    // The box offers the mid points of the kept rows; only the kept rows
    // whose mid point lies in it stay kept.
    void Selectwindowlocation1Click();

    static std::span<const std::pair<const char*, THandler>> Handlers();

private:
    void ReplaceFromFile(const QString& fileName, bool recomputeRho);
    void ReplaceOneNode(const TReplaceNodeValues& values);
    void RunNodeBox(bool reject);

    TDataSetHost& m_host;
    TProcessingFrame m_frame;
    TDialogs m_dialogs;
};
