/*
 * Installs the build once into a fresh temporary prefix, then checks that installed tree from
 * outside, the way a user would meet it. initTestCase runs the CMake install step into m_prefix
 * inside m_dir, and every later test reads that same prefix through prefixPath. That step must
 * succeed first, or every later test would look at an empty folder. Tests that start a program
 * give it its own home under m_dir through userEnvironment, so program folders and settings do not
 * mix between rows. Checks that need an outside tool, such as desktop-file-validate, man or
 * readelf, skip when the tool is not on the PATH.
 */
#include "desktopsandbox.h"
#include "processrun.h"
#include "platform/desktopfiles.h"
#include "platform/fileassociation.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Both folders come from compile definitions. noFileNamesTheBuildTree searches every installed
// file for this build folder.
const QString kBuildDir = QStringLiteral(TORLUND_BUILD_DIR);
const QString kSourceDir = QStringLiteral(TORLUND_SOURCE_DIR);
// These entry file names are shared by the install list, the validation rows, the Exec checks and
// the xdg-mime default query.
const QString kTrbEntry = QStringLiteral("org.torlund.TRB.desktop");
const QString kQuillmarkEntry = QStringLiteral("org.torlund.Quillmark.desktop");
// A1 on, as the simulated FireCracker reports it.
const QString kA1On = QStringLiteral("0110000000000000");

