#pragma once

#include "platform/CommandDialog.h"
#include "positioning/SequoraDocument.h"

#include <QString>

class ProcessLauncher;
class TDataFileCommands;
class TDataFileWindow;

namespace ImportText {
inline const QString CsvTypes = QStringLiteral("Spreadsheet (*.csv)|*.csv");
inline const QString TxtTypes = QStringLiteral("Spreadsheet (*.txt)|*.txt");
inline const QString ConverterName = QStringLiteral("Ledgrin");
inline const QString NoDataFile = QStringLiteral("Ledgrin wrote no data file: nothing was imported.");
inline QString ConverterNotStarted(const QString& converter)
{
    return QStringLiteral("Ledgrin could not be started: ") + converter;
}
}  // namespace ImportText

// The imports of File > Import that make a new data set: text files through
// the converter program beside this one, and documents of the sequence
// program. The current data set stays until the new one is in place; unsaved
// data are asked about once, after the file was chosen.
class TImportCommands {
public:
    TImportCommands(TDataFileWindow& window, TDataFileCommands& files, ProcessLauncher& launcher,
                    QString programFolder, TCommandDialog<TSequoraValues>& sequoraDialog);

    // "Import file csv..." (tag 0) and "Import txt file (old sequora
    // version)..." (tag 1): the converter runs on the chosen file with its
    // path as its one argument, and the data file it wrote beside it opens.
    void Importtextfile1Click(int tag);
    // "Import Sequora file...": the document becomes a data set that "Save"
    // asks a name for.
    void ImportSequoraClick();

private:
    // The open dialog in the process's folder with one file type; the chosen
    // file, or empty on Cancel.
    QString ChooseFile(const QString& fileTypes);

    TDataFileWindow& m_window;
    TDataFileCommands& m_files;
    ProcessLauncher& m_launcher;
    QString m_programFolder;
    TCommandDialog<TSequoraValues>& m_sequoraDialog;
};
