#pragma once

#include "platform/FileDialog.h"

#include <QString>
#include <optional>

// The user's side of a command: message boxes that answer with the classic
// result codes, so code written against those codes keeps its meaning.
inline constexpr int IdOk = 1;
inline constexpr int IdCancel = 2;
inline constexpr int IdAbort = 3;
inline constexpr int IdRetry = 4;
inline constexpr int IdIgnore = 5;
inline constexpr int IdYes = 6;
inline constexpr int IdNo = 7;

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

struct MessageRequest {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    // Result code of the button that has the focus; 0 for the first button.
    int defaultButton = 0;
};

// The answer of a box closed without a button (Escape, the title bar): that of
// the button that dismisses it.
int DismissResult(MessageButtons buttons);

// The application's title, the caption of plain notices and error boxes.
QString ProgramTitle();

class Interaction {
public:
    virtual ~Interaction() = default;

    // Shows a modal message and returns the result code of the button chosen;
    // closing the box counts as Cancel (or No, or OK where it is the only way out).
    virtual int Message(const MessageRequest& request) = 0;

    // One line of text: the edited text on OK, nothing on Cancel.
    virtual std::optional<QString> AskText(const QString& caption, const QString& prompt, const QString& value) = 0;

    // A file dialog set up as the request says; nothing on Cancel. FileDialog::Execute
    // is the way commands call it.
    virtual std::optional<FileChoice> ChooseFiles(const FileDialog& request) = 0;

    // A folder picker; the chosen folder, nothing on Cancel.
    virtual std::optional<QString> ChooseFolder(const FolderDialog& request) = 0;

    // A plain notice with OK and the program's title as caption.
    void ShowMessage(const QString& text);
    void Warning(const QString& text, const QString& caption);
    void Error(const QString& text, const QString& caption);
    // A Yes/No question; true on Yes.
    bool AskYesNo(const QString& text, const QString& caption, bool defaultYes = true);

    // OK stores the edited text in value and returns true; Cancel leaves value.
    bool InputQuery(const QString& caption, const QString& prompt, QString& value);
    // The edited text on OK, the default on Cancel.
    QString InputBox(const QString& caption, const QString& prompt, const QString& defaultValue);
};

// Answers every message as if it were dismissed (OK, Cancel or No) and cancels
// every dialog, showing nothing. Only for code that runs before a real
// interaction is attached.
class SilentInteraction final : public Interaction {
public:
    int Message(const MessageRequest& request) override;
    std::optional<QString> AskText(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<FileChoice> ChooseFiles(const FileDialog&) override { return std::nullopt; }
    std::optional<QString> ChooseFolder(const FolderDialog&) override { return std::nullopt; }
    static SilentInteraction& Instance();
};
