/*
 * Loads and saves the main window's settings through a SettingsStore. ReadMainSettings starts from
 * the TMainSettings defaults and, only when the main group exists, lets ReadValues lay each stored
 * value over its field one at a time; it then fills each caption table's custom set and checks the
 * header index against those tables. WriteMainSettings writes the same keys back, plus the custom
 * caption sets, and returns what Flush reports; it skips the read-only folder and any placement
 * value never set. The column flags travel as one fixed-size little-endian binary block.
 * ApplyMenuChoices is a separate step that folds values onto the items the menus offer.
 */
#include "mainwindow/MainSettings.h"

#include "platform/SettingsStore.h"

#include <QDir>
#include <algorithm>
#include <QtEndian>

namespace {

// Each column flag takes four bytes, one 32-bit integer.
constexpr int kColumnTableBytes = ColumnNumber::kFlagCount * 4;

// Overwrites flags only from a block that is present and no longer than the table; a nonzero entry
// becomes 1. For example, a 10-byte block sets flags 0 and 1, and every later column keeps its
// default.
void ReadColumnTable(SettingsStore& store, std::array<int, ColumnNumber::kFlagCount>& flags)
{
    QByteArray bytes;
    if (!store.ReadBinary(SettingsGroup::Main, QStringLiteral("TabColumn"), bytes))
        return;
    // Nothing is read from an oversize block, so no index past kFlagCount is ever written; the
    // problem is listed and every flag keeps its default.
    if (bytes.size() > kColumnTableBytes) {
        store.AddProblem(QStringLiteral("The setting \"TabColumn\" holds %1 bytes, more than the %2 of the column "
                                        "table; the default columns are shown.")
                             .arg(bytes.size())
                             .arg(kColumnTableBytes));
        return;
    }
    // A shorter table fills the leading columns; a piece of an entry is no entry.
    for (qsizetype i = 0; i + 4 <= bytes.size(); i += 4)
        flags[std::size_t(i / 4)] = qFromLittleEndian<qint32>(bytes.constData() + i) != 0 ? 1 : 0;
}

// The result is always exactly kColumnTableBytes long, so ReadColumnTable reads every column back.
// Each flag is written as it stands, not folded to 0 or 1.
QByteArray ColumnTableBytes(const std::array<int, ColumnNumber::kFlagCount>& flags)
{
    QByteArray bytes(kColumnTableBytes, '\0');
    for (std::size_t i = 0; i < flags.size(); ++i)
        qToLittleEndian<qint32>(flags[i], bytes.data() + i * 4);
    return bytes;
}

// The custom captions of one table: the stored caption of each "Standard"
// caption, the "Standard" caption itself where none is stored.
QStringList ReadCustomSet(SettingsStore& store, const QString& group, const TKytralHeaderSets& table)
{
    // Starts from a copy of the Standard set, so each caption serves both as its stored key and as
    // the fallback when that key is absent.
    QStringList captions = table.Set(HeaderSet::Standard);
    // Without the group, every custom caption is the Standard one.
    if (!store.GroupExists(group))
        return captions;
    for (QString& caption : captions)
        store.ReadString(group, QString(caption), caption);
    return captions;
}

// Writes one value per Standard caption, keyed by that caption, with the data taken from the
// table's last set. That set must hold at least as many captions as Standard, because it is
// indexed with the same i.
void WriteCustomSet(SettingsStore& store, const QString& group, const TKytralHeaderSets& table)
{
    const QStringList& names = table.Set(HeaderSet::Standard);
    const QStringList& custom = table.Set(table.Count() - 1);
    for (qsizetype i = 0; i < names.size(); ++i)
        store.WriteString(group, names[i], custom[i]);
}

// The folders and files kept as plain texts, read and written alike.
struct TextSetting {
    // The key under the main group, as Latin-1 text.
    const char* name;
    // The member of TMainSettings that the text is read into and written from.
    QString TMainSettings::*field;
};
// Both ReadValues and WriteMainSettings walk this one list, so an entry added here is read and
// written under the same key. FSequoraIIFolder and FBatchFile stay outside it: the first is only
// read, and the second has a default of its own.
constexpr TextSetting kTexts[] = {
    {"Res2dinv", &TMainSettings::FRes2dinvFolder}, {"Res3dinv", &TMainSettings::FRes3dinvFolder},
    {"Ix1D", &TMainSettings::FIx1DFolder},         {"Sequora", &TMainSettings::FSequoraFolder},
    {"Pelidrome", &TMainSettings::FPelidromeFolder}, {"LastFile", &TMainSettings::FLastFile},
};

// Clamped rather than refused: a window dragged far off by a hand edit or a
// screen that is gone still comes back near where it was.
void ReadPlacementValue(SettingsStore& store, const QString& name, std::optional<int>& field, int minimum)
{
    int value = 0;
    // A missing key leaves the field absent, so Placement uses the design value there. A stored
    // Left of -40000, for example, becomes -32767.
    if (store.ReadInteger(SettingsGroup::Main, name, value))
        field = std::clamp(value, minimum, TMainSettings::kPlacementLimit);
}

// Each key is read on its own, so a missing or bad value resets only its own field to the default.
void ReadValues(SettingsStore& store, TMainSettings& s, const QString& programFolder)
{
    const QString& g = SettingsGroup::Main;
    int separator = 0;
    if (store.ReadInteger(g, QStringLiteral("TabSeparateur"), separator))
        s.FSeparator = char(separator & 0xFF);
    // Any stored kind other than Skylet becomes Usb. A missing key keeps the default 1, which
    // ApplyMenuChoices folds later.
    if (store.ReadInteger(g, QStringLiteral("PortNum"), s.FPortKind) && s.FPortKind != PortKind::Skylet)
        s.FPortKind = PortKind::Usb;
    store.ReadString(g, QStringLiteral("IPAddress"), s.FIPAddress);
    store.ReadInteger(g, QStringLiteral("PortNumModem"), s.FModemComPort);
    // Positions may be negative down to -kPlacementLimit; sizes start at 0.
    ReadPlacementValue(store, QStringLiteral("Top"), s.Top, -TMainSettings::kPlacementLimit);
    ReadPlacementValue(store, QStringLiteral("Left"), s.Left, -TMainSettings::kPlacementLimit);
    ReadPlacementValue(store, QStringLiteral("Width"), s.Width, 0);
    ReadPlacementValue(store, QStringLiteral("Height"), s.Height, 0);
    for (const TextSetting& text : kTexts)
        store.ReadString(g, QString::fromLatin1(text.name), s.*text.field);
    store.ReadString(g, QStringLiteral("SequoraII"), s.FSequoraIIFolder);
    // The default batch file applies only when the main group exists without a BatchFile key. With
    // no main group at all, FBatchFile stays empty.
    if (!store.ReadString(g, QStringLiteral("BatchFile"), s.FBatchFile))
        s.FBatchFile = QDir(programFolder).filePath(QStringLiteral("Batch.ini"));
    ReadColumnTable(store, s.FColumnVisible);
    int utm = 1;
    // Any nonzero stored value turns Long Spacing on; an absent key keeps true.
    if (store.ReadInteger(g, QStringLiteral("UTM"), utm))
        s.LongSpacing = utm != 0;
    // Selects one of two radio items and one of two graph kinds.
    if (store.ReadInteger(g, QStringLiteral("TypeGraph"), s.FTypeGraph) && s.FTypeGraph != 1)
        s.FTypeGraph = 0;
    // This value is not checked here; ReadMainSettings checks it once the tables' set count is
    // known.
    store.ReadInteger(g, QStringLiteral("ColumnHeaderIndex"), s.FColumnHeaderIndex);
    // Bounded to the range 1 to 86,400,000 ms, which is 24*60*60*1000.
    store.ReadInteger(g, QStringLiteral("AutoSaveInterval"), s.AutoSaveInterval, 1, TMainSettings::kLongestAutoSaveInterval);
}

}  // namespace

