#pragma once

#include "platform/FileDialog.h"
#include "plots/RichText.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class Interaction;
class QPrinter;
class QTextDocument;
class QTextEdit;
class QToolBar;
class QToolButton;
class TKytral;

// The report window "Report": a text in a fixed-pitch font that can be saved
// as RTF or plain text, printed and shown in another font. It shows a
// formatted report, a text or RTF file, or edits a data set's comment.
class TReportFrm : public QDialog {
    Q_OBJECT

public:
    // Report mode: the lines as plain text, whatever they begin with.
    TReportFrm(QWidget* owner, Interaction* ui, const QStringList& lines);
    // File mode: RTF content formatted, anything else as text. A file that
    // cannot be read throws FileError naming it.
    TReportFrm(QWidget* owner, Interaction* ui, const QString& fileName);
    // Comment mode: the data set's comment, stored back by the save button.
    TReportFrm(QWidget* owner, Interaction* ui, TKytral& comment);
    ~TReportFrm() override;

    void SaveBtnClick();
    void PrintBtnClick();
    void FontBtnClick();
    // The whole text onto the printer, the job named by the date and time.
    void Print(QPrinter& printer);
    // The job title of a print at that moment.
    static QString JobTitle(const QDateTime& when);

    // Comment mode: a save stored text different from the old comment.
    bool CommentChanged() const { return m_commentChanged; }
    bool CommentMode() const { return m_comment != nullptr; }

    // The text and formats shown, as written to an RTF file.
    TRichText Text() const;

    QTextEdit* ReportMemo = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QToolButton* SaveBtn = nullptr;
    QToolButton* PrintBtn = nullptr;
    QToolButton* FontBtn = nullptr;
    FileDialog SaveDialog1{FileDialog::Kind::Save};

private:
    TReportFrm(QWidget* owner, Interaction* ui);
    void ShowPlainText(const QString& text);
    void ShowRichText(const TRichText& text);
    void SaveToFile();

    std::unique_ptr<Interaction> m_ownUi;
    Interaction& m_ui;
    TKytral* m_comment = nullptr;
    bool m_commentChanged = false;
};
