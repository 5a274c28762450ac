/*
 * Builds the report dialog and fills its editor in one of three ways; each public constructor
 * first runs the private one, which lays out the toolbar, the editor and the save dialog. Plain
 * text and comments go through ShowPlainText, and RTF files go through ShowRichText, which turns
 * each run into formatted fragments. Text walks those fragments back into runs when the report is
 * saved as RTF. In comment mode the save button writes into the data set's comment instead of a
 * file, and sets the changed flag only when StoreComment reports a change. Printing and the font
 * button act on the editor's whole document.
 */
#include "plots/forms/TReportFrm.h"

#include "common/TKytral.h"
#include "platform/AtomicFile.h"
#include "platform/DateTime.h"
#include "platform/Interaction.h"
#include "platform/forms/GuardedCommand.h"
#include "platform/forms/QtInteraction.h"
#include "plots/ReportFile.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScopeGuard>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Falls back to the system's fixed-pitch font when the named font does not resolve to a
// fixed-pitch one, so report columns line up. The size is set again afterwards because the system
// font brings its own size.
QFont ReportFont()
{
    QFont font(QStringLiteral("Courier New"), 10);
    if (!QFontInfo(font).fixedPitch())
        font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(10);
    return font;
}

// A run with no size (HalfPoints 0 or less) keeps the document's default size. Otherwise half
// points are halved, so 21 gives 10.5 pt.
QTextCharFormat FormatOf(const TTextRun& run)
{
    QTextCharFormat format;
    format.setFontWeight(run.Bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(run.Italic);
    format.setFontUnderline(run.Underline);
    if (run.HalfPoints > 0)
        format.setFontPointSize(run.HalfPoints / 2.0);
    return format;
}

// Refuses a file larger than ReportFile::kMaxFileSize before reading, and reads at most that many
// bytes, so a file that grows after the check is cut at the limit. An open failure throws
// FileError with the path and Qt's reason.
QByteArray ReadBounded(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Cannot open %1: %2").arg(fileName, file.errorString()));
    if (file.size() > ReportFile::kMaxFileSize)
        throw FileError(QStringLiteral("%1 is too large to be shown").arg(fileName));
    return file.read(ReportFile::kMaxFileSize);
}

}  // namespace

// Without an Interaction the dialog makes and owns a QtInteraction. m_ownUi is declared before
// m_ui, so it already exists when m_ui binds to it.
TReportFrm::TReportFrm(QWidget* owner, Interaction* ui)
    : QDialog(owner),
      m_ownUi(ui ? nullptr : std::make_unique<QtInteraction>(this)),
      m_ui(ui ? *ui : *m_ownUi)
{
    setWindowTitle(QStringLiteral("Report"));
    resize(769, 457);
    // Centred on the screen rather than over the owner.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    ToolBar1 = new QToolBar(this);
    // Each button is appended to the toolbar in the order it is created.
    const auto button = [this](const QString& text, const QString& hint) {
        auto* b = new QToolButton(ToolBar1);
        b->setText(text);
        b->setToolTip(hint);
        ToolBar1->addWidget(b);
        return b;
    };
    SaveBtn = button(QStringLiteral("Save"), QStringLiteral("File save"));
    ToolBar1->addSeparator();
    PrintBtn = button(QStringLiteral("Print"), QStringLiteral("Print"));
    ToolBar1->addSeparator();
    FontBtn = button(QStringLiteral("Font"), QStringLiteral("Font"));
    // The window is never so narrow that a button hides behind the bar's end.
    ToolBar1->setMinimumWidth(ToolBar1->sizeHint().width());

    ReportMemo = new QTextEdit(this);
    // Without wrapping, each report line stays on one screen line, and long lines scroll sideways.
    ReportMemo->setLineWrapMode(QTextEdit::NoWrap);
    ReportMemo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ReportMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ReportMemo->setStyleSheet(QStringLiteral("QTextEdit { background: white; }"));
    ReportMemo->document()->setDefaultFont(ReportFont());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(ToolBar1);
    layout->addWidget(ReportMemo, 1);

    SaveDialog1.defaultExtension = QString();  // the chosen type decides, see SaveTargetFor
    SaveDialog1.SetFilter(QStringLiteral("Fichier RTF (*.RTF)|*.RTF|Fichier texte (*.TXT)|*.TXT"));
    // Plain text is the type preselected in the dialog.
    SaveDialog1.fileTypeIndex = ReportFile::kTextType;
    SaveDialog1.overwritePrompt = true;

    connect(SaveBtn, &QToolButton::clicked, this, GuardedSlot(m_ui, [this](bool) { SaveBtnClick(); }));
    connect(PrintBtn, &QToolButton::clicked, this, GuardedSlot(m_ui, [this](bool) { PrintBtnClick(); }));
    connect(FontBtn, &QToolButton::clicked, this, GuardedSlot(m_ui, [this](bool) { FontBtnClick(); }));
}

TReportFrm::TReportFrm(QWidget* owner, Interaction* ui, const QStringList& lines) : TReportFrm(owner, ui)
{
    // Lines are joined with bare newlines and shown as text, so a report line that looks like RTF
    // is still shown literally.
    ShowPlainText(lines.join(QLatin1Char('\n')));
}

