/*
 * Helpers shared by both readers. They pick the reader from the file's extension, load a whole
 * file under a size cap with any failure shown to the user, and decode bytes by their byte-order
 * mark or else as Windows-1252.
 */
#include "converter/ConverterInput.h"

#include "platform/AppError.h"
#include "platform/Cp1252.h"
#include "platform/Interaction.h"
#include "platform/MemoryStream.h"
#include "platform/StringList.h"

#include <QFileInfo>
#include <utility>

InputKind InputKindOf(const QString& path)
{
    // Only the last suffix counts: "a.txt.csv" is CSV and "a.csv.txt" is keyed text.
    return QFileInfo(path).suffix().toUpper() == u"CSV" ? InputKind::Csv : InputKind::KeyedText;
}

QString InvalidFileText()
{
    return QStringLiteral("Invalid file");
}

std::optional<QByteArray> LoadInputFile(const QString& path, Interaction& ui)
{
    MemoryStream stream;
    try {
        // A false return is reported as the size cap, which shows as 256 MB.
        if (!stream.LoadFromFile(path, kMaxInputFileBytes)) {
            ui.ShowMessage(QStringLiteral("The file \"%1\" is larger than %2 MB and was not read.")
                               .arg(path)
                               .arg(kMaxInputFileBytes / (1024 * 1024)));
            return std::nullopt;
        }
    } catch (const FileError& error) {
        ui.ShowMessage(error.Text());
        return std::nullopt;
    }
    return stream.Bytes();
}

QString DecodeInputText(const QByteArray& bytes)
{
    if (std::optional<QString> marked = StringList::DecodeMarkedText(bytes))
        return *std::move(marked);
    return Cp1252::Decode(bytes);
}
