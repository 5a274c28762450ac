#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// What a program of the machine (a geodesy tool, gpsbabel, xmllint) answered.
struct ToolRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray errors;
};

// Runs the program on the input with its standard streams in files: through
// pipes, the last part of a quick program's answer was seen lost on a loaded
// machine.
inline ToolRun RunTool(const QString& program, const QStringList& arguments, const QByteArray& input = {})
{
    ToolRun run;
    QTemporaryDir folder;
    const QString in = folder.filePath(QStringLiteral("in")), out = folder.filePath(QStringLiteral("out")),
                  errors = folder.filePath(QStringLiteral("errors"));
    {
        QFile file(in);
        if (!file.open(QIODevice::WriteOnly) || file.write(input) != input.size()) {
            ADD_FAILURE() << "no input file for " << program.toStdString();
            return run;
        }
    }
    QProcess process;
    process.setStandardInputFile(in);
    process.setStandardOutputFile(out);
    process.setStandardErrorFile(errors);
    process.start(program, arguments);
    if (!process.waitForStarted(30000)) {
        ADD_FAILURE() << program.toStdString() << " did not start: " << process.errorString().toStdString();
        return run;
    }
    EXPECT_TRUE(process.waitForFinished(30000)) << program.toStdString();
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    for (auto [path, bytes] : {std::pair{out, &run.out}, std::pair{errors, &run.errors}}) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            *bytes = file.readAll();
    }
    return run;
}