// Columns 0 through 10 are on and every other column is off, so kFlagCount must be at least 11.
std::array<int, ColumnNumber::kFlagCount> TMainSettings::DefaultColumnVisible()
{
    std::array<int, ColumnNumber::kFlagCount> flags{};
    for (int i = 0; i <= 10; ++i)
        flags[std::size_t(i)] = 1;
    return flags;
}

// Each stored value replaces the design's value. The size is clamped from smallest up to
// kPlacementLimit, and the upper bound is raised to smallest when smallest is larger, so the clamp
// bounds stay ordered. For example, a stored Width of 100 with a smallest width of 400 gives 400,
// and an absent Width with a design width of 800 gives 800.
QRect TMainSettings::Placement(const QRect& design, const QSize& smallest) const
{
    const int width = std::clamp(Width.value_or(design.width()), smallest.width(), std::max(smallest.width(), kPlacementLimit));
    const int height =
        std::clamp(Height.value_or(design.height()), smallest.height(), std::max(smallest.height(), kPlacementLimit));
    return QRect(Left.value_or(design.x()), Top.value_or(design.y()), width, height);
}

// All four values become present, so the next WriteMainSettings writes each one.
void TMainSettings::SetPlacement(const QRect& window)
{
    Top = window.y();
    Left = window.x();
    Width = window.width();
    Height = window.height();
}

