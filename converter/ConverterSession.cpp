/*
 * Drives one conversion from the form. Open forgets the previous file, reads the new one with the
 * reader its extension picks and proposes a mapping. Create then builds records from the kept CSV
 * lines, or from keyed text read again from disk, and writes the data file. m_ready links the two:
 * only an Open that succeeds sets it, and keyed text refused during Create clears it. A
 * command-line start fixes the output name beside the input instead of asking through the save
 * dialog.
 */
#include "converter/ConverterSession.h"

#include "converter/DataFileBuilder.h"
#include "converter/KeyedTextReader.h"
#include "platform/AppError.h"
#include "platform/FileDialog.h"
#include "platform/Interaction.h"

#include <QDir>
#include <QFileInfo>

ConverterSession::ConverterSession(const DataSetServices& services)
{
    m_data.SetServices(services);
}

QString ConverterSession::DataFileNameFor(const QString& input)
{
    const QFileInfo info(input);
    // A name without an extension keeps all of it: "line1" gives "line1.bin", while "a.b.csv"
    // gives "a.b.bin".
    const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
    return info.dir().filePath(base + QStringLiteral(".bin"));
}

bool ConverterSession::Open(const QString& path)
{
    Interaction& ui = m_data.UserInteraction();
    // Everything from the previous file is dropped before reading, so a failed Open leaves an
    // empty list and IsReady false rather than the old file's columns.
    m_mapping.Clear();
    m_mapping.SetColumns({}, {});
    m_csv.reset();
    m_inputText.clear();
    m_arrayCode = ConverterDataSet::kMixedArray;
    m_inputPath = path;
    m_ready = false;
    const std::optional<QByteArray> bytes = LoadInputFile(path, ui);
    if (!bytes)
        return false;
    const InputKind kind = InputKindOf(path);
    if (kind == InputKind::Csv) {
        m_csv = ReadCsvColumns(*bytes, ui);
        if (!m_csv)
            return false;
        m_mapping.SetColumns(m_csv->columnTexts, m_csv->fieldNames);
        m_inputText = m_csv->memo;
    } else {
        const std::optional<KeyedColumns> keyed = ReadKeyedText(DecodeInputText(*bytes), ui);
        if (!keyed)
            return false;
        m_mapping.SetColumns(keyed->columnTexts, keyed->fieldNames);
        m_inputText = keyed->memo;
    }
    // AutoMap runs only on a file that was read whole, and starts from the entries cleared above.
    m_mapping.AutoMap(kind);
    m_ready = true;
    return true;
}

void ConverterSession::OpenFromCommandLine(const QStringList& arguments)
{
    if (arguments.isEmpty())
        return;
    m_commandLine = true;
    if (QFileInfo(arguments.first()).isFile()) {
        Open(arguments.first());
        return;
    }
    // A first argument that names no file leaves no input path, yet m_commandLine stays set.
    m_inputPath.clear();
    m_data.UserInteraction().ShowMessage(InvalidFileText());
}

bool ConverterSession::Create(FileDialog& saveDialog)
{
    // Create does nothing until an Open has succeeded.
    if (!m_ready)
        return false;
    Interaction& ui = m_data.UserInteraction();
    std::optional<ConversionCounts> counts;
    if (m_csv) {
        counts = CreateFromCsv(m_data, *m_csv, m_mapping.Map(), m_arrayCode);
    } else {
        if (!ConfirmKeyedConversion(m_arrayCode, ui))
            return false;
        // Keyed text is read again from disk rather than kept, so the file as it stands now is
        // what gets converted.
        const std::optional<QByteArray> bytes = LoadInputFile(m_inputPath, ui);
        if (!bytes)
            return false;
        counts = CreateFromKeyedText(m_data, DecodeInputText(*bytes), m_mapping.Map(), m_arrayCode);
        // Text refused now is no input to work on any more.
        m_ready = counts.has_value();
    }
    if (!counts)
        return false;
    const std::optional<QString> path = ChooseDataFile(saveDialog);
    if (!path)
        return false;
    try {
        SaveConversion(m_data, *counts, *path);
    } catch (const FileError& error) {
        ui.ShowMessage(error.Text());
        return false;
    }
    return true;
}

std::optional<QString> ConverterSession::ChooseDataFile(FileDialog& saveDialog) const
{
    Interaction& ui = m_data.UserInteraction();
    const QString proposed = DataFileNameFor(m_inputPath);
    if (m_commandLine) {
        // The main program's own export proposes "line1.csv" beside "line1.bin":
        // importing it back must not destroy that data file unasked.
        if (QFileInfo::exists(proposed) &&
            ui.Message({QStringLiteral("The data file \"%1\" already exists.\r\n\r\nReplace it ?").arg(proposed),
                        QStringLiteral("Ledgrin"), MessageIcon::Warning, MessageButtons::YesNo, IdNo}) != IdYes)
            return std::nullopt;
        return proposed;
    }
    // Here the dialog's own overwrite prompt takes the place of the Yes/No question asked on the
    // command-line path.
    saveDialog.kind = FileDialog::Kind::Save;
    saveDialog.defaultExtension = QStringLiteral("*.bin");
    saveDialog.SetFilter(QStringLiteral("Binary data file (*.bin)|*.bin"));
    saveDialog.fileTypeIndex = 1;
    saveDialog.fileName = proposed;
    saveDialog.overwritePrompt = true;
    if (!saveDialog.Execute(ui))
        return std::nullopt;
    return saveDialog.fileName;
}
