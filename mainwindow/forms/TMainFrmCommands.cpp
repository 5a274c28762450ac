/*
 * Builds the main window's menu bar, popup menus and tool bar from the MainCommands table, and
 * keeps each built menu, action or button in m_commands under its spec name. Operations are bound
 * separately, by name, into m_handlers through BindHandler, and each bind reapplies every
 * command's enabled state, so a command stays greyed until its handler exists. Items and buttons
 * look up their entry by name when triggered and go through Run, which finds the handler, picks
 * the sender whose Tag the handler may read, and runs it unless the window is busy. A command is
 * enabled only when its entry is enabled, it is runnable, and the window is not busy.
 */
#include "mainwindow/forms/TMainFrm.h"

#include "mainwindow/forms/ImportForms.h"
#include "mainwindow/forms/TMainFrmHost.h"
#include "platform/forms/GuardedCommand.h"
#include "processing/forms/FilteringCommands.h"

#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

namespace {

// A small picture of a view: its letters on a coloured tile.
QIcon LetterIcon(const QString& letters, const QColor& colour)
{
    // A transparent 32-pixel square, so only the rounded tile drawn inset by one pixel shows.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawRoundedRect(QRectF(1, 1, 30, 30), 5, 5);
    QFont font = painter.font();
    font.setBold(true);
    // Three or more letters, such as "Rho" or "All", get an 11-pixel font so they fit the tile;
    // one or two letters get 14 pixels.
    font.setPixelSize(letters.size() > 2 ? 11 : 14);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(pixmap.rect(), Qt::AlignCenter, letters);
    return QIcon(pixmap);
}

// Standard style icons are tried first and the letter tiles second; in each table the first
// matching name wins, and an unknown button name gets a null icon.
QIcon ToolIcon(const QString& button, const QStyle* style)
{
    struct Standard {
        const char* button;
        QStyle::StandardPixmap pixmap;
    };
    static constexpr Standard kStandard[] = {
        {"ToolButton1", QStyle::SP_DialogOpenButton},   {"ToolButton5", QStyle::SP_FileDialogBack},
        {"SaveButton", QStyle::SP_DialogSaveButton},    {"ToolButton2", QStyle::SP_DriveFDIcon},
        {"ToolButtonExportAndSave", QStyle::SP_ArrowRight}, {"ToolButton6", QStyle::SP_ArrowDown},
        {"ToolButton8", QStyle::SP_FileDialogContentsView},
    };
    for (const Standard& s : kStandard) {
        if (button == QLatin1String(s.button))
            return style->standardIcon(s.pixmap);
    }
    struct Letters {
        const char* button;
        const char* letters;
        QRgb colour;
    };
    // Colours are 0xRRGGBB values, and QColor built from a QRgb ignores the alpha byte, so every
    // tile is opaque.
    static constexpr Letters kLetters[] = {
        {"ToolButton10", "Rho", 0xc0392b},   {"ToolButton12", "IP", 0x27864a},
        {"ToolButton3DRho", "3D", 0x8e2b1f}, {"ToolButton3DIp", "3D", 0x1d6136},
        {"ToolButton13", "W", 0x2c5d9e},     {"SelectAllDataButton", "All", 0x5d6d7e},
        {"ToolButton11", "?", 0x2c5d9e},
    };
    for (const Letters& l : kLetters) {
        if (button == QLatin1String(l.button))
            return LetterIcon(QString::fromLatin1(l.letters), QColor(l.colour));
    }
    return {};
}

}  // namespace

