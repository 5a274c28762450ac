#pragma once

#include <QString>
#include <QStringList>
#include <vector>

class Interaction;

// One entry of a file dialog's type list: the text the user sees and the
// patterns it stands for, several separated by ';' ("*.csv;*.txt").
struct FileType {
    QString description;
    QString mask;
    bool operator==(const FileType&) const = default;
};

// Splits "Text|mask|Text|mask" into its types; a trailing text without mask
// gets the mask "*".
std::vector<FileType> ParseFileTypes(const QString& filter);

// "dat" from "dat", ".dat" or "*.dat".
QString BareExtension(const QString& extension);

// The name with ".extension" added when it has no extension of its own; the
// extension may be given as "dat", ".dat" or "*.dat" and is used as it is spelt.
QString ApplyDefaultExtension(const QString& fileName, const QString& extension);

// An open or save dialog that lives as long as its window, so what the user
// chose last (file type, name, folder) is there again at the next use. The
// commands set the fields they care about before each Execute.
class FileDialog {
public:
    enum class Kind { Open, Save };

    explicit FileDialog(Kind kind = Kind::Open) : kind(kind) {}

    Kind kind;
    QString title;
    std::vector<FileType> fileTypes;
    // 1 for the first type, as the commands count them.
    int fileTypeIndex = 1;
    // In: the proposed name (a bare name or a path). Out: the chosen path.
    QString fileName;
    // Out: every chosen path, in the order the dialog gives them.
    QStringList fileNames;
    // The folder the dialog opens in; empty lets it open where fileName points
    // or where the last choice was made.
    QString folder;
    QString defaultExtension;
    bool overwritePrompt = false;
    bool allowMultiple = false;
    bool fileMustExist = false;

    void SetFilter(const QString& filter) { fileTypes = ParseFileTypes(filter); }
    // The folder to open in, from folder, fileName and the last choice.
    QString InitialFolder() const;
    // The name part of fileName, without its folder.
    QString ProposedName() const;
    QString LastFolder() const { return m_lastFolder; }

    // Shows the dialog through the interaction; on OK takes over the chosen
    // files and type and returns true, on Cancel changes nothing.
    bool Execute(Interaction& ui);

private:
    QString m_lastFolder;
};

// The folder picker: opens at folder, which becomes the chosen folder on OK.
class FolderDialog {
public:
    QString title;
    QString folder;

    bool Execute(Interaction& ui);
};

// What an interaction hands back from a confirmed file dialog.
struct FileChoice {
    QStringList files;
    // 1-based index of the type selected when the dialog closed.
    int fileTypeIndex = 1;
};
