/*
 * Checks the command table returned by MainCommands() against fixed rules, walking it in table
 * order. Named entries must be unique, and each one stands under the main menu, the toolbar or a
 * menu met earlier in the table. Toolbar buttons must point at an entry that is not itself a
 * button. Shortcuts must be distinct. The entries turned on after a load, and those left off until
 * shown, must match fixed lists. Chosen entries must carry the expected group and tag values.
 */
#include "mainwindow/MainCommands.h"
#include "tests/support/QtPrinters.h"

#include <QSet>
#include <gtest/gtest.h>

TEST(MainCommands, EveryCommandStandsInAMenuBuiltBeforeIt)
{
    QSet<QString> names;
    // Starts with the two roots and grows only as Menu entries are passed, so a child listed
    // before its parent menu fails the check below.
    QSet<QString> menus = {QString::fromLatin1(CommandRoot::MainMenu), QString::fromLatin1(CommandRoot::ToolBar)};
    for (const TCommandSpec& c : MainCommands()) {
        const QString name = c.Name();
        // Only separators outside the toolbar may be unnamed; toolbar separators need a name like
        // every other entry.
        if (c.kind == CommandKind::Separator && c.Parent() != QLatin1String(CommandRoot::ToolBar)) {
            EXPECT_TRUE(name.isEmpty());
        } else {
            EXPECT_FALSE(name.isEmpty()) << "a command without a name in " << c.parent;
        }
        // Unnamed separators are left out of the duplicate check, so any number of them may exist.
        if (!name.isEmpty()) {
            EXPECT_FALSE(names.contains(name)) << "twice: " << c.name;
            names.insert(name);
        }
        // A Menu with an empty parent is a popup and is the only kind exempt from the parent
        // check.
        const bool popup = c.kind == CommandKind::Menu && c.Parent().isEmpty();
        if (!popup) {
            EXPECT_TRUE(menus.contains(c.Parent())) << c.name << " stands in " << c.parent;
        }
        if (c.kind == CommandKind::Menu)
            menus.insert(name);
        if (c.kind == CommandKind::ToolButton) {
            // MenuItem() names the entry the button stands for; it may sit anywhere in the table,
            // because FindCommand searches the whole of it.
            const TCommandSpec* item = FindCommand(c.MenuItem());
            ASSERT_NE(item, nullptr) << c.name;
            EXPECT_NE(item->kind, CommandKind::ToolButton) << c.name;
        }
        if (c.kind == CommandKind::Item) {
            // An Item with an empty handler string must at least be checkable, or it would do
            // nothing when chosen.
            EXPECT_TRUE(c.handler[0] != '\0' || c.checkable) << c.name << " neither runs nor toggles";
        }
    }
}

TEST(MainCommands, ShortcutsAreUniqueKeys)
{
    QSet<QString> keys;
    for (const TCommandSpec& c : MainCommands()) {
        const QString key = QString::fromLatin1(c.shortcut);
        if (key.isEmpty())
            continue;
        EXPECT_FALSE(keys.contains(key)) << key.toStdString();
        keys.insert(key);
    }
    // Exactly eight entries carry a shortcut.
    EXPECT_EQ(keys.size(), 8);
}

TEST(MainCommands, ALoadedDataSetTurnsOnWhatTheOpeningNeeds)
{
    // The four IP and GPS view items are left to the grid, which knows
    // whether the data have IP windows and positions.
    const QStringList expected = {
        "Add1", "Processing1", "ToolButton8", "ToolButton10", "ToolButton12", "ToolButton13", "Splitonname1",
        "FilesDifferences1", "Formatedtype1", "Comments1", "Graph1", "Soundingsection1", "Viewsounding1",
        "SPpseudosection1", "ToolButton3DIp", "ToolButton3DRho", "Rho3D1", "IP3Dpseudosection1", "Voir2",
        "EnregistrerSous", "Save1", "SaveButton", "SelectAllDataButton", "ToolButton2", "ExporterEtEnregistrer",
        "ToolButtonExportAndSave",
    };
    QStringList enabled = CommandsEnabledAfterLoad();
    QStringList sortedExpected = expected;
    // Both lists are sorted so the comparison ignores table order; the OffUntilShown list below is
    // not sorted, so its table order counts.
    enabled.sort();
    sortedExpected.sort();
    EXPECT_EQ(enabled, sortedExpected);

    QStringList leftToTheGrid;
    for (const TCommandSpec& c : MainCommands()) {
        if (c.start == CommandStart::OffUntilShown)
            leftToTheGrid.append(c.Name());
    }
    EXPECT_EQ(leftToTheGrid,
              (QStringList{"IPpseudosection1", "ViewLatLong1", "ViewonGOOGLEEarth1", "ViewIPwindows1"}));
}

TEST(MainCommands, ItemsThatReadTheirTag)
{
    struct Case {
        const char* name;
        int group, tag;
    } cases[] = {
        {"Virgule1", 1, 44}, {"PointVirgule1", 1, 59}, {"Espace1", 1, 32}, {"Tabulation1", 1, 9},
        {"Usb", 2, 99},      {"Skylet", 2, 100},       {"COM12", 3, 1},    {"COM42", 3, 4},
        {"Res2dinv1", 0, 0}, {"Res3dinv1", 0, 1},      {"Importtextfile1", 0, 0}, {"Importfileoldtavik1", 0, 1},
        {"Rho3D1", 0, 0},    {"IP3Dpseudosection1", 0, 1},
    };
    // Each case fixes the group and tag of one entry; entries in group 0 differ only by tag.
    for (const Case& c : cases) {
        const TCommandSpec* spec = FindCommand(QString::fromLatin1(c.name));
        ASSERT_NE(spec, nullptr) << c.name;
        EXPECT_EQ(spec->group, c.group) << c.name;
        EXPECT_EQ(spec->tag, c.tag) << c.name;
    }
    // Dereferenced without a null check; the loop above has already asserted that this entry
    // exists.
    EXPECT_TRUE(FindCommand(QStringLiteral("Espace1"))->checked);
}