// Table order matters: menus.value returns null for a parent not yet built, so each menu's items
// and separators must come after that menu in MainCommands.
void TMainFrm::BuildCommands()
{
    // Naming the menu bar after the main-menu root lets specs whose parent is that root be added
    // to the bar.
    menuBar()->setObjectName(QString::fromLatin1(CommandRoot::MainMenu));
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QString::fromLatin1(CommandRoot::ToolBar));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setIconSize(QSize(16, 16));
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    // Menus built so far, by name: later specs find their parent here, and the popup menus are
    // taken from here at the end.
    QHash<QString, QMenu*> menus;
    // Action groups by group number, created by the first item carrying a nonzero number; a
    // QActionGroup is exclusive by default, so checkable items sharing a number act as radio
    // items.
    QHash<int, QActionGroup*> groups;
    for (const TCommandSpec& spec : MainCommands()) {
        TCommandEntry entry;
        entry.spec = &spec;
        const QString name = spec.Name();
        QMenu* parentMenu = menus.value(spec.Parent());
        switch (spec.kind) {
        case CommandKind::Menu: {
            auto* menu = new QMenu(spec.Caption(), parentMenu ? static_cast<QWidget*>(parentMenu) : this);
            menu->setObjectName(name);
            menu->setToolTipsVisible(true);
            // The menu's own action carries the same name, so it can be found and enabled like an
            // item.
            menu->menuAction()->setObjectName(name);
            menu->menuAction()->setToolTip(spec.Hint());
            if (spec.Parent() == QLatin1String(CommandRoot::MainMenu))
                menuBar()->addMenu(menu);
            else if (parentMenu)
                parentMenu->addMenu(menu);
            menus.insert(name, menu);
            entry.menu = menu;
            entry.action = menu->menuAction();
            break;
        }
        case CommandKind::Item: {
            auto* action = new QAction(spec.Caption(), this);
            action->setObjectName(name);
            // A spec without a shortcut gives an empty key sequence and so no shortcut.
            action->setShortcut(QKeySequence(QString::fromLatin1(spec.shortcut)));
            action->setToolTip(spec.Hint());
            // Tag is what CommandTag later reads from the sender; for radio items such as port
            // kinds it carries the chosen value.
            action->setProperty("Tag", spec.tag);
            action->setProperty("GroupIndex", spec.group);
            action->setCheckable(spec.checkable);
            action->setChecked(spec.checked);
            if (spec.group != 0) {
                QActionGroup*& group = groups[spec.group];
                if (!group)
                    group = new QActionGroup(this);
                group->addAction(action);
            }
            parentMenu->addAction(action);
            // The lambda finds the entry by name when triggered instead of keeping a pointer,
            // because inserting into the QHash m_commands may rehash it and move its values.
            connect(action, &QAction::triggered, this, [this, name] {
                if (const TCommandEntry* e = Entry(name))
                    Run(*e);
            });
            entry.action = action;
            break;
        }
        case CommandKind::Separator:
            // Tool bar separators keep their action under their name; menu separators are not
            // kept, so their entry has no action.
            if (spec.Parent() == QLatin1String(CommandRoot::ToolBar)) {
                entry.action = ToolBar1->addSeparator();
                entry.action->setObjectName(name);
            } else {
                parentMenu->addSeparator();
            }
            break;
        case CommandKind::ToolButton: {
            auto* button = new QToolButton(ToolBar1);
            button->setObjectName(name);
            button->setText(spec.Caption());
            button->setToolTip(spec.Hint());
            button->setIcon(ToolIcon(name, style()));
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            button->setAutoRaise(true);
            // A button whose MenuItem names a built menu opens that menu on press; any other
            // button runs its command through Run.
            if (QMenu* menu = menus.value(spec.MenuItem())) {
                button->setMenu(menu);
                button->setPopupMode(QToolButton::InstantPopup);
            } else {
                connect(button, &QToolButton::clicked, this, [this, name] {
                    if (const TCommandEntry* e = Entry(name))
                        Run(*e);
                });
            }
            ToolBar1->addWidget(button);
            entry.button = button;
            break;
        }
        }
        // Specs without a name are not stored, so nothing can look them up, enable them or run
        // them.
        if (!name.isEmpty())
            m_commands.insert(name, entry);
    }
    // The two popup menus are defined in the table like any menu; a root the table lacks leaves
    // the pointer null.
    PopupMenu1 = menus.value(QString::fromLatin1(CommandRoot::GridPopup));
    PopupMenuColumn = menus.value(QString::fromLatin1(CommandRoot::ColumnPopup));

    LongSpacing1 = Command(QStringLiteral("LongSpacing1"));
    // The check state of LongSpacing1 is mirrored into FGeometry.longSpacing on every toggle.
    connect(LongSpacing1, &QAction::toggled, this, [this](bool on) { FGeometry.longSpacing = on; });

    // The instrument family of the data set, in the rest of the tool bar.
    NameLblx = new QLabel(ToolBar1);
    NameLblx->setObjectName(QStringLiteral("NameLblx"));
    NameLblx->setAlignment(Qt::AlignCenter);
    NameLblx->setStyleSheet(QStringLiteral("color: navy;"));
    // The label expands to take the tool bar's remaining width.
    NameLblx->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    ToolBar1->addWidget(NameLblx);

    // Handlers bound after this point bring their commands back to life, since each BindHandler
    // call reapplies all states.
    ApplyCommandStates();
}

