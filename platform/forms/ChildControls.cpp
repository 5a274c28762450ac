/*
 * Walks a widget's direct children, enabling or disabling each, descending first when recursive.
 */
#include "platform/forms/ChildControls.h"

#include <QWidget>

void EnableChildControls(QWidget* control, bool enabled, bool recursive)
{
    if (!control)
        return;
    const auto children = control->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        // Grandchildren change before their parent does.
        if (recursive)
            EnableChildControls(child, enabled, true);
        child->setEnabled(enabled);
    }
}
