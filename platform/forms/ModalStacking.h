#pragma once

#include <QObject>

class QWindow;

// Keeps the program's modal windows (boxes, file dialogs, command dialogs) in
// sight while one of its windows stays on top. A window manager stacks a
// dialog with the window it belongs to, and the main window sits below the
// windows that stay on top, so a question asked over it would open hidden and
// block the program. While such a window is shown, each modal window comes up
// on top as well and, unless it belongs to an on-top window, belongs to the
// whole program instead of to one window; the on-top windows themselves keep
// their rule. Once none is shown, a modal window comes up as it always did.
//
// Installed once on the application: every modal window shown passes here.
class ModalStacking : public QObject {
public:
    explicit ModalStacking(QObject* parent = nullptr) : QObject(parent) {}

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The rule above for a modal window about to be shown.
    static void PlaceModalWindow(QWindow& modal);
};
