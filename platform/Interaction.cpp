/*
 * Implements Interaction's convenience calls by building a MessageRequest and passing it through
 * the one virtual Message, or by wrapping AskText, so a concrete class supplies only the virtual
 * dialogs. DismissResult gives the answer of a box closed without a button, which
 * SilentInteraction returns for every message.
 */
#include "platform/Interaction.h"

#include <QCoreApplication>

QString ProgramTitle()
{
    const QString name = QCoreApplication::applicationName();
    // The fixed title stands in while the application name is unset.
    return name.isEmpty() ? QStringLiteral("Vorlex II") : name;
}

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
    // With defaultYes false, the focus starts on No. Any result other than IdYes, a dismissal
    // included, counts as No.
    return Message({text, caption, MessageIcon::Question, MessageButtons::YesNo, defaultYes ? IdYes : IdNo}) == IdYes;
}

bool Interaction::InputQuery(const QString& caption, const QString& prompt, QString& value)
{
    std::optional<QString> edited = AskText(caption, prompt, value);
    if (!edited)
        return false;
    value = *edited;
    return true;
}

QString Interaction::InputBox(const QString& caption, const QString& prompt, const QString& defaultValue)
{
    // A caller cannot tell Cancel apart from OK pressed on unchanged text.
    return AskText(caption, prompt, defaultValue).value_or(defaultValue);
}

int DismissResult(MessageButtons buttons)
{
    // OkCancel, YesNoCancel and RetryCancel fall to the default branch and give IdCancel; YesNo
    // gives IdNo.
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
    // One instance, created on first use and shared by every caller.
    static SilentInteraction instance;
    return instance;
}
