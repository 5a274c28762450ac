#pragma once

class QWidget;

// Sets the enabled state of every direct child widget of control, in child
// order; with recursive, each child first passes the state to its own
// children. The control itself keeps its state.
void EnableChildControls(QWidget* control, bool enabled, bool recursive);
