#include "processrun.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kBuildDir = QStringLiteral(TORLUND_BUILD_DIR);



} // namespace

class TestPackage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void lintianFindsNothingWrong();

private:
    QTemporaryDir m_dir;
    QString m_package;
};

void TestPackage::initTestCase()
{
    // dpkg-shlibdeps works out the package's dependencies.
    for (const char *tool : {"dpkg-deb", "dpkg-shlibdeps", "lintian"}) {
        const QString name = QString::fromLatin1(tool);
        if (QStandardPaths::findExecutable(name).isEmpty())
            QSKIP(qPrintable(name + QStringLiteral(" is not installed (tools/install-deps installs it)")));
    }
    QVERIFY(m_dir.isValid());
    const Run cpack = run(QStringLiteral(CPACK_COMMAND_PATH),
                          {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                           kBuildDir + QStringLiteral("/CPackConfig.cmake"), QStringLiteral("-B"), m_dir.path()},
                          m_dir.path());
    QVERIFY2(cpack.finished && cpack.exitCode == 0, qPrintable(cpack.out + cpack.err));
    const QStringList packages = QDir(m_dir.path()).entryList({QStringLiteral("torlund_*.deb")}, QDir::Files);
    QCOMPARE(packages.size(), 1);
    m_package = m_dir.filePath(packages.first());
}

// Errors and warnings both: what Debian's archive would refuse or frown on,
// a file in the wrong place or with the wrong mode, a manual page groff
// complains about. Read with no one's lintian configuration.
void TestPackage::lintianFindsNothingWrong()
{
    const Run lintian = run(QStringLiteral("lintian"), {QStringLiteral("--no-cfg"), m_package}, m_dir.path());
    QVERIFY(lintian.finished);
    const QStringList complaints = lintian.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                       .filter(QRegularExpression(QStringLiteral("^[EW]: ")));
    QVERIFY2(complaints.isEmpty(), qPrintable(complaints.join(QLatin1Char('\n'))));
    QVERIFY2(lintian.exitCode == 0, qPrintable(lintian.out + lintian.err));
}

QTEST_GUILESS_MAIN(TestPackage)
#include "test_package.moc"
#include "processrun.h"
