#pragma once

#include "mainwindow/ColumnCaptions.h"

#include <QRect>
#include <QString>
#include <array>
#include <optional>

class SettingsStore;

// Where the main window keeps its settings in the store, and the subgroups of
// the user's column captions (one value per column: the "Standard" caption as
// name, the "Custom" caption as data).
namespace SettingsGroup {
inline const QString Main = QStringLiteral("Initialisation/Vorlex");
inline const QString MeasurementCaptions = Main + QStringLiteral("/HeaderElementTxt");
inline const QString MoreCaptions = Main + QStringLiteral("/HeaderMoreElementTxt");
inline const QString ColeCaptions = Main + QStringLiteral("/HeaderColeElementTxt");
}  // namespace SettingsGroup

// Link kinds of the Communication port menu.
namespace PortKind {
inline constexpr int Usb = 99;
inline constexpr int Skylet = 100;
}  // namespace PortKind

// The settings of the main window, with the defaults of a first start. The
// window reads them when it is built and writes them when it closes; in
// between it works on its own fields.
struct TMainSettings {
    static constexpr int kDefaultAutoSaveInterval = 300000;
    // Longer than a day is no protection; 0 or less would tick without pause.
    static constexpr int kLongestAutoSaveInterval = 24 * 60 * 60 * 1000;
    // The furthest a stored window edge or size is taken: past it, sums of
    // positions and sizes would leave the range of an int.
    static constexpr int kPlacementLimit = 32767;

    char FSeparator = '\0';
    int FPortKind = 1;
    QString FIPAddress;
    int FModemComPort = 3;
    // The window's placement; each is absent until stored, and read within
    // [-kPlacementLimit, kPlacementLimit] (sizes from 0).
    std::optional<int> Top, Left, Width, Height;
    QString FRes2dinvFolder;
    QString FRes3dinvFolder;
    QString FIx1DFolder;
    QString FSequoraFolder;
    QString FPelidromeFolder;
    // Read only: nothing in the program changes it, so it is never written.
    QString FSequoraIIFolder;
    QString FLastFile;
    QString FBatchFile;
    // 1 shown, 0 hidden, by column number; columns 0 to 10 are shown at first.
    std::array<int, ColumnNumber::kFlagCount> FColumnVisible = DefaultColumnVisible();
    // The check mark of "Long Spacing ( or UTM )" ("UTM").
    bool LongSpacing = true;
    int FTypeGraph = 0;
    int FColumnHeaderIndex = 0;
    // Milliseconds between autosave ticks, from 1 to kLongestAutoSaveInterval;
    // a stored value outside keeps the default.
    int AutoSaveInterval = kDefaultAutoSaveInterval;

    static std::array<int, ColumnNumber::kFlagCount> DefaultColumnVisible();
    bool operator==(const TMainSettings&) const = default;

    // The design placement with the stored values put over it, the size at
    // least the window's smallest.
    QRect Placement(const QRect& design, const QSize& smallest = QSize(0, 0)) const;
    void SetPlacement(const QRect& window);
};

// Reads every setting on its own: an absent value keeps its default, a value
// of the wrong kind keeps it too and is listed in store.Problems(). Then gives
// each caption table its "Custom" set from the store (a copy of "Standard" for
// every caption not stored) and brings the header set index into the tables.
// programFolder gives the default batch file when the settings exist without one.
TMainSettings ReadMainSettings(SettingsStore& store, TColumnCaptionTables& tables, const QString& programFolder);

// The menu choices as the window's menus show them: a separator other than
// tab, ';' or ',' becomes ' ', a port kind other than Skylet becomes USB, a
// modem port other than 1, 2 or 4 becomes 3.
void ApplyMenuChoices(TMainSettings& settings);

// Writes every setting but the read-only one, and the "Custom" set (the last
// set) of each table. Returns an empty text, or the text of the failure.
QString WriteMainSettings(SettingsStore& store, const TMainSettings& settings, const TColumnCaptionTables& tables);
