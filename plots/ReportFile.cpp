/*
 * Turns the report window's file choices and text into what is saved or stored. SaveTargetFor
 * picks a file name and format, and IsRefused screens names. DecodeText and EncodeText convert
 * between file bytes and editor text, and StoreComment writes the text into a data set's comment
 * field. EncodeText and StoreComment both pass the text through WithCrLfLines, so files and
 * comments get the same line endings.
 */
#include "plots/ReportFile.h"

#include "common/TKytral.h"
#include "platform/Cp1252.h"

#include <QFileInfo>
#include <QStringDecoder>
#include <QStringList>
#include <cstring>

namespace ReportFile {

SaveTarget SaveTargetFor(const QString& chosenName, int fileTypeIndex)
{
    const QString suffix = QFileInfo(chosenName).suffix();
    if (suffix.isEmpty()) {
        const bool rtf = fileTypeIndex == kRtfType;
        // A name typed as "report." keeps its single dot and becomes "report.TXT", not
        // "report..TXT".
        const QString dot = chosenName.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral(".");
        return {chosenName + dot + (rtf ? QStringLiteral("RTF") : QStringLiteral("TXT")),
                rtf ? SaveKind::Rtf : SaveKind::Text};
    }
    const bool rtf = suffix.compare(QLatin1String("rtf"), Qt::CaseInsensitive) == 0;
    return {chosenName, rtf ? SaveKind::Rtf : SaveKind::Text};
}

bool IsRefused(const QString& fileName)
{
    return QFileInfo(fileName).suffix().contains(QLatin1String("bin"), Qt::CaseInsensitive);
}

QString DecodeText(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    // The whole array is decoded in one call before hasError is read, so one invalid sequence
    // anywhere sends all the bytes through Cp1252 instead.
    if (!utf8.hasError())
        return text;
    return Cp1252::Decode(bytes);
}

namespace {

QString WithCrLfLines(const QString& text)
{
    QString lines = text;
    // CR LF is folded before lone CRs; in the other order each CR LF would become two line ends.
    lines.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A paragraph separator of the editor ends a line too.
    lines.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    lines.replace(QChar::LineSeparator, QLatin1Char('\n'));
    QStringList parts = lines.split(QLatin1Char('\n'));
    // A final line end leaves an empty last part, and dropping it keeps "a\n" from becoming
    // "a\r\n\r\n". Empty text splits into one empty part, which is dropped too, so it encodes to
    // nothing.
    if (!parts.isEmpty() && parts.back().isEmpty())
        parts.removeLast();
    QString result;
    for (const QString& line : parts)
        result += line + QLatin1String("\r\n");
    return result;
}

}  // namespace

QByteArray EncodeText(const QString& text)
{
    return Cp1252::Encode(WithCrLfLines(text));
}

bool StoreComment(TKytral& data, const QString& text)
{
    // The old bytes are copied before SetCommentText overwrites the field, so the result tells
    // whether the stored bytes changed, not merely whether the text did.
    char before[TKytral::kCommentSize];
    std::memcpy(before, data.FComment, sizeof before);
    data.SetCommentText(WithCrLfLines(text));
    return std::memcmp(before, data.FComment, sizeof before) != 0;
}

}  // namespace ReportFile