// The environment of a user with no display and with home, settings, data
// and program folder in `home`: nothing of the developer's machine.
QProcessEnvironment userEnvironment(const QString &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Removing the display variables makes a windowed program fail instead of reaching the
    // developer's session. Removing the plugin and library paths makes the installed binaries find
    // Qt without the build's help. A test that needs a window puts QT_QPA_PLATFORM back as
    // offscreen.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_PLUGIN_PATH", "LD_LIBRARY_PATH"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("HOME"), home);
    // TRB_HOME is the program folder. programsStartAndSeedTheProgramFolder reads it back from the
    // environment to learn where the shipped files must appear.
    environment.insert(QStringLiteral("TRB_HOME"), home + QStringLiteral("/Torlund"));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/data"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/cache"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), home + QStringLiteral("/runtime"));
    // Per the XDG base directory rules, the runtime folder must exist and be owner-only. Qt warns
    // about a runtime folder with looser permissions, and that warning would show up on stderr.
    QDir().mkpath(home + QStringLiteral("/runtime"));
    QFile::setPermissions(home + QStringLiteral("/runtime"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return environment;
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file gives an empty array instead of failing, so a contains check on
    // it finds nothing.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every file under `folder`, as paths relative to it.
QStringList filesUnder(const QString &folder)
{
    QStringList files;
    // Hidden and system files are included, so nothing installed escapes the comparison. Folders
    // themselves are not listed, so an empty installed folder leaves no trace.
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << QDir(folder).relativeFilePath(it.next());
    // The list is sorted so that comparing it against a sorted expectation does not depend on the
    // order of directory iteration.
    files.sort();
    return files;
}

QString entryValue(const QString &entryPath, const QString &key)
{
    // The whole entry text goes to DesktopFiles::entryValue; a missing file reaches it as an empty
    // string.
    return DesktopFiles::entryValue(QString::fromUtf8(readAll(entryPath)), key);
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void installsOnlyWhatBelongsThere();
    void helpAndVersionNeedNoDisplay_data();
    void helpAndVersionNeedNoDisplay();
    void sendsWithWhatItCarries();
    void programsStartAndSeedTheProgramFolder_data();
    void programsStartAndSeedTheProgramFolder();
    void desktopEntriesValidate_data();
    void desktopEntriesValidate();
    void desktopEntriesStartTheInstalledPrograms_data();
    void desktopEntriesStartTheInstalledPrograms();
    void macroFilesOpenWithTrb();
    void iconsArePicturesOfTheirSize();
    void manualPagesFormatWithoutWarnings_data();
    void manualPagesFormatWithoutWarnings();
    void noFileNamesTheBuildTree();
    void programsSearchOnlyTheSystemLibraries_data();
    void programsSearchOnlyTheSystemLibraries();

private:
    // Paths are built with a plain slash, so relative may itself hold subfolders, as in
    // "share/applications/…".
    QString prefixPath(const QString &relative) const { return m_prefix + QLatin1Char('/') + relative; }

    // m_dir holds the prefix and every per-test home folder. QTemporaryDir removes it with the
    // test object.
    QTemporaryDir m_dir;
    QString m_prefix;
};

void TestInstall::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_prefix = m_dir.filePath(QStringLiteral("prefix"));
    // Overriding the prefix at install time lets the layout be checked without touching the
    // configured install location.
    const Run install = run(QStringLiteral(CMAKE_COMMAND_PATH),
                            {QStringLiteral("--install"), kBuildDir, QStringLiteral("--prefix"), m_prefix},
                            m_dir.path());
    // The combined install output is printed only when the install step fails.
    QVERIFY2(install.finished && install.exitCode == 0, qPrintable(install.out + install.err));
}

// The programs and the files that go with them: no test, benchmark, static library,
// header or build helper.
void TestInstall::installsOnlyWhatBelongsThere()
{
    // Paths are relative to the prefix. Icons are left out here and filtered from the installed
    // list by the pattern below, so any set of icon sizes passes this comparison.
    QStringList expected{
        QStringLiteral("bin/trb"),
        QStringLiteral("bin/trb-service"),
        QStringLiteral("bin/quillmark"),
        QStringLiteral("lib/torlund/libtorlund_sound_effects.so"),
        QStringLiteral("lib/systemd/user/torlund.service"),
        QStringLiteral("share/applications/") + kTrbEntry,
        QStringLiteral("share/applications/") + kQuillmarkEntry,
        QStringLiteral("share/mime/packages/torlund.xml"),
        QStringLiteral("share/doc/torlund/agree.txt"),
        QStringLiteral("share/doc/torlund/copyright"),
        QStringLiteral("share/doc/torlund/changelog.Debian.gz"),
        QStringLiteral("share/lintian/overrides/torlund"),
        QStringLiteral("share/man/man1/trb.1.gz"),
        QStringLiteral("share/man/man1/trb-service.1.gz"),
        QStringLiteral("share/man/man1/quillmark.1.gz"),
    };
    // Every HTML page in the source data/help folder must be installed under doc. Adding a page
    // there adds it to the expectation without editing this list.
    for (const QString &page : QDir(kSourceDir + QStringLiteral("/data/help")).entryList({QStringLiteral("*.html")}))
        expected << QStringLiteral("share/doc/torlund/") + page;
    // The backreference \1 forces square sizes. For example,
    // share/icons/hicolor/48x48/apps/org.torlund.TRB.png matches, while a 48x32 folder does not
    // and so would appear as an unexpected file.
    const QRegularExpression icon(
        QStringLiteral(R"(^share/icons/hicolor/(\d+)x\1/apps/org\.torlund\.(TRB|Quillmark)\.png$)"));

    QStringList installed;
    for (const QString &file : filesUnder(m_prefix)) {
        if (!icon.match(file).hasMatch())
            installed << file;
    }
    // QCOMPARE on lists checks order, so expected is sorted the same way filesUnder sorts
    // installed.
    expected.sort();
    QCOMPARE(installed, expected);
    // Side by side: TRB starts the editor and trb-service from its own folder.
    for (const QString &program :
         {QStringLiteral("bin/trb"), QStringLiteral("bin/trb-service"), QStringLiteral("bin/quillmark")})
        QVERIFY2(QFileInfo(prefixPath(program)).isExecutable(), qPrintable(program));
    // The user service starts the trb-service of this installation.
    QFile unit(prefixPath(QStringLiteral("lib/systemd/user/torlund.service")));
    QVERIFY(unit.open(QIODevice::ReadOnly));
    // The newline on each side makes the whole line match. An ExecStart naming a different
    // trb-service path, or adding arguments after it, fails.
    QVERIFY(unit.readAll().contains("\nExecStart=" + QFile::encodeName(prefixPath(QStringLiteral("bin/trb-service"))) + '\n'));
}

void TestInstall::helpAndVersionNeedNoDisplay_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("expected"); // a pattern the output matches

    // The pattern is anchored and the version escaped, so the output must be exactly "trb ", the
    // version and one newline; a dot in the version matches only a dot.
    QTest::newRow("version") << "--version" << QStringLiteral("^trb %1\n$").arg(QRegularExpression::escape(TORLUND_VERSION));
    // [\s\S]* spans newlines, so the help text must mention --send somewhere before --play.
    QTest::newRow("help") << "--help" << QStringLiteral("--send[\\s\\S]*--play");
}

void TestInstall::helpAndVersionNeedNoDisplay()
{
    QFETCH(QString, option);
    QFETCH(QString, expected);

    // option.mid(2) drops the two dashes, giving home-version and home-help: one fresh home per
    // row.
    const QString home = m_dir.filePath(QStringLiteral("home-") + option.mid(2));
    const Run result = run(prefixPath(QStringLiteral("bin/trb")), {option}, m_dir.path(), userEnvironment(home));
    // A zero exit code under an environment with every display removed shows these options finish
    // without needing a window.
    QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.err));
    QVERIFY2(QRegularExpression(expected).match(result.out).hasMatch(), qPrintable(result.out));
}

