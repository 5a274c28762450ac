/*
 * Builds the command that starts a program and the URL a document opens at. ResolveCommand passes
 * an .exe through the runner that ReadExeRunner takes from the settings, or from a PATH search
 * when unset; DocumentUrl makes paths file URLs, other text addresses, and keeps a few schemes.
 */
#include "platform/ProcessLauncher.h"

#include "platform/SettingsStore.h"

#include <QFileInfo>
#include <QStandardPaths>

bool IsWindowsProgram(const QString& program)
{
    return program.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive);
}

std::optional<ProgramCommand> ResolveCommand(const QString& program, const QStringList& arguments,
                                             const QString& exeRunner)
{
    if (!IsWindowsProgram(program))
        return ProgramCommand{program, arguments};
    if (exeRunner.isEmpty())
        return std::nullopt;
    // For example "a.exe" with ["x"] and runner "r" gives r with ["a.exe", "x"].
    return ProgramCommand{exeRunner, QStringList{program} + arguments};
}

QString DefaultExeRunner()
{
    return QStandardPaths::findExecutable(QStringLiteral("wine")).isEmpty() ? QString() : QStringLiteral("wine");
}

QString ReadExeRunner(SettingsStore& store)
{
    QString runner = DefaultExeRunner();
    // An absent or non-text setting leaves runner as it was, so the default survives.
    store.ReadString(QStringLiteral("Platform"), QStringLiteral("ExeRunner"), runner);
    return runner;
}

std::optional<QUrl> DocumentUrl(const QString& pathOrUrl)
{
    const QString text = pathOrUrl.trimmed();
    if (text.isEmpty())
        return std::nullopt;
    QUrl url;
    // An existing relative path counts as a file too, so a name in the working folder opens as
    // that file rather than being read as a host name.
    if (QFileInfo(text).isAbsolute() || QFileInfo::exists(text))
        url = QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
    else
        url = QUrl::fromUserInput(text);
    static const QStringList opened = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"),
                                       QStringLiteral("mailto")};
    if (!url.isValid() || !opened.contains(url.scheme().toLower()))
        return std::nullopt;
    return url;
}
