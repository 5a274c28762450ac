#pragma once

#include "platform/Interaction.h"

#include <QPointer>
#include <QStringList>
#include <QWidget>

// Interaction through Qt's modal dialogs, over the program's active window, or
// over the window given as parent when none is active.
// While an hourglass is up, each dialog shows the arrow cursor.
class QtInteraction : public Interaction {
public:
    explicit QtInteraction(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }

    int Message(const MessageRequest& request) override;
    std::optional<QString> AskText(const QString& caption, const QString& prompt, const QString& value) override;
    std::optional<FileChoice> ChooseFiles(const FileDialog& request) override;
    std::optional<QString> ChooseFolder(const FolderDialog& request) override;

private:
    QWidget* Owner() const;

    QPointer<QWidget> m_parent;
};

// The name filter Qt's file dialog gets for a file type: the description with
// the patterns after it, "*.*" standing for every file as it does for the users.
QString QtNameFilter(const FileType& type);