// From a folder that is not the build tree, with no program folder yet.
void TestInstall::sendsWithWhatItCarries()
{
    const QString home = m_dir.filePath(QStringLiteral("home-send"));
    // Splitting on single spaces gives the arguments --send, A, 1, on, --port, sim. The home
    // folder is new, so no program folder exists before this run.
    const Run result = run(prefixPath(QStringLiteral("bin/trb")),
                           QString::fromLatin1("--send A 1 on --port sim").split(QLatin1Char(' ')),
                           m_dir.path(), userEnvironment(home));
    QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.err));
    // Trimming removes the trailing newline. Only the end must be the reported bit string, so
    // earlier output lines are allowed.
    QVERIFY2(result.out.trimmed().endsWith(kA1On), qPrintable(result.out));
}

void TestInstall::programsStartAndSeedTheProgramFolder_data()
{
    QTest::addColumn<QString>("program");

    QTest::newRow("trb") << "trb";
    QTest::newRow("quillmark") << "quillmark";
}

// The shipped files come from the programs themselves: a fresh program folder
// fills with them, and the program keeps running with its window.
void TestInstall::programsStartAndSeedTheProgramFolder()
{
    QFETCH(QString, program);

    const QString home = m_dir.filePath(QStringLiteral("home-") + program);
    QProcessEnvironment environment = userEnvironment(home);
    // Offscreen lets the windowed program start even though userEnvironment removed every display.
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("TRB_INITIAL_PORT"), QStringLiteral("sim"));
    const QString folder = environment.value(QStringLiteral("TRB_HOME"));
    const QStringList shipped{QStringLiteral("trb.tbz"), QStringLiteral("agree.txt"), QStringLiteral("trbHelp.html"),
                              QStringLiteral("editorhelp.html"), QStringLiteral("click.wav")};

    QProcess process;
    process.setProcessEnvironment(environment);
    process.setWorkingDirectory(m_dir.path());
    // Standard input comes from the null device, so the program cannot wait on the test runner's
    // own input.
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(prefixPath(QStringLiteral("bin/") + program), QStringList());
    QVERIFY(process.waitForStarted());
    QElapsedTimer clock;
    clock.start();
    const auto allThere = [&] {
        for (const QString &name : shipped) {
            if (!QFileInfo::exists(folder + QLatin1Char('/') + name))
                return false;
        }
        return true;
    };
    // The loop polls every 100 ms until every shipped file exists, the program exits, or 60
    // seconds pass. waitForFinished returns early when the process dies, which ends the wait at
    // once.
    while (!allThere() && process.state() == QProcess::Running && clock.elapsed() < 60000)
        process.waitForFinished(100);
    // A moment more, for a failure after seeding to show.
    process.waitForFinished(500);
    // The state is read before the kill, because afterwards the process is never running. A
    // program that had already exited counts as a failure, and its stderr is printed.
    const bool running = process.state() == QProcess::Running;
    // Killing and waiting keeps the program from outliving the test and from holding files in
    // m_dir.
    process.kill();
    process.waitForFinished();
    QVERIFY2(running, qPrintable(QString::fromLocal8Bit(process.readAllStandardError())));
    // entryList, with the shipped names as filters, counts only those names present as files.
    // After a 60-second timeout with, say, four of the five present, this fails even though the
    // program kept running.
    QCOMPARE(QDir(folder).entryList(shipped, QDir::Files).size(), shipped.size());
}

void TestInstall::desktopEntriesValidate_data()
{
    QTest::addColumn<QString>("entry");

    QTest::newRow("TRB") << kTrbEntry;
    QTest::newRow("Quillmark") << kQuillmarkEntry;
}

void TestInstall::desktopEntriesValidate()
{
    QFETCH(QString, entry);

    if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty())
        QSKIP("desktop-file-validate is not installed (package desktop-file-utils; tools/install-deps installs it)");
    const Run result = run(QStringLiteral("desktop-file-validate"), {prefixPath(QStringLiteral("share/applications/") + entry)},
                           m_dir.path());
    // The exit code alone would let warnings through, so the empty-output comparison after it is
    // what catches warnings and hints.
    QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.out + result.err));
    // Warnings and hints too.
    QCOMPARE(result.out + result.err, QString());
}

