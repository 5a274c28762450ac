#pragma once

#include "common/RowKeep.h"
#include "platform/CommandDialog.h"

#include <QString>
#include <QStringList>
#include <optional>

class TKytral;

// The arrays an export that handles only dipole-dipole, pole-dipole and
// pole-pole data lets the user choose from: the names of those among the kept
// records, always in that order.
QStringList ExportArrayChoices(const TKytral& data, const TRowKeepList& rows);

// The array code of a name of that list; nothing for any other text.
std::optional<int> ExportArrayCode(const QString& name);

// The array dialog of an export: the names it offers (ExportArrayChoices) and,
// after OK, the code of the one chosen (-1 for none).
struct TExportArraySelection {
    QStringList names;
    int code = -1;
};
using TExportArrayDialog = TCommandDialog<TExportArraySelection>;