// Operations that take the sender receive the triggering object; the commands of the other modules
// get none, except Res2dinv1Click and Importtextfile1Click, which get the sender's Tag.
void TMainFrm::BindBuiltHandlers()
{
    // The operations the window runs, by the name its commands give them.
    using Member = void (TMainFrm::*)(QObject* sender);
    static const std::pair<const char*, Member> kHandlers[] = {
        {"Quitter1Click", &TMainFrm::Quitter1Click},
        {"Sortascending1Click", &TMainFrm::Sortascending1Click},
        {"Sortdescending1Click", &TMainFrm::Sortdescending1Click},
        {"Displayoptions1Click", &TMainFrm::Displayoptions1Click},
        {"Selectalldata1Click", &TMainFrm::Selectalldata1Click},
        {"Check1Click", &TMainFrm::Check1Click},
        {"Uncheck1Click", &TMainFrm::Uncheck1Click},
        {"Invert1Click", &TMainFrm::Invert1Click},
        {"DeleteUnselectedDataClick", &TMainFrm::DeleteUnselectedDataClick},
        {"Ouvrir1Click", &TMainFrm::Ouvrir1Click},
        {"OpenLastFileClick", &TMainFrm::OpenLastFileClick},
        {"Save1Click", &TMainFrm::Save1Click},
        {"EnregistrerSousClick", &TMainFrm::EnregistrerSousClick},
        {"Add1Click", &TMainFrm::Add1Click},
        {"FilesDifferences1Click", &TMainFrm::FilesDifferences1Click},
        {"Splitonname1Click", &TMainFrm::Splitonname1Click},
        {"Rubriquedaide1Click", &TMainFrm::Rubriquedaide1Click},
        {"ToolButton11Click", &TMainFrm::ToolButton11Click},
        {"Apropos1Click", &TMainFrm::Apropos1Click},
        {"Checkupdate1Click", &TMainFrm::Checkupdate1Click},
        {"Homepage1Click", &TMainFrm::Homepage1Click},
        {"Productsupport1Click", &TMainFrm::Productsupport1Click},
        {"Sequora1Click", &TMainFrm::Sequora1Click},
        {"Res2Dinv2Click", &TMainFrm::Res2Dinv2Click},
        {"RunRes3Dinv1Click", &TMainFrm::RunRes3Dinv1Click},
        {"RunIx1D1Click", &TMainFrm::RunIx1D1Click},
        {"RunPelidromViewer1Click", &TMainFrm::RunPelidromViewer1Click},
        {"ShowIabandVmnfileinPelidromViewer1Click", &TMainFrm::ShowIabandVmnfileinPelidromViewer1Click},
        {"Graph1Click", &TMainFrm::Graph1Click},
        {"IPpseudosection1Click", &TMainFrm::IPpseudosection1Click},
        {"SPpseudosection1Click", &TMainFrm::SPpseudosection1Click},
        {"Pseudo3D1Click", &TMainFrm::Pseudo3D1Click},
        {"Formatedtype1Click", &TMainFrm::Formatedtype1Click},
        {"File1Click", &TMainFrm::File1Click},
        {"Comments1Click", &TMainFrm::Comments1Click},
        {"ViewIPwindows1Click", &TMainFrm::ViewIPwindows1Click},
        {"ViewLatLong1Click", &TMainFrm::ViewLatLong1Click},
        {"Viewnodesposition1Click", &TMainFrm::Viewnodesposition1Click},
        {"ChangeMValueto9999Click", &TMainFrm::ChangeMValueto9999Click},
        {"RestoreMvalueClick", &TMainFrm::RestoreMvalueClick},
        {"Sorttablemanual1Click", &TMainFrm::Sorttablemanual1Click},
        {"Viewsounding1Click", &TMainFrm::Viewsounding1Click},
        {"Soundingsection1Click", &TMainFrm::Soundingsection1Click},
        {"Exterminatebaddatapoint1Click", &TMainFrm::Exterminatebaddatapoint1Click},
        {"optiontableur1Click", &TMainFrm::optiontableur1Click},
    };
    for (const auto& [name, member] : kHandlers)
        BindHandler(QString::fromLatin1(name), [this, member](QObject* sender) { (this->*member)(sender); });
    for (const auto& [name, command] : TProcessingCommands::Handlers())
        BindHandler(QString::fromLatin1(name), [this, command](QObject*) { (m_processing.get()->*command)(); });
    for (const auto& [name, command] : TNodeCommands::Handlers())
        BindHandler(QString::fromLatin1(name), [this, command](QObject*) { (m_nodeCommands->Commands().*command)(); });
    for (const auto& [name, command] : TCorrectionCommands::Handlers())
        BindHandler(QString::fromLatin1(name), [this, command](QObject*) { (m_corrections->Commands().*command)(); });
    BindHandler(QStringLiteral("ImportIPELIDROME1Click"),
                [this](QObject*) { m_pelidrome->Command().ImportIPELIDROME1Click(); });
    for (const auto& [name, command] : TExportCommands::Handlers())
        BindHandler(QString::fromLatin1(name), [this, command](QObject*) { (m_exports->Commands().*command)(); });
    BindHandler(QStringLiteral("Res2dinv1Click"),
                [this](QObject* sender) { m_exports->Inversion().Res2dinv1Click(CommandTag(sender)); });
    BindHandler(QStringLiteral("ImportGPS1Click"), [this](QObject*) { m_gpsImport->Command().ImportGPS1Click(); });
    BindHandler(QStringLiteral("Importtextfile1Click"),
                [this](QObject* sender) { m_imports->Commands().Importtextfile1Click(CommandTag(sender)); });
    BindHandler(QStringLiteral("ImportSequoraClick"), [this](QObject*) { m_imports->Commands().ImportSequoraClick(); });
    for (const auto& [name, command] : TBatchCommands::Handlers())
        BindHandler(QString::fromLatin1(name), [this, command](QObject*) { (m_batch.get()->*command)(); });
    for (const auto& [name, command] : TGpsTrackCommands::Handlers())
        BindHandler(QString::fromLatin1(name), [this, command](QObject*) { (m_gpsTracks.get()->*command)(); });
    BindHandler(QStringLiteral("trueGPSpositions1Click"),
                [this](QObject*) { m_utmConversion->Command().trueGPSpositions1Click(); });
    BindHandler(QStringLiteral("ViewonGOOGLEEarth1Click"),
                [this](QObject*) { m_googleEarth->Views().ViewonGOOGLEEarth1Click(); });
    BindHandler(QStringLiteral("ViewWaypointonGoogleEarth1Click"),
                [this](QObject*) { m_googleEarth->Views().ViewWaypointonGoogleEarth1Click(); });
    BindHandler(QStringLiteral("Inserttopograhy1Click"),
                [this](QObject*) { m_topography->Command().Inserttopograhy1Click(); });
    for (const auto& [name, command] : TFilteringCommands::Handlers())
        BindHandler(QString::fromLatin1(name), [this, command](QObject*) {
            // A fresh TFilteringCommands is built from the host and window for each run and
            // dropped afterwards.
            TFilteringCommands commands(*m_host, this);
            (commands.*command)();
        });
}