TMainSettings ReadMainSettings(SettingsStore& store, TColumnCaptionTables& tables, const QString& programFolder)
{
    TMainSettings s;
    // Without the main group every field keeps its struct default. The caption groups are checked
    // separately, so they are read either way.
    if (store.GroupExists(SettingsGroup::Main))
        ReadValues(store, s, programFolder);
    tables.SetCustomSets(ReadCustomSet(store, SettingsGroup::MeasurementCaptions, tables.MeasurementColumnCaptions),
                         ReadCustomSet(store, SettingsGroup::MoreCaptions, tables.MoreColumnCaptions),
                         ReadCustomSet(store, SettingsGroup::ColeCaptions, tables.ColeColumnCaptions));
    // Every reader indexes the tables with it directly.
    if (s.FColumnHeaderIndex < 0 || s.FColumnHeaderIndex >= tables.SetCount())
        s.FColumnHeaderIndex = HeaderSet::Standard;
    return s;
}

// For example, the struct default separator '\0' becomes ' ', and the default port kind 1 becomes
// Usb (99).
void ApplyMenuChoices(TMainSettings& s)
{
    if (s.FSeparator != '\t' && s.FSeparator != ';' && s.FSeparator != ',')
        s.FSeparator = ' ';
    if (s.FPortKind != PortKind::Skylet)
        s.FPortKind = PortKind::Usb;
    if (s.FModemComPort != 1 && s.FModemComPort != 2 && s.FModemComPort != 4)
        s.FModemComPort = 3;
}

QString WriteMainSettings(SettingsStore& store, const TMainSettings& s, const TColumnCaptionTables& tables)
{
    const QString& g = SettingsGroup::Main;
    // The cast through unsigned char makes a byte above 127 write as 128 to 255 rather than a
    // negative number, and the read's & 0xFF restores it.
    store.WriteInteger(g, QStringLiteral("TabSeparateur"), int(static_cast<unsigned char>(s.FSeparator)));
    store.WriteInteger(g, QStringLiteral("PortNum"), s.FPortKind);
    store.WriteString(g, QStringLiteral("IPAddress"), s.FIPAddress);
    const std::pair<const char*, const std::optional<int>*> placement[] = {
        {"Top", &s.Top}, {"Left", &s.Left}, {"Width", &s.Width}, {"Height", &s.Height}};
    for (const auto& [name, value] : placement) {
        // No key is written for a placement value that was never read or set.
        if (*value)
            store.WriteInteger(g, QString::fromLatin1(name), **value);
    }
    store.WriteInteger(g, QStringLiteral("PortNumModem"), s.FModemComPort);
    for (const TextSetting& text : kTexts)
        store.WriteString(g, QString::fromLatin1(text.name), s.*text.field);
    store.WriteString(g, QStringLiteral("BatchFile"), s.FBatchFile);
    store.WriteBinary(g, QStringLiteral("TabColumn"), ColumnTableBytes(s.FColumnVisible));
    store.WriteInteger(g, QStringLiteral("UTM"), s.LongSpacing ? 1 : 0);
    store.WriteInteger(g, QStringLiteral("TypeGraph"), s.FTypeGraph);
    store.WriteInteger(g, QStringLiteral("ColumnHeaderIndex"), s.FColumnHeaderIndex);
    store.WriteInteger(g, QStringLiteral("AutoSaveInterval"), s.AutoSaveInterval);

    // The custom caption sets are written after the main values and before the single Flush.
    WriteCustomSet(store, SettingsGroup::MeasurementCaptions, tables.MeasurementColumnCaptions);
    WriteCustomSet(store, SettingsGroup::MoreCaptions, tables.MoreColumnCaptions);
    WriteCustomSet(store, SettingsGroup::ColeCaptions, tables.ColeColumnCaptions);
    return store.Flush();
}