void TestInstall::desktopEntriesStartTheInstalledPrograms_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("exec");
    QTest::addColumn<QString>("icon");
    QTest::addColumn<QString>("mimeTypes");

    // %f stands for one file path. The MIME type gets a trailing semicolon because desktop entry
    // lists end with one.
    QTest::newRow("TRB plays the macro file it gets")
        << kTrbEntry << QStringList{QStringLiteral("trb"), QStringLiteral("%f")} << "org.torlund.TRB"
        << FileAssociation::MimeType + QLatin1Char(';');
    // An empty expected MimeType means Quillmark's entry must not claim the macro type.
    QTest::newRow("Quillmark takes no file") << kQuillmarkEntry << QStringList{QStringLiteral("quillmark")}
                                             << "org.torlund.Quillmark" << QString();
}

// By name from the PATH, with icons of their own: the per-user association's
// entry and icon are another program's business and must not be shadowed.
void TestInstall::desktopEntriesStartTheInstalledPrograms()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, exec);
    QFETCH(QString, icon);
    QFETCH(QString, mimeTypes);

    const QString path = prefixPath(QStringLiteral("share/applications/") + entry);
    // Comparing against bare names rejects an Exec line that carries an absolute prefix path. The
    // next line also requires the first argument to be a program installed in bin.
    QCOMPARE(DesktopFiles::execArguments(entryValue(path, QStringLiteral("Exec"))), exec);
    QVERIFY(QFileInfo(prefixPath(QStringLiteral("bin/") + exec.first())).isExecutable());
    QCOMPARE(entryValue(path, QStringLiteral("Icon")), icon);
    QCOMPARE(entryValue(path, QStringLiteral("MimeType")), mimeTypes);
    QVERIFY(entry != FileAssociation::DesktopId);
    QVERIFY(icon != FileAssociation::IconName);
    // The theme's required size.
    QVERIFY(QFileInfo::exists(prefixPath(QStringLiteral("share/icons/hicolor/48x48/apps/") + icon + QStringLiteral(".png"))));
}

// On a desktop whose system data is the installed share folder, as dpkg's
// triggers leave it: *.cro files are our type and TRB's entry opens them.
void TestInstall::macroFilesOpenWithTrb()
{
    if (!DesktopSandbox::hasMimeTools()
        || QStandardPaths::findExecutable(QStringLiteral("update-desktop-database")).isEmpty())
        QSKIP("the MIME tools are not installed (packages xdg-utils, shared-mime-info, desktop-file-utils)");
    DesktopSandbox sandbox;
    const QString share = sandbox.filePath(QStringLiteral("share"));
    // The whole installed share tree is copied, keeping its subfolders, so the update tools write
    // their caches into the copy and not into the prefix that later tests read.
    for (const QString &file : filesUnder(prefixPath(QStringLiteral("share")))) {
        QVERIFY(QDir().mkpath(QFileInfo(share + QLatin1Char('/') + file).path()));
        QVERIFY(QFile::copy(prefixPath(QStringLiteral("share/")) + file, share + QLatin1Char('/') + file));
    }
    // The sandbox's XDG_DATA_DIRS points at the copy alone, so the type and default lookups see
    // only what this installation ships.
    sandbox.setVariable("XDG_DATA_DIRS", share);

    // The update tools take their target folder as an argument, so they run with the plain system
    // environment.
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const Run mime = run(QStringLiteral("update-mime-database"), {share + QStringLiteral("/mime")}, m_dir.path(), environment);
    QVERIFY2(mime.finished && mime.exitCode == 0, qPrintable(mime.err));
    const Run desktop =
        run(QStringLiteral("update-desktop-database"), {share + QStringLiteral("/applications")}, m_dir.path(), environment);
    QVERIFY2(desktop.finished && desktop.exitCode == 0, qPrintable(desktop.err));

    // Each globs2 line reads weight:type:pattern. Searching for a colon followed by type:pattern
    // matches the line whatever weight it carries.
    const QList<QByteArray> globs = readAll(share + QStringLiteral("/mime/globs2")).split('\n');
    const QByteArray glob = (FileAssociation::MimeType + QLatin1Char(':') + FileAssociation::Glob).toUtf8();
    QVERIFY2(std::any_of(globs.begin(), globs.end(), [&](const QByteArray &line) { return line.contains(':' + glob); }),
             qPrintable(FileAssociation::Glob));
    // The default for the macro type must be TRB's entry, which shows update-desktop-database
    // recorded the entry's MimeType line.
    QCOMPARE(sandbox.xdgMime({QStringLiteral("query"), QStringLiteral("default"), FileAssociation::MimeType}), kTrbEntry);
}