// The pointer goes into m_commands and stays valid only while no entry is added or removed.
const TMainFrm::TCommandEntry* TMainFrm::Entry(const QString& name) const
{
    auto it = m_commands.constFind(name);
    return it == m_commands.constEnd() ? nullptr : &it.value();
}

QAction* TMainFrm::Command(const QString& name) const
{
    const TCommandEntry* entry = Entry(name);
    return entry ? entry->action : nullptr;
}

QMenu* TMainFrm::Menu(const QString& name) const
{
    const TCommandEntry* entry = Entry(name);
    return entry ? entry->menu : nullptr;
}

QToolButton* TMainFrm::ToolButton(const QString& name) const
{
    const TCommandEntry* entry = Entry(name);
    return entry ? entry->button : nullptr;
}

void TMainFrm::BindHandler(const QString& handlerName, THandler handler)
{
    // QHash::insert replaces any handler already bound under the name, so the last bind wins.
    m_handlers.insert(handlerName, std::move(handler));
    // Every bind walks all commands once, so a command turns enabled as soon as its handler
    // exists.
    ApplyCommandStates();
}

bool TMainFrm::HandlerBound(const QString& handlerName) const
{
    return m_handlers.contains(handlerName);
}

void TMainFrm::SetCommandEnabled(const QString& name, bool enabled)
{
    auto it = m_commands.find(name);
    // Names that were never built are ignored.
    if (it == m_commands.end())
        return;
    it->enabled = enabled;
    ApplyCommandState(*it);
}

