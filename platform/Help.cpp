/*
 * Maps help topic numbers to HTML page names in a fixed table, finds a topic's file in a help
 * folder with the index page as fallback, and opens it through one process-wide service record.
 * SetHelpService fills that record and ShowHelp reads it afresh on each call, so a later
 * SetHelpService counts for every later call. ShowHelp hands a page to OpenPage only when a
 * launcher is set and a file was found; OpenPage reports a failed launch through the interaction
 * when there is one.
 */
#include "platform/Help.h"

#include "platform/Interaction.h"
#include "platform/ProcessLauncher.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <map>

namespace {

// Built once, on the first call. std::map keeps its keys sorted, which is what makes HelpTopics
// come out ascending.
const std::map<int, QString>& PageMap()
{
    static const std::map<int, QString> pages = {
        {HelpTopic::MainWindow, QStringLiteral("main-window.html")},
        {HelpTopic::ReceiverDownload, QStringLiteral("receiver-download.html")},
        {HelpTopic::SequenceImport, QStringLiteral("sequence-import.html")},
        {HelpTopic::Report, QStringLiteral("report-window.html")},
        {HelpTopic::Spacing, QStringLiteral("modify-spacing.html")},
        {HelpTopic::InversionExport, QStringLiteral("inversion-export.html")},
        {HelpTopic::RemoteElectrode, QStringLiteral("remote-electrode.html")},
        {HelpTopic::ValueFilter, QStringLiteral("value-filter.html")},
        {HelpTopic::Topography, QStringLiteral("topography.html")},
        {HelpTopic::QuintDownload, QStringLiteral("quint-download.html")},
        {HelpTopic::AverageDespike, QStringLiteral("average-despike.html")},
        {HelpTopic::PseudoSection, QStringLiteral("pseudo-section.html")},
        {HelpTopic::View3D, QStringLiteral("view-3d.html")},
        {HelpTopic::IpDecay, QStringLiteral("ip-decay.html")},
        {HelpTopic::Sounding, QStringLiteral("sounding-window.html")},
        {HelpTopic::AutomaticFiltering, QStringLiteral("automatic-filtering.html")},
        {HelpTopic::ColeCole, QStringLiteral("cole-cole.html")},
        {HelpTopic::UtmConversion, QStringLiteral("utm-conversion.html")},
    };
    return pages;
}

// Starts as a null launcher and an empty folder, so before SetHelpService an empty folder makes
// HelpPagePath return nothing and ShowHelp stops.
struct HelpService {
    ProcessLauncher* launcher = nullptr;
    QString folder;
    Interaction* ui = nullptr;
};

HelpService& Service()
{
    static HelpService service;
    return service;
}

}  // namespace

QList<int> HelpTopics()
{
    QList<int> topics;
    for (const auto& [topic, page] : PageMap())
        topics.append(topic);
    return topics;
}

QString HelpPageName(int topic)
{
    const auto it = PageMap().find(topic);
    // A topic not in the table, say 300, gets the index page name.
    return it == PageMap().end() ? kHelpIndexPage : it->second;
}

QString DefaultHelpFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"));
}

QString HelpPagePath(const QString& helpFolder, int topic)
{
    if (helpFolder.isEmpty())
        return {};
    const QDir folder(helpFolder);
    // Tries the topic's own page first, then the index. With pseudo-section.html absent, topic
    // 2000 opens index.html if that file is there. For a topic without a page of its own, both
    // tries name index.html.
    for (const QString& page : {HelpPageName(topic), kHelpIndexPage}) {
        if (QFileInfo(folder.filePath(page)).isFile())
            return folder.filePath(page);
    }
    return {};
}

void SetHelpService(ProcessLauncher* launcher, const QString& helpFolder, Interaction* ui)
{
    // Replaces the whole record, so a call that leaves out ui resets it to null.
    Service() = {launcher, helpFolder, ui};
}

bool OpenPage(ProcessLauncher& launcher, Interaction* ui, const QString& page)
{
    // Only a launch that reports failure reaches the message; with no ui the failure is silent
    // apart from the false result.
    if (launcher.OpenDocument(page))
        return true;
    if (ui)
        ui->ShowMessage(QStringLiteral("No program of the desktop could open the page:\n%1").arg(page));
    return false;
}

void ShowHelp(int topic)
{
    const HelpService& service = Service();
    const QString page = HelpPagePath(service.folder, topic);
    if (service.launcher && !page.isEmpty())
        OpenPage(*service.launcher, service.ui, page);
}
