#pragma once

// Progress of a long operation, reported by the core and shown by the window's
// progress bar; the busy scope behind it keeps the window painted and lets the
// Cancel button through.
class ProgressReporter {
public:
    virtual ~ProgressReporter() = default;
    virtual void SetRange(int minimum, int maximum) = 0;
    virtual void SetPosition(int position) = 0;
    // True once the user asked the running operation to stop.
    virtual bool CancelRequested() const { return false; }
};

class NullProgress final : public ProgressReporter {
public:
    void SetRange(int, int) override {}
    void SetPosition(int) override {}
    static NullProgress& Instance()
    {
        static NullProgress instance;
        return instance;
    }
};
