#pragma once

// A command's dialog as the core sees it. The core prepares the values the
// dialog shows, the dialog lets the user change them and, on OK, hands them
// back; the core then checks and applies them. The forms implement it over a
// modal window, tests with scripted answers.
template <typename Values>
class TCommandDialog {
public:
    virtual ~TCommandDialog() = default;
    // Shows values; true on OK, with values holding what the user chose.
    // Cancel or closing the dialog leaves values as they were.
    virtual bool Execute(Values& values) = 0;
};
