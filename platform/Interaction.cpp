#include "platform/Interaction.h"

#include <QCoreApplication>

namespace {

QString ProgramTitle()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Vorlex II") : name;
}

}  // namespace

void Interaction::ShowMessage(const QString& text)
{
    Message({text, ProgramTitle(), MessageIcon::None, MessageButtons::Ok, 0});
}

void Interaction::Warning(const QString& text, const QString& caption)
{
    Message({text, caption, MessageIcon::Warning, MessageButtons::Ok, 0});
}

void Interaction::Error(const QString& text, const QString& caption)
{
    Message({text, caption, MessageIcon::Error, MessageButtons::Ok, 0});
}

bool Interaction::AskYesNo(const QString& text, const QString& caption, bool defaultYes)
{
    return Message({text, caption, MessageIcon::Question, MessageButtons::YesNo, defaultYes ? IdYes : IdNo}) == IdYes;
}

int DismissResult(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return IdOk;
    case MessageButtons::YesNo:
        return IdNo;
    case MessageButtons::AbortRetryIgnore:
        return IdAbort;
    default:
        return IdCancel;
    }
}

int SilentInteraction::Message(const MessageRequest& request)
{
    return DismissResult(request.buttons);
}

SilentInteraction& SilentInteraction::Instance()
{
    static SilentInteraction instance;
    return instance;
}
