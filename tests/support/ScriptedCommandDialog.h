#pragma once

#include "processing/CommandDialog.h"

#include <functional>

// A command's dialog as a script over the values the core prepared: the
// script may change them and says whether the dialog closed with OK (no
// script: Cancel). Keeps what it was shown.
template <typename Values>
class ScriptedCommandDialog final : public TCommandDialog<Values> {
public:
    bool Execute(Values& values) override
    {
        ++shown;
        offered = values;
        return script ? script(values) : false;
    }

    std::function<bool(Values&)> script;
    int shown = 0;
    Values offered{};
};
