/*
 * Holds every command of the main window as one table of TCommandSpec rows, built at compile time
 * by the small factory functions below and the chained builders of TCommandSpec. Rows name their
 * parent by object name, and the table lists each row after the menu row that holds it; the roots
 * MainMenu1 and ToolBar1 have no row of their own, and the two pop-up menus are Menu rows with an
 * empty parent. MainCommands hands out the whole table, FindCommand looks one row up by name, and
 * CommandsEnabledAfterLoad lists the rows a loaded data set turns on. Nothing in the table changes
 * after start, so all three can be called at any time.
 */
#include "mainwindow/MainCommands.h"

#include <array>
#include <cstring>

namespace {

// Builds a sub-menu row, or, with an empty parent, the root of a pop-up menu, as the grid and
// column pop-ups use. It gets no handler, so choosing it only opens its items.
constexpr TCommandSpec Menu(const char* name, const char* parent, const char* caption)
{
    // Starts from the defaults of TCommandSpec, so every field not set below stays empty, zero,
    // false or CommandStart::On.
    TCommandSpec c;
    c.kind = CommandKind::Menu;
    c.name = name;
    c.parent = parent;
    c.caption = caption;
    return c;
}

// Builds an ordinary item; kind keeps its default, CommandKind::Item. An empty handler, as
// LongSpacing1 has, gives an item that only toggles its check mark. Several items may share one
// handler and be told apart by Tag or by a Radio tag.
constexpr TCommandSpec Item(const char* name, const char* parent, const char* caption, const char* handler)
{
    TCommandSpec c;
    c.name = name;
    c.parent = parent;
    c.caption = caption;
    c.handler = handler;
    return c;
}

// Builds a separator. Separators inside menus take the default empty name, which is why
// FindCommand refuses an empty name; tool bar separators pass a name such as ToolButton9.
constexpr TCommandSpec Line(const char* parent, const char* name = "")
{
    TCommandSpec c;
    c.kind = CommandKind::Separator;
    c.name = name;
    c.parent = parent;
    return c;
}

// Builds a tool button. menuItem names the item whose command the button runs, while the button's
// start state is set on its own row, as with ToolButton10 and Graph1, both marked Off. Handler can
// still be chained to give a button an operation of its own, as ToolButton11 does.
constexpr TCommandSpec Button(const char* name, const char* caption, const char* hint, const char* menuItem)
{
    TCommandSpec c;
    c.kind = CommandKind::ToolButton;
    c.name = name;
    // Every button hangs on the tool bar root, whatever menu its item sits in.
    c.parent = CommandRoot::ToolBar;
    c.caption = caption;
    c.hint = hint;
    // Matched by name only: ToolButton6 points at Rcuprerdesdonnes1, which is a sub-menu row
    // rather than an item.
    c.menuItem = menuItem;
    return c;
}

// Short aliases that keep the table rows on one line. kMain is the parent of the top-level menus,
// and kShown and kDesign are the two start states that have no builder of their own.
constexpr const char* kMain = CommandRoot::MainMenu;
constexpr CommandStart kShown = CommandStart::OffUntilShown;
constexpr CommandStart kDesign = CommandStart::OffInDesign;

// std::to_array deduces the row count, and because every factory and builder is constexpr the
// whole table is built at compile time. Each builder returns a changed copy, so in a chain the
// later call wins: Off() after Start(kDesign) would turn the row back to OffUntilData, and Tag
// after Radio would replace the radio tag. Radio(g, t, on) makes the row checkable in group g.
// Group 1 holds the separator choices, 2 the communication ports and 3 the modem ports, and only
// Espace1 starts checked. Items that share a handler differ by tag, as Res2dinv1 (0) and Res3dinv1
// (1) do.
constexpr auto kCommands = std::to_array<TCommandSpec>({
    // File
    Menu("Fichier1", kMain, "File"),
    Item("Ouvrir1", "Fichier1", "Open...", "Ouvrir1Click").Key("F2"),
    Item("OpenLastFile", "Fichier1", "Open last file...", "OpenLastFileClick").Key("F3"),
    Line("Fichier1"),
    Item("Save1", "Fichier1", "Save", "Save1Click").Key("Ctrl+S").Off(),
    Item("EnregistrerSous", "Fichier1", "Save as...", "EnregistrerSousClick").Key("F4").Off(),
    Line("Fichier1"),
    Menu("ExporterEtEnregistrer", "Fichier1", "Export and save").Off(),
    Item("Voltigram1", "ExporterEtEnregistrer", "Voltigram...", "Voltigram1Click"),
    Line("ExporterEtEnregistrer"),
    Item("GeosoftVOXIIP1", "ExporterEtEnregistrer", "Geosoft...", "Geosoft1Click"),
    Item("Geosoft2", "ExporterEtEnregistrer", "Geosoft VOXI-IP...", "GeosoftVOXI"),
    Line("ExporterEtEnregistrer"),
    Item("Res2dinv1", "ExporterEtEnregistrer", "Res2dinv", "Res2dinv1Click").Tag(0),
    Item("Res3dinv1", "ExporterEtEnregistrer", "Res3dinv", "Res2dinv1Click").Tag(1),
    Line("ExporterEtEnregistrer"),
    Menu("UBC1", "ExporterEtEnregistrer", "UBC"),
    Item("DCINV2D1", "UBC1", "DCINV2D", "DCINV2D1Click"),
    Item("IPINV2D1", "UBC1", "IPINV2D", "IPINV2D1Click"),
    Line("ExporterEtEnregistrer"),
    Item("IxRes1", "ExporterEtEnregistrer", "Ix1D...", "IxRes1Click"),
    Item("IxResIP1", "ExporterEtEnregistrer", "Ix1D IP...", "IxResIP1Click"),
    Item("Resixinterpex1", "ExporterEtEnregistrer", "Resix...", "Resixinterpex1Click"),
    Item("ResixIP1", "ExporterEtEnregistrer", "Resix IP...", "ResixIP1Click"),
    Line("ExporterEtEnregistrer"),
    Item("AarhusWorkbench1", "ExporterEtEnregistrer", "Aarhus Workbench...", "AarhusWorkbench1Click"),
    Line("ExporterEtEnregistrer"),
    Item("Winsev1", "ExporterEtEnregistrer", "Winsev...", "Winsev1Click"),
    Line("ExporterEtEnregistrer"),
    Item("Surfer1", "ExporterEtEnregistrer", "Surfer...", "Surfer1Click"),
    Line("ExporterEtEnregistrer"),
    Item("Spreadsheet", "ExporterEtEnregistrer", "Spreadsheet...", "SpreadsheetClick"),
    Item("Sounding", "ExporterEtEnregistrer", "Spreadsheet sounding...", "SoundingClick"),
    Menu("Spreadsheetseparator1", "ExporterEtEnregistrer", "Spreadsheet separator"),
    Item("Virgule1", "Spreadsheetseparator1", "Comma", "optiontableur1Click").Radio(1, 44),
    Item("PointVirgule1", "Spreadsheetseparator1", "Semi comma", "optiontableur1Click").Radio(1, 59),
    Item("Espace1", "Spreadsheetseparator1", "Space", "optiontableur1Click").Radio(1, 32, true),
    Item("Tabulation1", "Spreadsheetseparator1", "Tabulation", "optiontableur1Click").Radio(1, 9),
    Line("ExporterEtEnregistrer"),
    Item("TrackPcx51", "ExporterEtEnregistrer", "Track (pcx5)...", "TrackPcx51Click"),
    Item("Trackgpx1", "ExporterEtEnregistrer", "Track (gpx)...", "Trackgpx1Click"),
    Item("Trackkml1", "ExporterEtEnregistrer", "Track (kml)...", "Trackkml1Click"),
    Menu("Import1", "Fichier1", "Import"),
    Item("Importtextfile1", "Import1", "Import file csv...", "Importtextfile1Click").Tag(0),
    Item("Importfileoldtavik1", "Import1", "Import txt file (old sequora version)...", "Importtextfile1Click").Tag(1),
    Item("ImportSequora", "Import1", "Import Sequora file...", "ImportSequoraClick"),
    Item("ImportGPS1", "Import1", "Import GPS...", "ImportGPS1Click"),
    Item("ImportIPELIDROME1", "Import1", "Import I-Pelidrome...", "ImportIPELIDROME1Click"),
    Line("Fichier1"),
    Item("Add1", "Fichier1", "Add...", "Add1Click").Start(kDesign),
    Item("Splitonname1", "Fichier1", "Split in files...", "Splitonname1Click")
        .Hint("Split in several files according to the Name ")
        .Start(kDesign),
    Item("FilesDifferences1", "Fichier1", "Time laps (%)...", "FilesDifferences1Click").Start(kDesign),
    Line("Fichier1"),
    Menu("Batch1", "Fichier1", "Batch"),
    Item("SelectBatch1", "Batch1", "Select batch...", "SelectBatch1Click"),
    Item("FileInUse1", "Batch1", "File in use", "FileInUse1Click"),
    Item("SetOfFile1", "Batch1", "Set of files...", "SetOfFile1Click"),
    Line("Fichier1"),
    Item("Displayoptions1", "Fichier1", "Options...", "Displayoptions1Click"),
    Item("LongSpacing1", "Fichier1", "Long Spacing ( or UTM )", "")
        .Hint("Pole=9999999.00 instead of 99999.99")
        .Check(true),
    Line("Fichier1"),
    Item("Quitter1", "Fichier1", "Quit", "Quitter1Click"),

    // Communication
    Menu("Communication1", kMain, "Communication").Hint("Serial link communication"),
    Menu("Rcuprerdesdonnes1", "Communication1", "Data download").Hint("Download data from ..."),
    Item("Tavik61", "Rcuprerdesdonnes1", "Tavik 6", "Tavik61Click"),
    Item("Tavik620Ip1", "Rcuprerdesdonnes1", "Tavik 6 -20Ip", "Tavik620Ip1Click"),
    Item("Tavik101", "Rcuprerdesdonnes1", "Tavik 10", "Tavik101Click"),
    Menu("KytralV9V12TavikT1", "Rcuprerdesdonnes1", "Kytral V9...V12 / Tavik T  "),
    Item("MultiElectrodesmode1", "KytralV9V12TavikT1", "Multi Electrodes mode", "MultiElectrodesmode1Click"),
    Item("Standardmode1", "KytralV9V12TavikT1", "Standard mode", "KytraltavikV9xx1Click"),
    Item("Kytral2ch1", "Rcuprerdesdonnes1", "Kytral K4/Pellan/K3 Plus 2/4 channels", "KytralZorvan1Click"),
    Item("KytralTiko1", "Rcuprerdesdonnes1", "Kytral Tiko switch", "KytralTiko1Click"),
    Item("KytralTiko2", "Rcuprerdesdonnes1", "Kytral Tiko / Pentar", "KytralTiko2Click"),
    Item("KytralZorvan1", "Rcuprerdesdonnes1", "Kytral Quint / Tavik Quint / Tavik Ferra", "KytralZorvan1Click"),
    Item("Quintmodem1", "Rcuprerdesdonnes1", "Quint via modem", "Quintmodem1Click"),
    Item("Mx41", "Rcuprerdesdonnes1", "Mx4", "Mx41Click"),
    Line("Communication1"),
    Menu("Communicationport1", "Communication1", "Communication port"),
    Item("Usb", "Communicationport1", "USB", "ComCheck").Radio(2, 99),
    Item("Skylet", "Communicationport1", "Skylet", "ComCheck").Radio(2, 100),
    Menu("ModemPort1", "Communication1", "Modem Port"),
    Item("COM12", "ModemPort1", "COM 1", "COMModem").Radio(3, 1),
    Item("COM22", "ModemPort1", "COM 2", "COMModem").Radio(3, 2),
    Item("COM32", "ModemPort1", "COM 3", "COMModem").Radio(3, 3),
    Item("COM42", "ModemPort1", "COM 4", "COMModem").Radio(3, 4),

    // Processing
    Menu("Processing1", kMain, "Processing").Off(),
    Item("Oskaaverage1", "Processing1", "Automatic filtering", "Oskaaverage1Click"),
    Item("Exterminatebaddatapoint1", "Processing1", "Exteminate bad data point...", "Exterminatebaddatapoint1Click"),
    Menu("Filter1", "Processing1", "Filtering"),
    Item("Filtering1", "Filter1", "Value...", "Filtering1Click"),
    Item("Average1", "Filter1", "Sliding average...", "Average1Click"),
    Item("Medianaverage1", "Filter1", "Median average...", "Medianaverage1Click"),
    Item("Despike1", "Filter1", "Despike...", "Despike1Click"),
    Item("AbsoluteRhoValue1", "Processing1", "Absolute Rho value", "AbsoluteRhoValue1Click"),
    Item("Rejectgapfiller1", "Processing1", "Reject gapfiller", "Rejectgapfiller1Click"),
    Line("Processing1"),
    Item("Incrementspacing1", "Processing1", "Modify spacing...", "Incrementspacing1Click"),
    Item("Inserttopograhy1", "Processing1", "Insert topography...", "Inserttopograhy1Click"),
    Line("Processing1"),
    Item("ChangeArray", "Processing1", "Change El. array...", "ChangeArrayClick"),
    Line("Processing1"),
    Menu("Advanced1", "Processing1", "Advanced"),
    Item("Sorttable1", "Advanced1", "Remove duplicate automatically", "Sorttable1Click"),
    Item("Sorttablemanual1", "Advanced1", "Remove duplicate manually", "Sorttablemanual1Click"),
    Line("Advanced1"),
    Item("Rejectchannel1", "Advanced1", "Select channel...", "Rejectchannel1Click"),
    Item("RejectLevel1", "Advanced1", "Select level...", "RejectLevel1Click"),
    Item("SelectmidYlocation1", "Advanced1", "Select Y location...", "SelectmidYlocation1Click"),
    Item("Selectwindowlocation1", "Advanced1", "Select window location...", "Selectwindowlocation1Click"),
    Line("Advanced1"),
    Item("Ignoreoverloaddata1", "Advanced1", "Reject overload data", "Ignoreoverloaddata1Click"),
    Item("Rejectnodespacing1", "Advanced1", "Reject node...", "Rejectnodespacing1Click"),
    Item("Replacenodespacing1", "Advanced1", "Replace node spacing...", "Replacenodespacing1Click"),
    Item("Roundnodespacing1", "Advanced1", "Rounding node spacing...", "Roundnodespacing1Click"),
    Item("SwapXYnodespacing1", "Advanced1", "Swap XY node spacing", "SwapXYnodespacing1Click"),
    Item("SwapAB", "Advanced1", "Swap A<>B spacing", "SwapABClick"),
    Item("SwapMN", "Advanced1", "Swap M<>N spacing", "SwapMNClick"),
    Item("Reversetransmitterpolarity1", "Advanced1", "Reverse transmitter polarity",
         "Reversetransmitterpolarity1Click"),
    Line("Advanced1"),
    Item("LatLongtoDisatnce1", "Advanced1", "Adjust X, Z along GPS track...", "LatLongtoDisatnce1Click"),
    Item("Recalage1", "Advanced1", "Adjust GPS position of midpoint....", "Recalage1Click"),
    Item("ExchangeMarineCable", "Advanced1", "Exchange marine cable (use Hevalt .ini file)",
         "ExchangeMarineCableClick"),
    Item("trueGPSpositions1", "Advanced1", "Convert in UTM positions", "trueGPSpositions1Click"),
    Line("Advanced1"),
    Item("ComputeColeColeparameters1", "Advanced1", "Compute Cole-Cole parameters...",
         "ComputeColeColeparameters1Click"),
    Item("Modifycurrent1", "Advanced1", "Modify In value...", "Modifycurrent1Click"),
    Item("IpFilteringCompensation", "Advanced1", "Ip Filtering Compensation", "IpFilteringCompensationClick"),

    // View
    Menu("Voir2", kMain, "View").Hint("Edit and print").Off(),
    Item("Graph1", "Voir2", "Rho pseudo section", "Graph1Click").Key("F5").Off(),
    Item("IPpseudosection1", "Voir2", "IP pseudo section", "IPpseudosection1Click").Key("F6").Start(kShown),
    Item("SPpseudosection1", "Voir2", "SP pseudo section", "SPpseudosection1Click").Off(),
    Item("Rho3D1", "Voir2", "3D Rho pseudo section", "Pseudo3D1Click").Tag(0).Off(),
    Item("IP3Dpseudosection1", "Voir2", "3D IP pseudo section", "Pseudo3D1Click").Tag(1).Off(),
    Line("Voir2"),
    Item("Viewnodesposition1", "Voir2", "View nodes position", "Viewnodesposition1Click"),
    Item("ViewLatLong1", "Voir2", "View GPS track", "ViewLatLong1Click").Start(kShown),
    Item("ViewonGOOGLEEarth1", "Voir2", "View track on Google Earth", "ViewonGOOGLEEarth1Click").Start(kShown),
    Item("ViewWaipointonGoogleEarth1", "Voir2", "View waypoint on Google Earth",
         "ViewWaypointonGoogleEarth1Click"),
    Line("Voir2"),
    Item("ViewIPwindows1", "Voir2", "View IP windows ", "ViewIPwindows1Click").Start(kShown),
    Item("Viewsounding1", "Voir2", "View sounding", "Viewsounding1Click").Off(),
    Item("Soundingsection1", "Voir2", "View multi sounding", "Soundingsection1Click").Off(),
    Line("Voir2"),
    Item("File1", "Voir2", "File...", "File1Click"),
    Item("Formatedtype1", "Voir2", "Formated", "Formatedtype1Click").Hint("Edit a formated datasheet").Off(),
    Item("Comments1", "Voir2", "Edit comments", "Comments1Click").Off(),

    // Selection
    Menu("Selection1", kMain, "Selection"),
    Item("Selectalldata1", "Selection1", "Select all data", "Selectalldata1Click").Key("Ctrl+A"),
    Item("Keepselectedrows1", "Selection1", "Keep selected data", "Check1Click"),
    Item("Ignoreselectedrows1", "Selection1", "Ignore selected data", "Uncheck1Click"),
    Item("Invertselecteddata1", "Selection1", "Invert selection", "Invert1Click"),
    Item("DeleteUnselectedData", "Selection1", "Delete ignored data", "DeleteUnselectedDataClick"),

    // Tools
    Menu("Tools1", kMain, "Tools"),
    Item("RunSequora1", "Tools1", "Run Sequora", "Sequora1Click"),
    Item("RunRes2Dinv1", "Tools1", "Run Res2Dinv", "Res2Dinv2Click"),
    Item("RunRes3Dinv1", "Tools1", "Run Res3Dinv", "RunRes3Dinv1Click"),
    Item("RunIx1D1", "Tools1", "Run Ix1D", "RunIx1D1Click"),
    Item("RunPelidromViewer1", "Tools1", "Run Pelidrom Viewer", "RunPelidromViewer1Click"),

    // Help
    Menu("Voir1", kMain, "Help"),
    Item("Rubriquedaide1", "Voir1", "Help topics", "Rubriquedaide1Click").Key("F1"),
    Line("Voir1"),
    Menu("OskaDazurezurirontheweb1", "Voir1", "Oska Dazurezurir on the web"),
    Item("Homepage1", "OskaDazurezurirontheweb1", "Home page", "Homepage1Click"),
    Item("Productsupport1", "OskaDazurezurirontheweb1", "Product support", "Productsupport1Click"),
    Line("Voir1"),
    Item("Apropos1", "Voir1", "About", "Apropos1Click"),
    Line("Voir1"),
    Item("Checkupdate1", "Voir1", "Check update", "Checkupdate1Click"),

    // Tool bar, left to right; each button keeps an enabled state of its own.
    Line(CommandRoot::ToolBar, "ToolButton9"),
    Button("ToolButton1", "Open...", "Open a binary file", "Ouvrir1"),
    Button("ToolButton5", "Open last file...", "Open Last File", "OpenLastFile"),
    Button("SaveButton", "Save", "Save file", "Save1").Off(),
    Button("ToolButton2", "Save as...", "Save file as", "EnregistrerSous").Off(),
    Button("ToolButtonExportAndSave", "Export and save", "Export and save a .bin file", "ExporterEtEnregistrer").Off(),
    Line(CommandRoot::ToolBar, "ToolButton7"),
    Button("ToolButton6", "Data download", "Download data from ...", "Rcuprerdesdonnes1"),
    Line(CommandRoot::ToolBar, "ToolButton4"),
    Button("ToolButton10", "Rho pseudo section", "Rho pseudo section", "Graph1").Off(),
    Button("ToolButton12", "IP pseudo section", "IP pseudo section", "IPpseudosection1").Off(),
    Button("ToolButton3DRho", "3D Rho pseudo section", "", "Rho3D1").Off(),
    Button("ToolButton3DIp", "3D IP pseudo section", "", "IP3Dpseudosection1").Off(),
    Button("ToolButton13", "View IP windows ", "View IP windows ", "ViewIPwindows1").Off(),
    Line(CommandRoot::ToolBar, "ToolButton14"),
    Button("ToolButton8", "Edit comments", "Edit comments", "Comments1").Off(),
    Line(CommandRoot::ToolBar, "ToolButton15"),
    Button("SelectAllDataButton", "Select all data", "", "Selectalldata1").Off(),
    Button("ToolButton11", "Help topics", "", "Rubriquedaide1").Handler("ToolButton11Click"),

    // Pop-up menu of the grid
    Menu(CommandRoot::GridPopup, "", ""),
    Item("Selectalldata2", CommandRoot::GridPopup, "Select all data", "Selectalldata1Click"),
    Item("Check1", CommandRoot::GridPopup, "Keep selected data", "Check1Click"),
    Item("Uncheck1", CommandRoot::GridPopup, "Ignore selected data", "Uncheck1Click"),
    Line(CommandRoot::GridPopup),
    Item("Invert1", CommandRoot::GridPopup, "Invert selection", "Invert1Click"),
    Item("Deleteignoreddata1", CommandRoot::GridPopup, "Delete ignored data", "DeleteUnselectedDataClick"),
    Line(CommandRoot::GridPopup),
    Item("ChangeMValueto9999", CommandRoot::GridPopup, "Change M value to \"9999\" for the selected values",
         "ChangeMValueto9999Click")
        .Hint("Value \"9999\" is ignored in interpretation software"),
    Item("RestoreMvalue", CommandRoot::GridPopup, "Restore M value for the selected values", "RestoreMvalueClick"),
    Item("ShowIabandVmnfileinPelidromViewer1", CommandRoot::GridPopup, "Show Iab and Vmn files in Pelidrom Viewer",
         "ShowIabandVmnfileinPelidromViewer1Click"),

    // Pop-up menu of the column headers
    Menu(CommandRoot::ColumnPopup, "", ""),
    Item("Sortascending1", CommandRoot::ColumnPopup, "Sort ascending", "Sortascending1Click"),
    Item("Sortdescending1", CommandRoot::ColumnPopup, "Sort descending", "Sortdescending1Click"),
});

}  // namespace

