#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

ScriptedInteraction::~ScriptedInteraction()
{
    for (const Expectation& e : m_expected)
        ADD_FAILURE() << "expected prompt never came: \"" << e.text.toStdString() << "\"";
}

ScriptedInteraction& ScriptedInteraction::Expect(const QString& text, int answer)
{
    m_expected.push_back({text, answer});
    return *this;
}

int ScriptedInteraction::Message(const MessageRequest& request)
{
    m_shown.push_back(request);
    if (m_expected.empty() || !request.text.contains(m_expected.front().text)) {
        ADD_FAILURE() << "unexpected prompt \"" << request.text.toStdString() << "\" (caption \""
                      << request.caption.toStdString() << "\")"
                      << (m_expected.empty() ? std::string(", none was expected")
                                             : ", expected \"" + m_expected.front().text.toStdString() + "\"");
        return IdCancel;
    }
    const int answer = m_expected.front().answer;
    m_expected.pop_front();
    return answer;
}
