#pragma once

#include "platform/Interaction.h"

#include <QString>
#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

// Answers the prompts a test expects, in order, and fails the test on any other.
// A message or input box matches an expectation when its text (the prompt for
// an input box) contains the expected text; a file or folder dialog matches an
// expectation of its own kind.
class ScriptedInteraction : public Interaction {
public:
    ScriptedInteraction() = default;
    ~ScriptedInteraction() override;

    // The next prompt must be a message containing text; it is answered with answer.
    ScriptedInteraction& Expect(const QString& text, int answer = IdOk);
    // The next prompt must be an input box whose prompt contains text; answered
    // with the given text, or cancelled when answer is nothing.
    ScriptedInteraction& ExpectInput(const QString& prompt, std::optional<QString> answer);
    // The next prompt must be an open (or save) dialog; answered with the files,
    // or cancelled when files is nothing. typeIndex 0 keeps the dialog's type.
    ScriptedInteraction& ExpectOpen(std::optional<QStringList> files, int typeIndex = 0);
    ScriptedInteraction& ExpectSave(std::optional<QString> file, int typeIndex = 0);
    // The next prompt must be a folder dialog; answered with the folder or cancelled.
    ScriptedInteraction& ExpectFolder(std::optional<QString> folder);

    int Message(const MessageRequest& request) override;
    std::optional<QString> AskText(const QString& caption, const QString& prompt, const QString& value) override;
    std::optional<FileChoice> ChooseFiles(const FileDialog& request) override;
    std::optional<QString> ChooseFolder(const FolderDialog& request) override;

    const std::vector<MessageRequest>& Shown() const { return m_shown; }
    // Each file dialog as it was set up when it was shown.
    const std::vector<FileDialog>& FileDialogsShown() const { return m_fileDialogs; }
    const std::vector<FolderDialog>& FolderDialogsShown() const { return m_folderDialogs; }
    bool AllAnswered() const { return m_expected.empty(); }

private:
    enum class Kind { Message, Input, Open, Save, Folder };
    struct Expectation {
        Kind kind;
        QString text;
        int answer = IdOk;
        // The text, files or folder a dialog answers with, unless it is cancelled.
        QStringList answers;
        bool cancelled = false;
        int typeIndex = 0;
    };
    // The next expectation when it is of the kind and its text is in shown;
    // otherwise records a failure and returns nothing.
    std::optional<Expectation> Take(Kind kind, const QString& shown, const QString& what);

    std::deque<Expectation> m_expected;
    std::vector<MessageRequest> m_shown;
    std::vector<FileDialog> m_fileDialogs;
    std::vector<FolderDialog> m_folderDialogs;
};
