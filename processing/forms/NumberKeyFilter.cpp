/*
 * Installs a key-press filter on a line edit that blocks each single printable character
 * AcceptNumberKey rejects.
 */
#include "processing/forms/NumberKeyFilter.h"

#include <QKeyEvent>
#include <QLineEdit>

void NumberKeyFilter::Install(QLineEdit* box, NumberKeyRule rule)
{
    // The filter is parented to the box, so it is deleted with it.
    box->installEventFilter(new NumberKeyFilter(rule, box));
}

NumberKeyFilter::NumberKeyFilter(NumberKeyRule rule, QObject* parent) : QObject(parent), m_rule(rule) {}

bool NumberKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* box = qobject_cast<QLineEdit*>(watched);
    const QString typed = static_cast<QKeyEvent*>(event)->text();
    if (!box || typed.size() != 1 || !typed.front().isPrint())
        return false;
    // A typed character replaces any selection, so the check places it at the selection start.
    const int caret = box->hasSelectedText() ? box->selectionStart() : box->cursorPosition();
    // Returning true swallows the key.
    return !AcceptNumberKey(box->text(), caret, typed.front(), m_rule);
}
