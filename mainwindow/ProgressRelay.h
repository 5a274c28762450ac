#pragma once

#include "platform/Progress.h"

// The progress a data set reports, passed on to whatever long command is
// running at the moment; nothing when none is. The window hands one relay to
// every data set it owns, so a data set never holds on to a finished command.
class ProgressRelay final : public ProgressReporter {
public:
    void Attach(ProgressReporter* target) { m_target = target; }
    void Detach(ProgressReporter* target)
    {
        if (m_target == target)
            m_target = nullptr;
    }
    ProgressReporter* Target() const { return m_target; }

    void SetRange(int minimum, int maximum) override
    {
        if (m_target)
            m_target->SetRange(minimum, maximum);
    }
    void SetPosition(int position) override
    {
        if (m_target)
            m_target->SetPosition(position);
    }
    bool CancelRequested() const override { return m_target && m_target->CancelRequested(); }

private:
    ProgressReporter* m_target = nullptr;
};
