#pragma once

#include "download/PortError.h"

#include <functional>

// The text of the port error an action raises, or "(nothing raised)".
inline QString RaisedPortErrorText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const PortError& e) {
        return e.Text();
    }
    return QStringLiteral("(nothing raised)");
}
