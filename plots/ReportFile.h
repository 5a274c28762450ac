#pragma once

#include <QByteArray>
#include <QString>

class TKytral;

// What the report window reads, writes and stores, apart from its widgets.
namespace ReportFile {

enum class SaveKind { Rtf, Text };

// The save dialog's types: 1 is RTF, 2 plain text.
inline constexpr int kRtfType = 1;
inline constexpr int kTextType = 2;

// The name a save goes to and how it is written: a name ending in ".rtf", in
// any case, gets RTF; a name without extension takes the chosen type's
// extension and kind; any other name gets plain text.
struct SaveTarget {
    QString fileName;
    SaveKind kind = SaveKind::Text;
};
SaveTarget SaveTargetFor(const QString& chosenName, int fileTypeIndex);

// "File..." leaves data files alone: an extension holding "bin", in any case.
bool IsRefused(const QString& fileName);

// Files larger than this are not shown.
inline constexpr qsizetype kMaxFileSize = 16 * 1024 * 1024;

// The text of an 8-bit text file: UTF-8 when the bytes are valid UTF-8,
// Windows-1252 otherwise.
QString DecodeText(const QByteArray& bytes);

// Plain text as written to a file: Windows-1252 ('?' for what it cannot
// hold), every line ended by CR LF.
QByteArray EncodeText(const QString& text);

// Stores the editor's text as the data set's comment: each line followed by
// CR LF, in Windows-1252, cut to the field less its terminator. True when the
// stored bytes differ from the old ones.
bool StoreComment(TKytral& data, const QString& text);

}  // namespace ReportFile
