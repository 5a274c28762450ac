#pragma once

#include "platform/CommandDialog.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

// A command's dialog answered by the test: answer sees the values the command
// prepared, may change them as a user would and returns true for OK. A dialog
// shown without an answer set fails the test and counts as cancelled.
template <typename Values>
class ScriptedDialog final : public TCommandDialog<Values> {
public:
    bool Execute(Values& values) override
    {
        shown.push_back(values);
        if (!answer) {
            ADD_FAILURE() << "a dialog was shown that the test did not expect";
            return false;
        }
        return answer(values);
    }

    // The values of the last showing; the test fails when there was none.
    const Values& Offered() const
    {
        static const Values none{};
        if (shown.empty()) {
            ADD_FAILURE() << "the dialog was never shown";
            return none;
        }
        return shown.back();
    }

    std::function<bool(Values&)> answer;
    // The values as each showing began.
    std::vector<Values> shown;
};
