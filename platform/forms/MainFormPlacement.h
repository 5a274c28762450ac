#pragma once

#include <QRect>
#include <QSize>

class QWidget;

// The program's main window, on which the windows that open "centred on the
// main form" centre. Null before it exists and after it is gone.
void SetMainForm(QWidget* form);
QWidget* MainForm();

// Places a top-level window at its current size centred on the main form (on
// its screen's available area when there is no main form shown), never larger
// than that area and wholly inside it. The frame the window manager will add
// is taken to be the main form's.
void CentreOnMainForm(QWidget& window);

// Resizes a top-level window to size, or as near as its least size and its
// screen's available area allow, centred where its frame was when the window
// had the geometry from, and keeps the whole frame on that area.
void ResizeAroundCentre(QWidget& window, QSize size, const QRect& from);

// Shows a window that is not modal where the user sees it and can type: back
// from minimised (maximised or full screen as it was), raised and active.
void ShowInFront(QWidget& window);

// A hidden window is centred on the main form and shown; a visible one stays
// where the user left it. Either way it comes to the front (ShowInFront).
void ShowCentredOnMainForm(QWidget& window);
