#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// A span of text in one character format. '\n' ends a paragraph, '\t' is a tab.
struct TTextRun {
    QString Text;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    int HalfPoints = 0;  // font size in half points; 0 keeps the document's

    bool SameFormat(const TTextRun& other) const
    {
        return Bold == other.Bold && Italic == other.Italic && Underline == other.Underline &&
               HalfPoints == other.HalfPoints;
    }
};

// The text of a report window: runs of formatted text and the family of the
// document's font.
struct TRichText {
    QString FontFamily;
    std::vector<TTextRun> Runs;

    QString PlainText() const;
    // Appends text, merging it into the last run when the format is the same.
    void Append(const TTextRun& run);
};

namespace Rtf {

// Files above this size are not read.
inline constexpr qsizetype kMaxSize = 16 * 1024 * 1024;

// The bytes begin as a rich-text document does.
bool LooksLikeRtf(const QByteArray& bytes);

// The text and character formats of a rich-text document; destinations it
// does not show (font and colour tables, style sheets, document information,
// pictures, "{\*...}" groups) are skipped. Damaged input gives the text read
// up to the damage; nothing is read beyond kMaxSize.
TRichText Read(const QByteArray& bytes);

// A rich-text document with a font table, paragraphs, bold, italic, underline
// and size; characters beyond ASCII as Windows-1252 escapes, or Unicode ones
// beyond that code page.
QByteArray Write(const TRichText& text);

}  // namespace Rtf
