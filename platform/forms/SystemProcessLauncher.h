#pragma once

#include "platform/ProcessLauncher.h"

// Programs through QProcess (Windows programs through the runner), documents
// and web pages through the desktop's opener.
class SystemProcessLauncher final : public ProcessLauncher {
public:
    explicit SystemProcessLauncher(QString exeRunner = DefaultExeRunner()) : m_exeRunner(std::move(exeRunner)) {}
    void SetExeRunner(const QString& runner) { m_exeRunner = runner; }

    bool Start(const QString& program, const QStringList& arguments) override;
    std::optional<int> Run(const QString& program, const QStringList& arguments,
                           const std::function<void()>& whileWaiting = {}) override;
    bool OpenDocument(const QString& pathOrUrl) override;

private:
    QString m_exeRunner;
};
