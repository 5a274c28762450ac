/*
 * Parses filter strings into file types, adds default extensions to chosen names, and runs the
 * file and folder dialogs through an Interaction that shows them. Results go back into the
 * dialogs' public fields. FileDialog also keeps the folder of its last confirmed choice, which
 * InitialFolder falls back on.
 */
#include "platform/FileDialog.h"

#include "platform/Interaction.h"

#include <QFileInfo>

std::vector<FileType> ParseFileTypes(const QString& filter)
{
    std::vector<FileType> types;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // split on an empty filter would still give one empty part, so an empty filter returns no
    // types. "CSV|*.csv|All" gives {CSV, *.csv} and {All, *}.
    if (filter.isEmpty())
        return types;
    for (qsizetype i = 0; i < parts.size(); i += 2)
        types.push_back({parts[i], i + 1 < parts.size() ? parts[i + 1] : QStringLiteral("*")});
    return types;
}

namespace {

QString FilePart(const QString& path)
{
    // Either separator counts; with neither, lastIndexOf gives -1 and the whole path is returned.
    const qsizetype slash = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

}  // namespace

QString BareExtension(const QString& extension)
{
    QString bare = extension;
    while (bare.startsWith(QLatin1Char('*')) || bare.startsWith(QLatin1Char('.')))
        bare.remove(0, 1);
    return bare;
}

QString ApplyDefaultExtension(const QString& fileName, const QString& extension)
{
    const QString bare = BareExtension(extension);
    const QString file = FilePart(fileName);
    // A dot anywhere in the name part counts as an extension: "data" with "*.dat" gives
    // "data.dat", and "data.txt" stays as it is. A path ending in a separator is left unchanged.
    if (bare.isEmpty() || file.isEmpty() || file.contains(QLatin1Char('.')))
        return fileName;
    return fileName + QLatin1Char('.') + bare;
}

QString FileDialog::ProposedName() const
{
    return FilePart(fileName);
}

QString FileDialog::InitialFolder() const
{
    if (!folder.isEmpty())
        return folder;
    const QString file = FilePart(fileName);
    // When fileName has a folder part, that part, separator included, is the folder to open in.
    if (file.size() != fileName.size())
        return fileName.left(fileName.size() - file.size());
    return m_lastFolder;
}

bool FileDialog::Execute(Interaction& ui)
{
    std::optional<FileChoice> choice = ui.ChooseFiles(*this);
    // An empty file list counts as Cancel, so the fields stay as they were.
    if (!choice || choice->files.isEmpty())
        return false;
    fileNames.clear();
    for (const QString& file : choice->files)
        fileNames.append(ApplyDefaultExtension(file, defaultExtension));
    fileName = fileNames.front();
    // An index outside the type list is ignored and the previous choice kept.
    if (choice->fileTypeIndex >= 1 && choice->fileTypeIndex <= int(fileTypes.size()))
        fileTypeIndex = choice->fileTypeIndex;
    m_lastFolder = QFileInfo(fileName).absolutePath();
    return true;
}

bool FolderDialog::Execute(Interaction& ui)
{
    std::optional<QString> chosen = ui.ChooseFolder(*this);
    if (!chosen)
        return false;
    folder = *chosen;
    return true;
}
