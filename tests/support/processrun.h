/*
 * Runs a program to its end with the given environment and working folder, standard input at the
 * null device, and waits at most 240 seconds before killing it. The result holds whether it
 * finished in time, its exit code and both outputs as local 8-bit text.
 */
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// A program run to its end, as a user or a packaging tool runs it, with its
// two outputs.
struct Run
{
    bool finished = false;
    int exitCode = -1;
    QString out;
    QString err;
};

inline Run run(const QString &program, const QStringList &arguments, const QString &workingFolder,
               const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(workingFolder);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    Run result;
    result.finished = process.waitForFinished(240000);
    if (!result.finished)
        process.kill();
    process.waitForFinished();
    // A crash or the kill leaves exitCode at -1 rather than whatever QProcess reports for an
    // abnormal end.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    result.err = QString::fromLocal8Bit(process.readAllStandardError());
    return result;
}