TReportFrm::TReportFrm(QWidget* owner, Interaction* ui, const QString& fileName) : TReportFrm(owner, ui)
{
    const QByteArray bytes = ReadBounded(fileName);
    // The content decides, not the extension: bytes that look like RTF are parsed and formatted,
    // and anything else is decoded by ReportFile::DecodeText.
    if (Rtf::LooksLikeRtf(bytes))
        ShowRichText(Rtf::Read(bytes));
    else
        ShowPlainText(ReportFile::DecodeText(bytes));
}

TReportFrm::TReportFrm(QWidget* owner, Interaction* ui, TKytral& comment) : TReportFrm(owner, ui)
{
    m_comment = &comment;
    QString text = comment.CommentText();
    // CRLF line ends become LF, and one trailing newline is dropped so the editor shows no extra
    // empty line; for example "a\r\nb\r\n" is shown as "a\nb".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    ShowPlainText(text);
}

TReportFrm::~TReportFrm() = default;

void TReportFrm::ShowPlainText(const QString& text)
{
    // A report of many thousand lines loads much faster without an undo step.
    ReportMemo->setUndoRedoEnabled(false);
    ReportMemo->setPlainText(text);
    ReportMemo->setUndoRedoEnabled(true);
}

// Undo is off during the load, as in ShowPlainText. The scope guard turns it back on even if
// inserting a run throws.
void TReportFrm::ShowRichText(const TRichText& text)
{
    ReportMemo->setUndoRedoEnabled(false);
    const auto undoAgain = qScopeGuard([this] { ReportMemo->setUndoRedoEnabled(true); });
    QTextDocument* document = ReportMemo->document();
    document->clear();
    QTextCursor cursor(document);
    for (const TTextRun& run : text.Runs) {
        // A newline inside a run starts a new block, while the first piece continues the current
        // block. So the runs "ab\nc" and "d" give the lines "ab" and "cd". Empty pieces insert
        // nothing, so a run of just "\n" only breaks the line.
        const QStringList paragraphs = run.Text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < paragraphs.size(); ++i) {
            if (i > 0)
                cursor.insertBlock();
            if (!paragraphs[i].isEmpty())
                cursor.insertText(paragraphs[i], FormatOf(run));
        }
    }
}

// Rebuilds runs from the editor's blocks and fragments. A "\n" run goes between blocks but not
// after the last one, and each fragment becomes one run carrying its format.
TRichText TReportFrm::Text() const
{
    TRichText text;
    text.FontFamily = ReportMemo->document()->defaultFont().family();
    // The default size in half points, rounded to the nearest: 10 pt gives 20.
    const int defaultHalfPoints = int(ReportMemo->document()->defaultFont().pointSizeF() * 2.0 + 0.5);
    for (QTextBlock block = ReportMemo->document()->begin(); block.isValid(); block = block.next()) {
        if (block != ReportMemo->document()->begin())
            text.Append({QStringLiteral("\n")});
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            TTextRun run;
            run.Text = fragment.text();
            run.Bold = format.fontWeight() >= QFont::Bold;
            run.Italic = format.fontItalic();
            run.Underline = format.fontUnderline();
            const int halfPoints = int(format.fontPointSize() * 2.0 + 0.5);
            // A fragment at the default size, or one with no point size of its own (fontPointSize
            // 0), stores 0, which leaves its size to the default. For example, 12 pt against a 10
            // pt default stores 24.
            run.HalfPoints = halfPoints > 0 && halfPoints != defaultHalfPoints ? halfPoints : 0;
            text.Append(run);
        }
    }
    return text;
}

void TReportFrm::SaveBtnClick()
{
    if (m_comment) {
        // Stored in the data set only; the command rewrites the file image.
        if (ReportFile::StoreComment(*m_comment, ReportMemo->toPlainText()))
            m_commentChanged = true;
        return;
    }
    SaveToFile();
}

void TReportFrm::SaveToFile()
{
    // The dialog opens in the process's current folder each time.
    SaveDialog1.folder = QDir::currentPath();
    if (!SaveDialog1.Execute(m_ui))
        return;
    // The chosen name and type index together give the final file name and whether RTF or plain
    // text is written.
    const ReportFile::SaveTarget target = ReportFile::SaveTargetFor(SaveDialog1.fileName, SaveDialog1.fileTypeIndex);
    const QByteArray bytes = target.kind == ReportFile::SaveKind::Rtf ? Rtf::Write(Text())
                                                                      : ReportFile::EncodeText(ReportMemo->toPlainText());
    WriteFileAtomically(target.fileName, bytes);
}

QString TReportFrm::JobTitle(const QDateTime& when)
{
    const QLocale locale = QLocale::system();
    return locale.toString(when, DateTime::DateAndLongTimeFormat(locale));
}

void TReportFrm::Print(QPrinter& printer)
{
    printer.setDocName(JobTitle(QDateTime::currentDateTime()));
    ReportMemo->document()->print(&printer);
}

void TReportFrm::PrintBtnClick()
{
    // Nothing is printed when the print dialog is cancelled.
    QPrinter printer(QPrinter::HighResolution);
    QPrintDialog dialog(&printer, this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    Print(printer);
}

void TReportFrm::FontBtnClick()
{
    bool ok = false;
    // The dialog starts from the current default font, and a cancel keeps it. Only the default
    // font changes, so fragments with their own size from an RTF file keep that size.
    const QFont font = QFontDialog::getFont(&ok, ReportMemo->document()->defaultFont(), this);
    if (ok)
        ReportMemo->document()->setDefaultFont(font);
}