// Returns a view of the static table, valid for the whole run and in table order, so a menu row is
// always met before the rows it holds.
std::span<const TCommandSpec> MainCommands()
{
    return kCommands;
}

// Finds a row by a linear scan and returns a pointer into the static table, or null. The scan
// stops at the first match, so if two rows shared a name, the later one could never be found.
const TCommandSpec* FindCommand(const QString& name)
{
    // An empty name would match the first unnamed menu separator, Line("Fichier1"), so it gets
    // null at once.
    if (name.isEmpty())
        return nullptr;
    for (const TCommandSpec& c : kCommands) {
        // Compares against the row's name read as Latin-1, case by case: "ouvrir1" does not find
        // Ouvrir1.
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

// Collects, in table order, the names of the rows that start as OffUntilData, through Off(), or as
// OffInDesign, through Start(kDesign). For example Save1, SaveButton and Add1 are listed, while
// IPpseudosection1, which starts as OffUntilShown, is not.
QStringList CommandsEnabledAfterLoad()
{
    QStringList names;
    for (const TCommandSpec& c : kCommands) {
        // Menu rows count too: Processing1 and ExporterEtEnregistrer are listed, while none of
        // their items start off on their own.
        if (c.start == CommandStart::OffUntilData || c.start == CommandStart::OffInDesign)
            names.append(c.Name());
    }
    return names;
}
