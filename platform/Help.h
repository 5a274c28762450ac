#pragma once

#include <QString>
#include <QStringList>

class Interaction;
class ProcessLauncher;

// The help is a folder of HTML pages beside the program ("help"); each topic
// number the program uses has its page there, and "index.html" lists them all.
namespace HelpTopic {
inline constexpr int MainWindow = 100;
inline constexpr int ReceiverDownload = 500;  // receiver and V9 download dialogs
inline constexpr int SequenceImport = 700;
inline constexpr int Report = 900;
inline constexpr int Spacing = 1000;
inline constexpr int InversionExport = 1400;
inline constexpr int RemoteElectrode = 1500;
inline constexpr int ValueFilter = 1600;
inline constexpr int Topography = 1700;
inline constexpr int QuintDownload = 1800;
inline constexpr int AverageDespike = 1900;
// The plot windows and the commands without a dialog of their own.
inline constexpr int PseudoSection = 2000;
inline constexpr int View3D = 2100;
inline constexpr int IpDecay = 2200;
inline constexpr int Sounding = 2300;  // and the bad-point rejection
inline constexpr int AutomaticFiltering = 2400;
inline constexpr int ColeCole = 2500;
inline constexpr int UtmConversion = 2600;
}  // namespace HelpTopic

inline const QString kHelpIndexPage = QStringLiteral("index.html");

// Every topic number the program uses, ascending.
QList<int> HelpTopics();
// The page of a topic; the index for a topic without a page of its own.
QString HelpPageName(int topic);

// The help folder beside the running program.
QString DefaultHelpFolder();

// The page to open for a topic: its own page when the folder holds it, else
// the index; empty when the folder holds neither.
QString HelpPagePath(const QString& helpFolder, int topic);

// Where ShowHelp opens its pages, and where it says that the desktop could
// not open one; the program sets it once at start. Until then, and with no
// launcher, ShowHelp does nothing.
void SetHelpService(ProcessLauncher* launcher, const QString& helpFolder, Interaction* ui = nullptr);

// Opens the help at a topic in the desktop's browser. Help that is missing is
// not an error: nothing is shown.
void ShowHelp(int topic);

// Opens a page, file or address with the desktop's default program; when the
// desktop cannot (no browser, no mail program), says so with the page's path
// or address, so the user can open it by hand. False then.
bool OpenPage(ProcessLauncher& launcher, Interaction* ui, const QString& page);
