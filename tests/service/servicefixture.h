#pragma once

#include "filecontents.h"
#include "lineclient.h"
#include "platform/localsocket.h"
#include "platform/singleinstance.h"
#include "rawsockets.h"
#include "store/trbdatabase.h"
#include "store/trbfolder.h"
#include "testenvironment.h"
#include "timers/timerfiles.h"
#include "timers/timertable.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <map>

#include <memory>
#include <vector>

// A scratch program folder, settings and runtime folder, and the real trb
// and trb-service processes started on them. Whatever still runs at the end
// is ended.
struct ServiceFixture
{
    explicit ServiceFixture(const QString &initialPort = QStringLiteral("sim"))
    {
        TrbFolder::seed(env.programFolder(), initialPort);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }
    ~ServiceFixture()
    {
        for (const auto &process : processes) {
            process->kill();
            process->waitForFinished(10000);
        }
    }
    QProcess &start(const QString &program, const QStringList &arguments = {})
    {
        processes.push_back(std::make_unique<QProcess>());
        QProcess &process = *processes.back();
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        process.waitForStarted();
        return process;
    }
    QProcess &service(const QStringList &arguments = {})
    {
        return start(QStringLiteral(TRB_BINARY), QStringList{QStringLiteral("--service")} + arguments);
    }
    // Everything the process wrote to standard output so far.
    QByteArray &out(QProcess &process)
    {
        QByteArray &seen = output[&process];
        seen += process.readAllStandardOutput();
        return seen;
    }
    QString file(const QString &name) const { return QDir(env.programFolder()).filePath(name); }
    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile out(file(name));
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
    }
    // A client on the command channel of the TRB that runs for the user; not connected when none listens.
    std::unique_ptr<LineClient> channel() const
    {
        return std::make_unique<LineClient>(rawConnect(localSocketPath(SingleInstance::defaultServerName())));
    }
    // Timer 1 plays the macro at the time, the master switch on as the
    // window's Timers toggle keeps it.
    void setTimer(const QString &macroName, const QString &startTime, const SunRule &sun = {}) const
    {
        TimerTable table(env.programFolder());
        table.setMacroName(0, macroName);
        table.setStartTime(0, startTime);
        table.setSunRule(0, sun);
        table.setEnabled(0, true);
        QVERIFY(TimerFiles::save(table));
        TrbDatabase database(file(QStringLiteral("trb.tbz")));
        SettingsRow row = database.loadSettingsRow().value();
        row.check1 = SettingsRow::flagText(true);
        QVERIFY(database.writeSettingsRow(row));
    }

    TestEnvironment env;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    std::vector<std::unique_ptr<QProcess>> processes;
    std::map<QProcess *, QByteArray> output;
};
