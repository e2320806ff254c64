// trb --play as a script runs it: the built trb, a process of its own, on the
// simulated FireCracker, with macro files whose line ends or size are odd.
#include "macros/headlessoptions.h"
#include "macros/headlesssending.h"
#include "platform/inisettingsstore.h"
#include "testenvironment.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <sys/resource.h>

namespace {

struct Run
{
    int exitCode = -1;
    QStringList sent; // the data bits of each command the simulated device decoded
    QByteArray err;
};

Run play(const QString &path)
{
    QProcess process;
    process.start(QStringLiteral(TRB_BINARY), {QStringLiteral("--play"), path, QStringLiteral("--port"),
                                               QStringLiteral("sim")});
    Run run;
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.err = process.readAllStandardError();
    const QRegularExpression dataBits(QStringLiteral("([01]{16})$"));
    for (const QString &row : QString::fromLocal8Bit(process.readAllStandardOutput()).split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch match = dataBits.match(row.trimmed());
        if (match.hasMatch())
            run.sent << match.captured(1);
    }
    return run;
}

// The most memory any child process of this test has taken so far, in KiB.
long peakChildMemory()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_maxrss;
}

const QString kA1On = QStringLiteral("0110000000000000");
const QString kA1Off = QStringLiteral("0110000000100000");
const QString kB1On = QStringLiteral("0111000000000000");

} // namespace

class TestPlayProcess : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void oddFilesPlayWholeOrNotAtAll_data();
    void oddFilesPlayWholeOrNotAtAll();
    void hugeLineIsRefusedInLittleMemory();

private:
    QString macro(const QByteArray &bytes) const;

    std::unique_ptr<TestEnvironment> m_env;
};

void TestPlayProcess::init()
{
    m_env = std::make_unique<TestEnvironment>();
    QVERIFY(QDir().mkpath(m_env->programFolder()));
    IniSettingsStore settings;
    HeadlessSending::SettleKey.write(settings, QStringLiteral("0"));
}

void TestPlayProcess::cleanup()
{
    m_env.reset();
}

QString TestPlayProcess::macro(const QByteArray &bytes) const
{
    const QString path = m_env->filePath(QStringLiteral("odd.cro"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

void TestPlayProcess::oddFilesPlayWholeOrNotAtAll_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QStringList>("sent");
    QTest::addColumn<QString>("message");

    const QByteArray a = "\"011000000000000000.1\"";
    const QByteArray b = "\"011000000010000000.1\"";
    const QByteArray c = "\"011100000000000000.1\"";
    QTest::newRow("line ends of lone CRs: every command")
        << (a + '\r' + b + '\r' + c + '\r') << HeadlessExit::Ok << QStringList{kA1On, kA1Off, kB1On} << QString();
    QTest::newRow("more after a closing quote: nothing, and why")
        << (a + "\r\n" + b + ' ' + c + "\r\n") << HeadlessExit::MacroFile << QStringList{}
        << "odd.cro, line 2: more than blanks after the closing quote: \"011000000010000000.1\" \"011100000000000000.1\"";
}

void TestPlayProcess::oddFilesPlayWholeOrNotAtAll()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, exitCode);
    QFETCH(QStringList, sent);
    QFETCH(QString, message);

    const Run run = play(macro(bytes));
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.sent, sent);
    if (message.isEmpty())
        QCOMPARE(run.err, QByteArray());
    else
        QVERIFY2(QString::fromUtf8(run.err).contains(message), run.err.constData());
}

void TestPlayProcess::hugeLineIsRefusedInLittleMemory()
{
    // What trb takes for a file of one command, the yardstick.
    QCOMPARE(play(macro("\"011000000000000000.1\"\r\n")).exitCode, HeadlessExit::Ok);
    const long yardstick = peakChildMemory();

    // One line of 32 MB: read whole, it would take several times that. It is
    // written a piece at a time, since a child counts this process's memory
    // until it runs trb.
    const QString huge = macro(QByteArray());
    QFile file(huge);
    QVERIFY(file.open(QIODevice::WriteOnly));
    const QByteArray piece(1024 * 1024, '0');
    for (int i = 0; i < 32; ++i)
        QCOMPARE(file.write(piece), piece.size());
    file.write("x\r\n");
    file.close();
    const Run run = play(huge);
    QCOMPARE(run.exitCode, HeadlessExit::MacroFile);
    QCOMPARE(run.sent, QStringList());
    QVERIFY2(run.err.size() < 1024, run.err.left(1024).constData());
    QVERIFY2(run.err.contains("line 1: the line is longer than any macro command"), run.err.constData());
    const long grown = peakChildMemory() - yardstick;
    QVERIFY2(grown < 8 * 1024, qPrintable(QStringLiteral("trb took %1 KiB more than for one command").arg(grown)));
}

QTEST_GUILESS_MAIN(TestPlayProcess)
#include "test_playprocess.moc"