void TestInstall::iconsArePicturesOfTheirSize()
{
    const QString themeFolder = prefixPath(QStringLiteral("share/icons/hicolor"));
    // The same square-size backreference is used here; group 1 carries the size, so 48x48/apps/…
    // gives 48.
    const QRegularExpression sizeFolder(QStringLiteral(R"(^(\d+)x\1/apps/)"));
    const QStringList icons = filesUnder(themeFolder);
    // An empty theme folder would pass the loop without checking anything, so at least one icon is
    // required.
    QVERIFY(!icons.isEmpty());
    for (const QString &file : icons) {
        const QRegularExpressionMatch match = sizeFolder.match(file);
        QVERIFY2(match.hasMatch(), qPrintable(file));
        const int size = match.captured(1).toInt();
        // An image that fails to load has a null size and fails the size comparison before any
        // pixel is read.
        const QImage image(themeFolder + QLatin1Char('/') + file);
        QCOMPARE(image.size(), QSize(size, size));
        // Transparent corners around a painted middle.
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
        // For a 48-pixel icon, the corner (0,0) must be fully transparent and the middle (24,24)
        // fully opaque.
        QCOMPARE(image.pixelColor(size / 2, size / 2).alpha(), 255);
    }
}

void TestInstall::manualPagesFormatWithoutWarnings_data()
{
    QTest::addColumn<QString>("page");

    QTest::newRow("trb") << "share/man/man1/trb.1.gz";
    QTest::newRow("quillmark") << "share/man/man1/quillmark.1.gz";
}

// As installed, compressed: every groff warning, a misspelt macro or string
// among them, which man alone would pass over in silence.
void TestInstall::manualPagesFormatWithoutWarnings()
{
    QFETCH(QString, page);

    if (QStandardPaths::findExecutable(QStringLiteral("man")).isEmpty())
        QSKIP("man is not installed (package man-db)");
    // -l formats the given file instead of looking the page up by name. --warnings hands the
    // warning classes to groff, so any warning arrives on stderr.
    const Run result = run(QStringLiteral("man"),
                           {QStringLiteral("--warnings=all,mac"), QStringLiteral("-E"), QStringLiteral("UTF-8"),
                            QStringLiteral("-Tutf8"), QStringLiteral("-Z"), QStringLiteral("-l"), prefixPath(page)},
                           m_dir.path());
    QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.err));
    // Warnings do not change man's exit code, so an empty stderr is what catches them.
    QCOMPARE(result.err, QString());
    // Non-empty output shows the compressed page was actually read and formatted.
    QVERIFY(!result.out.isEmpty());
}

// An installation must work once the build tree is gone.
void TestInstall::noFileNamesTheBuildTree()
{
    // The compiler sees the build folder with its links resolved.
    const QList<QByteArray> buildDirs{kBuildDir.toUtf8(), QDir(kBuildDir).canonicalPath().toUtf8()};
    // Every installed file is read whole, binaries included, and its bytes are searched for both
    // spellings of the build path.
    for (const QString &file : filesUnder(m_prefix)) {
        const QByteArray contents = readAll(prefixPath(file));
        for (const QByteArray &buildDir : buildDirs)
            QVERIFY2(!contents.contains(buildDir), qPrintable(file));
    }
}

void TestInstall::programsSearchOnlyTheSystemLibraries_data()
{
    QTest::addColumn<QString>("program");

    QTest::newRow("trb") << "bin/trb";
    QTest::newRow("quillmark") << "bin/quillmark";
}

// No RPATH or RUNPATH: the programs link Qt from the system and nothing of
// ours, and a search path beside them would load whatever a user put there.
void TestInstall::programsSearchOnlyTheSystemLibraries()
{
    QFETCH(QString, program);

    if (QStandardPaths::findExecutable(QStringLiteral("readelf")).isEmpty())
        QSKIP("readelf is not installed (package binutils)");
    const Run result = run(QStringLiteral("readelf"), {QStringLiteral("--dynamic"), prefixPath(program)},
                           m_dir.path());
    QVERIFY2(result.finished && result.exitCode == 0, qPrintable(result.err));
    // readelf prints each tag in parentheses, as (RPATH) or (RUNPATH). Filtering on "PATH)" keeps
    // both kinds of line and leaves the (NEEDED) lines out.
    const QStringList searchPaths = result.out.split(QLatin1Char('\n')).filter(QStringLiteral("PATH)"));
    QVERIFY2(searchPaths.isEmpty(), qPrintable(searchPaths.join(QLatin1Char('\n'))));
}

// A core application is enough: the programs run as separate processes, and images are only loaded
// and read.
QTEST_GUILESS_MAIN(TestInstall)
#include "test_install.moc"
