/*
 * Works out the KML file the Google Earth views write and the UTM zone they propose, and runs the
 * two view commands. Each command checks that the host has data, asks TargetFile for the path
 * (which may ask the user or throw FileError), exports the KML into the data's text stream, then
 * SaveAndOpen writes it and opens it. m_written is shared by both commands and lasts for the
 * object's life, so a file one of them wrote is later replaced without asking.
 */
#include "positioning/GoogleEarthViews.h"

#include "common/TKytral.h"
#include "platform/AppError.h"
#include "platform/Help.h"
#include "platform/Interaction.h"
#include "platform/PrivateFolder.h"
#include "positioning/GpsTrackFiles.h"
#include "positioning/TGeoCoordinate.h"

#include <QDir>
#include <QFileInfo>

QString GoogleEarthText::ReplaceQuestion(const QString& file)
{
    return QStringLiteral("The file \"%1\" already exists and was not written by this view.\nReplace it?").arg(file);
}

namespace {

// A last file gives the name only when it has one before its extension.
bool NamesTheFile(const QString& lastFile)
{
    return !QFileInfo(lastFile).completeBaseName().isEmpty();
}

}  // namespace

QString GoogleEarthFileName(const QString& lastFile, const QString& cacheFolder)
{
    const QFileInfo last(lastFile);
    // An empty last file, or one such as ".dat" whose complete base name is empty, falls back to
    // the unnamed file.
    if (!NamesTheFile(lastFile))
        return QDir(cacheFolder).filePath(GoogleEarthText::UnnamedFile);
    // completeBaseName drops only the last suffix, so "/data/run.v2.dat" gives "/data/run.v2.kml".
    return last.dir().filePath(last.completeBaseName() + QStringLiteral(".kml"));
}

TViewOnGoogleValues ProposeUtmZone(const TKytral& data)
{
    double latitude = 0;
    double longitude = 0;
    GetGpsLatLong(data, 0, latitude, longitude);
    const TGeoCoordinate point(latitude, longitude);
    TViewOnGoogleValues values;
    values.zone = point.Zone();
    // The hemisphere character becomes a one-letter upper-case string, such as "N".
    values.letter = QString(QLatin1Char(point.Hemisphere())).toUpper();
    return values;
}

TGoogleEarthViews::TGoogleEarthViews(TDataSetHost& host, const QString& lastFile, ProcessLauncher& launcher,
                                     TCommandDialog<TViewOnGoogleValues>& dialog, QString cacheFolder)
    : m_host(host), m_lastFile(lastFile), m_launcher(launcher), m_dialog(dialog), m_cacheFolder(std::move(cacheFolder))
{
}

void TGoogleEarthViews::ViewonGOOGLEEarth1Click()
{
    TKytral* data = m_host.Data();
    if (!data)
        return;
    const std::optional<QString> file = TargetFile();
    if (!file)
        return;
    ExportTrackKml(*data, m_host.RowKeep(), *file);
    SaveAndOpen(*data, *file);
}

void TGoogleEarthViews::ViewWaypointonGoogleEarth1Click()
{
    TKytral* data = m_host.Data();
    if (!data)
        return;
    TViewOnGoogleValues values = ProposeUtmZone(*data);
    // The dialog lets the host go on, so if another data set was loaded meanwhile, the stale
    // pointer is not exported.
    if (!m_dialog.Execute(values) || m_host.Data() != data)
        return;
    const std::optional<QString> file = TargetFile();
    if (!file)
        return;
    if (values.electrodePosition)
        ExportKmlWaypoints(*data, m_host.RowKeep(), *file, true, values.zone, values.letter);
    else
        ExportKmlWaypoints(*data, m_host.RowKeep(), *file, false, 1, QStringLiteral("N"));
    SaveAndOpen(*data, *file);
}

std::optional<QString> TGoogleEarthViews::TargetFile()
{
    QString folder;
    // The cache folder is only made when the KML file cannot go beside the data file.
    if (!NamesTheFile(m_lastFile)) {
        QString problem;
        const std::optional<QString> cache = EnsurePrivateFolder(
            m_cacheFolder.isEmpty() ? UserCacheFolder(GoogleEarthText::CacheFolderName) : m_cacheFolder, &problem);
        if (!cache)
            throw FileError(problem);
        folder = *cache;
    }
    const QString file = GoogleEarthFileName(m_lastFile, folder);
    // The question's default answer is no, so a file the views did not write in this run is kept
    // unless the user agrees.
    if (QFileInfo::exists(file) && !m_written.contains(file) &&
        !m_host.UserInteraction().AskYesNo(GoogleEarthText::ReplaceQuestion(file), QStringLiteral("Confirm"), false))
        return std::nullopt;
    return file;
}

void TGoogleEarthViews::SaveAndOpen(TKytral& data, const QString& file)
{
    data.FTextStream.SaveToFile(file);
    // Recorded after a successful save, so the next command overwrites this file without asking.
    m_written.insert(file);
    OpenPage(m_launcher, &m_host.UserInteraction(), file);
}
