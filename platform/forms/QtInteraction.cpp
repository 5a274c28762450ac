#include "platform/forms/QtInteraction.h"

#include "platform/forms/Cursor.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <utility>
#include <vector>

namespace {

QMessageBox::Icon ToQtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// The buttons of a box in their order, with the result code each returns.
std::vector<std::pair<QMessageBox::StandardButton, int>> ButtonsOf(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return {{QMessageBox::Ok, IdOk}};
    case MessageButtons::OkCancel:
        return {{QMessageBox::Ok, IdOk}, {QMessageBox::Cancel, IdCancel}};
    case MessageButtons::AbortRetryIgnore:
        return {{QMessageBox::Abort, IdAbort}, {QMessageBox::Retry, IdRetry}, {QMessageBox::Ignore, IdIgnore}};
    case MessageButtons::YesNoCancel:
        return {{QMessageBox::Yes, IdYes}, {QMessageBox::No, IdNo}, {QMessageBox::Cancel, IdCancel}};
    case MessageButtons::YesNo:
        return {{QMessageBox::Yes, IdYes}, {QMessageBox::No, IdNo}};
    case MessageButtons::RetryCancel:
        return {{QMessageBox::Retry, IdRetry}, {QMessageBox::Cancel, IdCancel}};
    }
    return {{QMessageBox::Ok, IdOk}};
}

// The arrow over a dialog shown while an hourglass is up.
class DialogCursor {
public:
    DialogCursor()
    {
        if (QGuiApplication::overrideCursor())
            m_arrow.emplace(Qt::ArrowCursor);
    }

private:
    std::optional<ScopedCursor> m_arrow;
};

}  // namespace

QString QtNameFilter(const FileType& type)
{
    QStringList patterns;
    for (const QString& pattern : type.mask.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString p = pattern.trimmed();
        patterns.append(p == QLatin1String("*.*") ? QStringLiteral("*") : p);
    }
    return type.description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
}

namespace {

// Room the title bar takes beside the caption: the window's icon and buttons.
constexpr int kTitleBarExtras = 160;

// A message box sizes itself to its text alone, and the window manager cuts
// a longer caption ("Data n…stored"): a spacer makes the box wide enough.
void FitCaption(QMessageBox& box, const QString& caption)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!grid || caption.isEmpty())
        return;
    const int width = QFontMetrics(QApplication::font("QMdiSubWindowTitleBar")).horizontalAdvance(caption) + kTitleBarExtras;
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                  grid->columnCount());
}

}  // namespace

QWidget* QtInteraction::Owner() const
{
    // Over the window the user works in: over the given one, a box asked for
    // by a window that stays on top would open hidden behind that window.
    if (QWidget* active = QApplication::activeWindow())
        return active;
    return m_parent;
}

int QtInteraction::Message(const MessageRequest& request)
{
    DialogCursor cursor;
    QMessageBox box(ToQtIcon(request.icon), request.caption, request.text, QMessageBox::NoButton, Owner());
    FitCaption(box, request.caption);
    const auto buttons = ButtonsOf(request.buttons);
    for (const auto& [button, result] : buttons) {
        QPushButton* added = box.addButton(button);
        if (result == request.defaultButton || (request.defaultButton == 0 && &button == &buttons.front().first))
            box.setDefaultButton(added);
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    for (const auto& [button, result] : buttons) {
        if (clicked && box.standardButton(clicked) == button)
            return result;
    }
    return DismissResult(request.buttons);
}

std::optional<QString> QtInteraction::AskText(const QString& caption, const QString& prompt, const QString& value)
{
    DialogCursor cursor;
    QInputDialog dialog(Owner());
    dialog.setWindowTitle(caption);
    dialog.setLabelText(prompt);
    dialog.setTextValue(value);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

std::optional<FileChoice> QtInteraction::ChooseFiles(const FileDialog& request)
{
    DialogCursor cursor;
    QFileDialog dialog(Owner(), request.title);
    QStringList filters;
    for (const FileType& type : request.fileTypes)
        filters.append(QtNameFilter(type));
    if (!filters.isEmpty()) {
        // The descriptions already name their patterns; showing Qt's copy too would say it twice.
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilters(filters);
        if (request.fileTypeIndex >= 1 && request.fileTypeIndex <= filters.size())
            dialog.selectNameFilter(filters[request.fileTypeIndex - 1]);
    }
    const QString folder = request.InitialFolder();
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    const QString proposed = request.ProposedName();
    if (!proposed.isEmpty())
        dialog.selectFile(proposed);
    if (request.kind == FileDialog::Kind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.overwritePrompt);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(request.allowMultiple ? QFileDialog::ExistingFiles
                           : request.fileMustExist ? QFileDialog::ExistingFile
                                                   : QFileDialog::AnyFile);
    }
    // Qt adds the extension before its overwrite question, so the question names the file written.
    dialog.setDefaultSuffix(BareExtension(request.defaultExtension));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The dialog gives the filter back with runs of blanks made one, and with
    // the details hidden as its description alone.
    const QString selected = dialog.selectedNameFilter().simplified();
    int type = request.fileTypeIndex;
    for (std::size_t i = 0; i < request.fileTypes.size(); ++i) {
        if (selected == filters[qsizetype(i)].simplified() || selected == request.fileTypes[i].description.simplified()) {
            type = int(i) + 1;
            break;
        }
    }
    return FileChoice{dialog.selectedFiles(), type};
}

std::optional<QString> QtInteraction::ChooseFolder(const FolderDialog& request)
{
    DialogCursor cursor;
    QFileDialog dialog(Owner(), request.title);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    if (!request.folder.isEmpty())
        dialog.setDirectory(request.folder);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().front();
}
