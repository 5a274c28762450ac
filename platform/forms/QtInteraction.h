#pragma once

#include "platform/Interaction.h"

#include <QPointer>
#include <QWidget>

// Interaction through Qt's modal dialogs, over the window given as parent.
class QtInteraction : public Interaction {
public:
    explicit QtInteraction(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }

    int Message(const MessageRequest& request) override;

private:
    QPointer<QWidget> m_parent;
};
