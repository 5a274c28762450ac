/*
 * Checks TReportFrm, the form that shows a report in a memo, in each of its three uses: a list of
 * lines shown as plain text, a file loaded by path, and the comment of a TKytral that it edits.
 * Each test scripts the user's answers through the fixture's ScriptedInteraction. Its ExpectSave
 * queues the file name, and the filter index, that the next save dialog returns; std::nullopt
 * stands for a cancel. The tests then check the written files, the memo's document, the TKytral or
 * the printer.
 */
#include "plots/forms/TReportFrm.h"

#include "common/TKytral.h"
#include "tests/support/ModalDialog.h"
#include "tests/support/RenderReview.h"
#include "tests/support/ScriptedInteraction.h"

#include <QDir>
#include <QFile>
#include <QFontDialog>
#include <QFontInfo>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace {

// An unopenable file gives an empty array, so a missing output fails the comparison instead of
// throwing.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE in a void helper returns from the helper only; the calling test goes on after a
// failed open.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class ReportFrm : public ::testing::Test {
protected:
    // Every file a test writes or reads lives in the fixture's temporary directory, which is
    // deleted with the fixture.
    QString Path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    ScriptedInteraction ui;
};

TEST_F(ReportFrm, AReportIsPlainTextWhateverItBeginsWith)
{
    // Lines passed as a list are never parsed: RTF-looking text stays literal, the lines are
    // joined with a single newline, and the memo is unwrapped and fixed-pitch.
    TReportFrm frm(nullptr, &ui, QStringList{QStringLiteral("{\\rtf1 {\\b not bold}}"), QStringLiteral("row 1")});
    EXPECT_EQ(frm.windowTitle(), QStringLiteral("Report"));
    EXPECT_EQ(frm.ReportMemo->toPlainText(), QStringLiteral("{\\rtf1 {\\b not bold}}\nrow 1"));
    EXPECT_EQ(frm.ReportMemo->lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_TRUE(QFontInfo(frm.ReportMemo->document()->defaultFont()).fixedPitch());
}

TEST_F(ReportFrm, AnRtfFileIsShownFormattedAndSavedAsTextByItsName)
{
    // The \'e9 escape in this ANSI RTF must come out as é, the {\b ...} group as a bold fragment,
    // and \par as a newline.
    Write(Path("in.rtf"), "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Plain {\\b Bold} caf\\'e9\\par Next}");
    TReportFrm frm(nullptr, &ui, Path("in.rtf"));
    EXPECT_EQ(frm.ReportMemo->toPlainText(), QStringLiteral("Plain Bold caf\u00e9\nNext"));
    // The first paragraph is one block; walking its fragments must find one whose text is exactly
    // "Bold" with bold weight.
    const QTextBlock first = frm.ReportMemo->document()->begin();
    bool boldSeen = false;
    for (auto it = first.begin(); !it.atEnd(); ++it)
        boldSeen |= it.fragment().text() == QStringLiteral("Bold") && it.fragment().charFormat().fontWeight() == QFont::Bold;
    EXPECT_TRUE(boldSeen);

    frm.show();
    KeepForReview(frm.grab().toImage(), QStringLiteral("report_rtf"));

    // Filter index 2 is the text type, the second entry in fileTypes. The text is written with
    // CRLF after every line, the last included, and é as the single byte 0xE9.
    ui.ExpectSave(Path("out.txt"), 2);
    frm.SaveBtnClick();
    EXPECT_EQ(ReadAll(Path("out.txt")), QByteArray("Plain Bold caf\xe9\r\nNext\r\n"));

    // Filter index 1 is RTF; a name without an extension is saved with ".RTF" added. The bold
    // check accepts several spellings of the bold control word.
    ui.ExpectSave(Path("out"), 1);
    frm.SaveBtnClick();
    const QByteArray rtf = ReadAll(Path("out.RTF"));
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_TRUE(rtf.contains("\\b Bold") || rtf.contains("\\b\\") || rtf.contains("{\\b")) << rtf.constData();
    EXPECT_TRUE(ui.AllAnswered());
    // The first save dialog opened on the text filter, index 2, in the current working directory,
    // with RTF listed before text.
    const FileDialog& shown = ui.FileDialogsShown().front();
    EXPECT_EQ(shown.fileTypeIndex, 2);
    EXPECT_EQ(shown.folder, QDir::currentPath());
    ASSERT_EQ(shown.fileTypes.size(), 2u);
    EXPECT_EQ(shown.fileTypes[0].description, QStringLiteral("Fichier RTF (*.RTF)"));
    EXPECT_EQ(shown.fileTypes[1].description, QStringLiteral("Fichier texte (*.TXT)"));
}

TEST_F(ReportFrm, TextFilesInEitherEncoding)
{
    Write(Path("utf8.txt"), "\xe2\x82\xac 12");
    Write(Path("ansi.txt"), "\x80 12\r\n");
    // Each form lives only for its own expression. The three UTF-8 bytes and the single byte 0x80
    // must both read as €; a CRLF ending becomes one trailing newline.
    EXPECT_EQ(TReportFrm(nullptr, &ui, Path("utf8.txt")).ReportMemo->toPlainText(), QStringLiteral("\u20ac 12"));
    EXPECT_EQ(TReportFrm(nullptr, &ui, Path("ansi.txt")).ReportMemo->toPlainText(), QStringLiteral("\u20ac 12\n"));
}

TEST_F(ReportFrm, CancelledSaveWritesNothing)
{
    TReportFrm frm(nullptr, &ui, QStringList{QStringLiteral("x")});
    // A cancelled dialog must leave the directory without any file, not even an empty one.
    ui.ExpectSave(std::nullopt);
    frm.SaveBtnClick();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ReportFrm, CommentSaveStoresOnlyOnTheButton)
{
    TKytral data;
    // The memo drops the comment's trailing CRLF. Text edited without pressing the button is not
    // stored when the form is destroyed.
    data.SetCommentText(QStringLiteral("Old\r\n"));
    {
        TReportFrm frm(nullptr, &ui, data);
        EXPECT_EQ(frm.ReportMemo->toPlainText(), QStringLiteral("Old"));
        frm.ReportMemo->setPlainText(QStringLiteral("New"));
    }
    EXPECT_EQ(data.CommentText(), QStringLiteral("Old\r\n"));
    TReportFrm frm(nullptr, &ui, data);
    // Saving unchanged text leaves CommentChanged false. Changed text is stored as single bytes
    // with CRLF appended, € becoming 0x80.
    frm.SaveBtnClick();
    EXPECT_FALSE(frm.CommentChanged());
    frm.ReportMemo->setPlainText(QStringLiteral("New \u20ac"));
    frm.SaveBtnClick();
    EXPECT_TRUE(frm.CommentChanged());
    EXPECT_EQ(QByteArray(data.FComment), QByteArray("New \x80\r\n"));
}

TEST_F(ReportFrm, PrintedToPdfUnderTheDateAndTime)
{
    TReportFrm frm(nullptr, &ui, QStringList{QStringLiteral("Line")});
    QPrinter printer(QPrinter::ScreenResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(Path("report.pdf"));
    // The job title depends on the clock. The two readings taken around Print let either title
    // pass if the time ticks over while printing.
    const QDateTime before = QDateTime::currentDateTime();
    frm.Print(printer);
    const QDateTime after = QDateTime::currentDateTime();
    EXPECT_TRUE(printer.docName() == TReportFrm::JobTitle(before) || printer.docName() == TReportFrm::JobTitle(after))
        << printer.docName().toStdString();
    EXPECT_TRUE(ReadAll(Path("report.pdf")).startsWith("%PDF"));
}

TEST_F(ReportFrm, TheChosenFontIsTheDocumentsFont)
{
    TReportFrm frm(nullptr, &ui, QStringList{QStringLiteral("Line")});
    QFont chosen = frm.ReportMemo->document()->defaultFont();
    chosen.setPointSize(17);
    // WhenModalShown must be armed before FontBtnClick opens the dialog. An accepted dialog sets
    // the document's default size to 17, and a rejected one leaves 17 in place.
    WhenModalShown([&](QWidget* modal) {
        auto* dialog = qobject_cast<QFontDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        dialog->setCurrentFont(chosen);
        dialog->accept();
    });
    frm.FontBtnClick();
    EXPECT_EQ(frm.ReportMemo->document()->defaultFont().pointSize(), 17);

    WhenModalShown([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
    frm.FontBtnClick();
    EXPECT_EQ(frm.ReportMemo->document()->defaultFont().pointSize(), 17);
}

}  // namespace
