#pragma once

#include <Qt>

// The application's override cursor as a stack whose depth is counted, so the
// command guard can take it back to where a handler started even when the
// handler left by an exception between a push and its pop.
void PushCursor(Qt::CursorShape shape);
void PopCursor();
int CursorDepth();
void RestoreCursorDepth(int depth);

// A cursor for the lifetime of the object. It pops only its own entry: when
// something already took the stack below it, the destructor leaves it alone.
class ScopedCursor {
public:
    explicit ScopedCursor(Qt::CursorShape shape);
    ~ScopedCursor();
    ScopedCursor(const ScopedCursor&) = delete;
    ScopedCursor& operator=(const ScopedCursor&) = delete;

private:
    int m_depth;
};

// The hourglass of a long command.
class WaitCursor : public ScopedCursor {
public:
    WaitCursor() : ScopedCursor(Qt::WaitCursor) {}
};