void TMainFrm::SetCommandsEnabled(const QStringList& names, bool enabled)
{
    for (const QString& name : names)
        SetCommandEnabled(name, enabled);
}

bool TMainFrm::CommandEnabled(const QString& name) const
{
    const TCommandEntry* entry = Entry(name);
    // An unknown name counts as disabled.
    return entry && entry->enabled;
}

int TMainFrm::CommandTag(const QObject* sender)
{
    // A null sender or one without a Tag property gives 0, since an invalid QVariant converts to
    // 0.
    return sender ? sender->property("Tag").toInt() : 0;
}

// A tool button with an empty handler borrows the handler of the menu item named by MenuItem; if
// that item is not in the table, the name is empty and matches no bound handler.
QString TMainFrm::HandlerOf(const TCommandEntry& entry) const
{
    const TCommandSpec& spec = *entry.spec;
    if (spec.kind != CommandKind::ToolButton || spec.handler[0] != '\0')
        return spec.HandlerName();
    const TCommandSpec* item = FindCommand(spec.MenuItem());
    return item ? item->HandlerName() : QString();
}

QObject* TMainFrm::SenderOf(const TCommandEntry& entry) const
{
    // For such a button the item's action is the sender, so the handler reads the item's Tag; if
    // the item was not built the sender is null and the tag is 0.
    const TCommandSpec& spec = *entry.spec;
    // A button runs its menu item's command as if the item were chosen.
    if (spec.kind == CommandKind::ToolButton && spec.handler[0] == '\0')
        return Command(spec.MenuItem());
    if (entry.button)
        return entry.button;
    return entry.action;
}

bool TMainFrm::Runnable(const TCommandEntry& entry) const
{
    const TCommandSpec& spec = *entry.spec;
    switch (spec.kind) {
    case CommandKind::Menu:
    case CommandKind::Separator:
        // Menus and separators carry no operation of their own and are never greyed for lack of
        // one.
        return true;
    case CommandKind::Item:
        // An item without an operation only toggles its check mark.
        return spec.handler[0] == '\0' || HandlerBound(spec.HandlerName());
    case CommandKind::ToolButton:
        // A button with a menu only opens that menu, so it needs no handler.
        return entry.button->menu() != nullptr || HandlerBound(HandlerOf(entry));
    }
    // Reached only for a kind value outside the four cases above.
    return false;
}

void TMainFrm::Run(const TCommandEntry& entry)
{
    // A command that reaches the window while a long one runs (the long one
    // keeps the window painted by handling its events) would change or
    // replace the data set under it: it does nothing.
    if (m_busy.IsBusy())
        return;
    // A command whose handler is not bound does nothing.
    auto it = m_handlers.constFind(HandlerOf(entry));
    if (it == m_handlers.constEnd())
        return;
    // A copy: the handler may rebind its own name.
    const THandler handler = it.value();
    QObject* sender = SenderOf(entry);
    // The handler copy and the sender live on this frame for the whole call, which RunCommand
    // wraps.
    RunCommand(*m_ui, [&] { handler(sender); });
}

void TMainFrm::ApplyCommandState(const TCommandEntry& entry)
{
    // Separators are never enabled or disabled.
    if (entry.spec->kind == CommandKind::Separator)
        return;
    // Being busy greys every command, but only when the states are next applied; Run checks m_busy
    // itself for the time in between.
    const bool on = entry.enabled && Runnable(entry) && !m_busy.IsBusy();
    // A button entry is switched on the button; every other entry is switched on its action, a
    // menu through its menu action.
    if (entry.button)
        entry.button->setEnabled(on);
    else if (entry.action)
        entry.action->setEnabled(on);
}

void TMainFrm::ApplyCommandStates()
{
    // std::as_const keeps the loop from detaching the implicitly shared QHash.
    for (const TCommandEntry& entry : std::as_const(m_commands))
        ApplyCommandState(entry);
}
