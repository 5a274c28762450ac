#pragma once

#include "common/RowKeep.h"
#include "exports/ExportFrame.h"
#include "exports/Res2dinvExport.h"
#include "exports/Res3dinvExport.h"
#include "platform/CommandDialog.h"

#include <QString>
#include <functional>
#include <vector>

class TKytral;

// One entry of the options dialog's array list.
struct TInversionArrayItem {
    QString name;
    // The array code; TRes2dinvOptions::kAllArrays for the entry of all arrays.
    int code = 0;
};

namespace InversionText {
inline const QString AllArrays = QStringLiteral("All array (RES2D Only)");
inline const QString TopographyFileMissing =
    QStringLiteral("Please, enter a file containing the additional topography !");
}  // namespace InversionText

// What the inversion export's options dialog shows and gives back. The
// command sets the first group each time; the dialog keeps the rest (x
// location, measurement type, grid, topography, GPS, arbitrary positions)
// from one use to the next, so those are read back only.
struct TInversionExportEntries {
    enum class TButton { Cancel, Res2dinv, Res3dinv };

    // Set by each command.
    bool twoD = true;
    QString title;
    std::vector<TInversionArrayItem> arrays;
    // The first record has true coordinates: x location, measurement type
    // and "Res3dinv" can be chosen.
    bool coordinates = false;
    // Some kept row has an M: IP can be chosen, and is.
    bool ip = false;
    // The data has remote electrodes (3-D layout): the box can be ticked, and is.
    bool remote = false;
    // The remote detection again, for another array chosen in the 3-D layout.
    std::function<bool()> detectRemote;

    // Set by each command and read back.
    int arrayIndex = 0;
    bool includeIp = false;
    bool remoteInGrid = false;

    // Read back: the dialog keeps them. Without true coordinates it shows
    // and gives along the ground and resistances.
    TButton button = TButton::Cancel;
    int xLocationMode = 0;
    int measurementType = 1;
    TGridType gridType = TGridType::Rectangular;
    int columns = 0;
    int lines = 0;
    bool allowArbitrary = false;
    bool topographyFromData = false;
    bool topographyFromFile = false;
    QString topographyFile;
    bool includeGps = false;
};
using TInversionExportDialog = TCommandDialog<TInversionExportEntries>;

// The entries a command sets, from the kept rows in one pass (and the remote
// detection in the 3-D layout). fileText is the current file's path.
TInversionExportEntries PrepareInversionExport(const TKytral& data, const TRowKeepList& rows, bool twoD,
                                               const QString& fileText);

// The writers' arguments from the dialog's choices; title is the title the
// file gets.
TRes2dinvOptions Res2dinvOptionsOf(const TInversionExportEntries& entries, const QByteArray& title);
TRes3dinvOptions Res3dinvOptionsOf(const TInversionExportEntries& entries, const QByteArray& title);

// "Res2dinv" and "Res3dinv": the options dialog in its 2-D or 3-D layout,
// the writer of the button that closed it, and the save through the export
// frame.
class TInversionExportCommand {
public:
    TInversionExportCommand(TExportHost& host, TInversionExportDialog& dialog, TRes2dinvDialogs res2dinvDialogs)
        : m_frame(host), m_dialog(dialog), m_res2dinvDialogs(res2dinvDialogs)
    {
    }

    // tag 0: the 2-D layout; any other: the 3-D one.
    void Res2dinv1Click(int tag);

private:
    bool AskOptions(bool twoD, TInversionExportEntries& entries);
    int Write(const TInversionExportEntries& entries, TKytral& data, const TRowKeepList& rows);

    TExportFrame m_frame;
    TInversionExportDialog& m_dialog;
    TRes2dinvDialogs m_res2dinvDialogs;
};
