/*
 * Answers the program's messages, input boxes and file and folder dialogs from a queue that a test
 * fills through the Expect calls. Every request goes through Take, which tries only the front
 * expectation. A match is removed and supplies the answer; a mismatch fails the test and counts as
 * cancelled. Messages and file and folder requests are also kept for later checks, and
 * expectations still queued at destruction fail the test.
 */
#include "tests/support/ScriptedInteraction.h"

#include <gtest/gtest.h>

namespace {

const char* KindName(int kind)
{
    static const char* const names[] = {"prompt", "input box", "open dialog", "save dialog", "folder dialog"};
    // kind must be 0 to 4, in the order of Kind's values.
    return names[kind];
}

}  // namespace

ScriptedInteraction::~ScriptedInteraction()
{
    // Each expectation never met is reported separately.
    for (const Expectation& e : m_expected)
        ADD_FAILURE() << "expected " << KindName(int(e.kind)) << " never came: \"" << e.text.toStdString() << "\"";
}

namespace {

QStringList AsList(const std::optional<QString>& answer)
{
    return answer ? QStringList{*answer} : QStringList();
}

}  // namespace

ScriptedInteraction& ScriptedInteraction::Expect(const QString& text, int answer)
{
    m_expected.push_back({Kind::Message, text, answer, {}, false, 0});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::ExpectInput(const QString& prompt, std::optional<QString> answer)
{
    // With no answer the expectation is marked cancelled and its answer list stays empty.
    m_expected.push_back({Kind::Input, prompt, IdOk, AsList(answer), !answer, 0});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::ExpectOpen(std::optional<QStringList> files, int typeIndex)
{
    // typeIndex 0 leaves the dialog's own file type in place when answering.
    m_expected.push_back({Kind::Open, QString(), IdOk, files.value_or(QStringList()), !files, typeIndex});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::ExpectSave(std::optional<QString> file, int typeIndex)
{
    m_expected.push_back({Kind::Save, QString(), IdOk, AsList(file), !file, typeIndex});
    return *this;
}

ScriptedInteraction& ScriptedInteraction::ExpectFolder(std::optional<QString> folder)
{
    m_expected.push_back({Kind::Folder, QString(), IdOk, AsList(folder), !folder, 0});
    return *this;
}

std::optional<ScriptedInteraction::Expectation> ScriptedInteraction::Take(Kind kind, const QString& shown,
                                                                          const QString& what)
{
    // Only the front expectation is checked, so requests must come in the order they were
    // expected, and its text need only occur within the shown text.
    if (m_expected.empty() || m_expected.front().kind != kind || !shown.contains(m_expected.front().text)) {
        ADD_FAILURE() << "unexpected " << KindName(int(kind)) << ": " << what.toStdString()
                      << (m_expected.empty() ? std::string(", none was expected")
                                             : std::string(", expected ") + KindName(int(m_expected.front().kind)) +
                                                   " \"" + m_expected.front().text.toStdString() + "\"");
        return std::nullopt;
    }
    Expectation e = m_expected.front();
    m_expected.pop_front();
    return e;
}

int ScriptedInteraction::Message(const MessageRequest& request)
{
    // Kept before matching, so even an unexpected message appears in the list.
    m_shown.push_back(request);
    const std::optional<Expectation> e = Take(Kind::Message, request.text,
                                              "\"" + request.text + "\" (caption \"" + request.caption + "\")");
    // A message that matches nothing answers IdCancel.
    return e ? e->answer : IdCancel;
}

std::optional<QString> ScriptedInteraction::AskText(const QString& caption, const QString& prompt, const QString&)
{
    const std::optional<Expectation> e = Take(Kind::Input, prompt, "\"" + prompt + "\" (caption \"" + caption + "\")");
    if (!e || e->cancelled)
        return std::nullopt;
    // A non-cancelled input expectation holds exactly one answer, put there by AsList.
    return e->answers.front();
}

std::optional<FileChoice> ScriptedInteraction::ChooseFiles(const FileDialog& request)
{
    m_fileDialogs.push_back(request);
    // Every dialog kind other than Save is matched against Open expectations.
    const Kind kind = request.kind == FileDialog::Kind::Save ? Kind::Save : Kind::Open;
    const std::optional<Expectation> e = Take(kind, QString(), "\"" + request.title + "\"");
    if (!e || e->cancelled)
        return std::nullopt;
    // A typeIndex above 0 overrides the dialog's own. For example, ExpectSave("a.csv", 2) returns
    // type 2 whatever request.fileTypeIndex is.
    return FileChoice{e->answers, e->typeIndex > 0 ? e->typeIndex : request.fileTypeIndex};
}

std::optional<QString> ScriptedInteraction::ChooseFolder(const FolderDialog& request)
{
    m_folderDialogs.push_back(request);
    const std::optional<Expectation> e = Take(Kind::Folder, QString(), "\"" + request.title + "\"");
    if (!e || e->cancelled)
        return std::nullopt;
    // Like AskText, a non-cancelled folder expectation holds one answer.
    return e->answers.front();
}
