/*
 * A ProcessLauncher for tests that starts nothing. Each of Start, Run and OpenDocument appends a
 * Call with its kind and arguments to the list Calls returns. Each then returns the public result
 * field set for its kind. Run also calls whileWaiting once, when given.
 */
#pragma once

#include "platform/ProcessLauncher.h"

#include <vector>

// Starts nothing: records each request and answers as it was told to.
class RecordingProcessLauncher : public ProcessLauncher {
public:
    enum class Kind { Start, Run, OpenDocument };
    struct Call {
        Kind kind;
        QString program;  // the document for OpenDocument
        QStringList arguments;
    };

    bool startResult = true;
    // Setting this to std::nullopt makes Run return no exit code.
    std::optional<int> runResult = 0;
    bool openResult = true;

    bool Start(const QString& program, const QStringList& arguments) override
    {
        m_calls.push_back({Kind::Start, program, arguments});
        return startResult;
    }
    std::optional<int> Run(const QString& program, const QStringList& arguments,
                           const std::function<void()>& whileWaiting = {}) override
    {
        m_calls.push_back({Kind::Run, program, arguments});
        // The call is already recorded when whileWaiting runs, so the callback sees it in Calls.
        if (whileWaiting)
            whileWaiting();
        return runResult;
    }
    bool OpenDocument(const QString& pathOrUrl) override
    {
        m_calls.push_back({Kind::OpenDocument, pathOrUrl, {}});
        return openResult;
    }

    const std::vector<Call>& Calls() const { return m_calls; }

private:
    std::vector<Call> m_calls;
};
