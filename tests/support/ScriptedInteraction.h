#pragma once

#include "platform/Interaction.h"

#include <QString>
#include <deque>
#include <vector>

// Answers the prompts a test expects, in order, and fails the test on any other.
// A prompt matches an expectation when its text contains the expected text.
class ScriptedInteraction : public Interaction {
public:
    ScriptedInteraction() = default;
    ~ScriptedInteraction() override;

    // The next prompt must contain text; it is answered with answer.
    ScriptedInteraction& Expect(const QString& text, int answer = IdOk);

    int Message(const MessageRequest& request) override;

    const std::vector<MessageRequest>& Shown() const { return m_shown; }
    bool AllAnswered() const { return m_expected.empty(); }

private:
    struct Expectation {
        QString text;
        int answer;
    };
    std::deque<Expectation> m_expected;
    std::vector<MessageRequest> m_shown;
};
