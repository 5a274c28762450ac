/*
 * Counts pushes on the override cursor so that it can be unwound to a recorded depth.
 */
#include "platform/forms/Cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {
int g_depth = 0;
}

void PushCursor(Qt::CursorShape shape)
{
    QGuiApplication::setOverrideCursor(QCursor(shape));
    ++g_depth;
}

void PopCursor()
{
    // Never pops more entries than were counted.
    if (g_depth == 0)
        return;
    QGuiApplication::restoreOverrideCursor();
    --g_depth;
}

int CursorDepth()
{
    return g_depth;
}

void RestoreCursorDepth(int depth)
{
    while (g_depth > std::max(depth, 0))
        PopCursor();
}

ScopedCursor::ScopedCursor(Qt::CursorShape shape)
{
    PushCursor(shape);
    m_depth = g_depth;
}

ScopedCursor::~ScopedCursor()
{
    // Pops this entry and any pushed after it, unless the stack was already unwound below it.
    if (g_depth >= m_depth)
        RestoreCursorDepth(m_depth - 1);
}
