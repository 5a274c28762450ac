#pragma once

#include <QString>
#include <QStringList>
#include <span>

// The main window's commands as one table: the main menu, the tool bar and the
// two pop-up menus are built from it, each command bound by its handler name.
namespace CommandRoot {
inline constexpr const char* MainMenu = "MainMenu1";
inline constexpr const char* ToolBar = "ToolBar1";
inline constexpr const char* GridPopup = "PopupMenu1";
inline constexpr const char* ColumnPopup = "PopupMenuColumn";
}  // namespace CommandRoot

enum class CommandKind {
    Menu,        // opens a sub-menu (a pop-up menu when it has no parent)
    Item,        // a menu item
    Separator,   // a line between menu items or tool buttons
    ToolButton,  // runs the command of its menu item
};

// How a command stands when the window opens.
enum class CommandStart {
    On,
    // Off until a data set is loaded.
    OffUntilData,
    // Off until the grid shows data that it applies to.
    OffUntilShown,
    // Off in the window's design; a loaded data set turns it on too.
    OffInDesign,
};

struct TCommandSpec {
    CommandKind kind = CommandKind::Item;
    const char* name = "";    // object name; separators of menus have none
    const char* parent = "";  // the menu, the tool bar, or none for a pop-up menu
    const char* caption = "";
    const char* shortcut = "";  // as a key sequence text ("F2", "Ctrl+S")
    const char* hint = "";
    int group = 0;  // radio group of exclusive items, 0 for none
    int tag = 0;
    bool checkable = false;
    bool checked = false;  // in the design
    CommandStart start = CommandStart::On;
    // The operation the command runs; empty for sub-menus and for items that
    // only toggle their check mark.
    const char* handler = "";
    // Tool buttons: the menu item whose command the button runs.
    const char* menuItem = "";

    // Builders, so each row of the table names only what it has.
    constexpr TCommandSpec Key(const char* s) const { auto c = *this; c.shortcut = s; return c; }
    constexpr TCommandSpec Hint(const char* s) const { auto c = *this; c.hint = s; return c; }
    constexpr TCommandSpec Tag(int t) const { auto c = *this; c.tag = t; return c; }
    constexpr TCommandSpec Radio(int g, int t, bool on = false) const
    {
        auto c = *this;
        c.group = g;
        c.tag = t;
        c.checkable = true;
        c.checked = on;
        return c;
    }
    constexpr TCommandSpec Check(bool on) const { auto c = *this; c.checkable = true; c.checked = on; return c; }
    constexpr TCommandSpec Start(CommandStart s) const { auto c = *this; c.start = s; return c; }
    constexpr TCommandSpec Off() const { return Start(CommandStart::OffUntilData); }
    constexpr TCommandSpec Handler(const char* h) const { auto c = *this; c.handler = h; return c; }

    QString Name() const { return QString::fromLatin1(name); }
    QString Parent() const { return QString::fromLatin1(parent); }
    QString Caption() const { return QString::fromLatin1(caption); }
    QString Hint() const { return QString::fromLatin1(hint); }
    QString HandlerName() const { return QString::fromLatin1(handler); }
    QString MenuItem() const { return QString::fromLatin1(menuItem); }
};

// Every command, each after the menu that holds it, in the order shown.
std::span<const TCommandSpec> MainCommands();

// The named command; null when none has that name.
const TCommandSpec* FindCommand(const QString& name);

// The commands a loaded data set turns on: those off until data and those off
// in the design.
QStringList CommandsEnabledAfterLoad();
