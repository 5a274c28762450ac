#include "platform/forms/QtInteraction.h"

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

}  // namespace

int QtInteraction::Message(const MessageRequest& request)
{
    QMessageBox box(ToQtIcon(request.icon), request.caption, request.text, QMessageBox::NoButton, m_parent);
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
