#pragma once

#include "converter/ColumnMapping.h"
#include "converter/ConverterDataSet.h"
#include "converter/CsvReader.h"

#include <QString>
#include <QStringList>
#include <optional>

class FileDialog;

// The converter's work behind its form: the input file read and listed, the
// electrode array chosen, and " Create" with the place its file goes. Messages
// and dialogs go through the data set's services.
class ConverterSession {
public:
    explicit ConverterSession(const DataSetServices& services);

    ColumnMapping& Mapping() { return m_mapping; }
    ConverterDataSet& Data() { return m_data; }
    int ArrayCode() const { return m_arrayCode; }
    void SetArrayCode(int code) { m_arrayCode = code; }
    const QString& InputPath() const { return m_inputPath; }
    // The lines of the input shown beside the list: the header lines and the
    // first data line, or the first record.
    const QString& InputText() const { return m_inputText; }
    // A file is read and listed: the mapping can be worked on.
    bool IsReady() const { return m_ready; }
    // Started with an input: " Create" writes beside it.
    bool IsCommandLine() const { return m_commandLine; }

    // Reads a file as its extension says, after unmapping the columns listed
    // and choosing the mixed array; false after the reader's message.
    bool Open(const QString& path);
    // The program's arguments: the first one, when there is one, is the
    // input; one that names no file is "Invalid file".
    void OpenFromCommandLine(const QStringList& arguments);

    // " Create": the records and the data file. From the command line the file
    // is the input's ".bin", and one that exists is replaced only after a Yes;
    // otherwise the save dialog proposes that name. True when written.
    bool Create(FileDialog& saveDialog);

    // The input's name with its extension replaced by ".bin".
    static QString DataFileNameFor(const QString& input);

private:
    std::optional<QString> ChooseDataFile(FileDialog& saveDialog) const;

    ConverterDataSet m_data;
    ColumnMapping m_mapping;
    std::optional<CsvColumns> m_csv;
    QString m_inputPath;
    QString m_inputText;
    int m_arrayCode = ConverterDataSet::kMixedArray;
    bool m_ready = false;
    bool m_commandLine = false;
};
