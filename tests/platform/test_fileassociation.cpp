/*
 * Runs FileAssociation inside a DesktopSandbox with an in-memory settings store. Switching on
 * writes a MIME package, an icon, a desktop entry, a default handler and the Macro settings.
 * Removing undoes all of these but leaves the user's own mimeapps.list lines. restoreIfWanted
 * repairs a damaged association only when the stored wish is exactly "Yes". Results are read back
 * through xdg-mime queries and the files under the sandbox's data and config homes. One test opens
 * a macro file with gio to show that the handler receives its path intact, and one runs with no
 * tools on PATH.
 */
#include "desktopsandbox.h"
#include "memorysettingsstore.h"
#include "platform/desktopfiles.h"
#include "platform/fileassociation.h"
#include "store/databaselocator.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <map>

namespace {

// The MIME type and the desktop file id looked for in xdg-mime answers and in mimeapps.list.
const QString kMacroType = QStringLiteral("application/x-torlund-macro");
const QString kOurEntry = QStringLiteral("torlund-trb.desktop");

// A file that cannot be opened reads as an empty array, so a missing file compares equal to empty
// contents.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Creates the parent folders first, because the sandbox starts without the applications and config
// subfolders.
void writeAll(const QString &path, const QByteArray &contents)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// Every file under a folder with its contents, to see that nothing changed.
std::map<QString, QByteArray> snapshot(const QString &folder)
{
    std::map<QString, QByteArray> files;
    // Hidden includes dot-files and Subdirectories walks the whole tree. Keying by full path means
    // that comparing two maps catches added, removed and changed files.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files[path] = readAll(path);
    }
    return files;
}

QString exec(const QString &entryPath)
{
    // Gives an empty string when the entry file is missing or has no Exec key.
    return DesktopFiles::entryValue(QString::fromUtf8(readAll(entryPath)), QStringLiteral("Exec"));
}

// Another program that handles macro files and becomes their default, as a
// file manager's "Open With" would make it.
void takeOverByAnotherProgram(DesktopSandbox &sandbox)
{
    // A second entry that claims the macro type, so that xdg-mime will accept it as the default.
    writeAll(sandbox.dataHome() + QStringLiteral("/applications/other.desktop"),
             "[Desktop Entry]\nType=Application\nName=Other\nExec=sh %f\nMimeType=application/x-torlund-macro;\n");
    sandbox.xdgMime({QStringLiteral("default"), QStringLiteral("other.desktop"), kMacroType});
    // Confirms the takeover happened, so a later restore has something to undo.
    QCOMPARE(sandbox.xdgMime({QStringLiteral("query"), QStringLiteral("default"), kMacroType}),
             QStringLiteral("other.desktop"));
}

} // namespace

class TestFileAssociation : public QObject
{
    Q_OBJECT

public:
    // The four kinds of breakage startupCheck applies after switching on. Q_ENUM lets the enum
    // serve as a QTest column and appear by name in failure output.
    enum Damage { OtherDefault, EntryDeleted, EntryRunsAnotherTrb, TypeDeleted };
    Q_ENUM(Damage)

private Q_SLOTS:
    void wishIsExactlyYes_data();
    void wishIsExactlyYes();
    void switchingOnInstallsEveryPiece();
    void macroFilesOpenWithThisTrb_data();
    void macroFilesOpenWithThisTrb();
    void switchingOffRemovesItAndKeepsTheUsersLines();
    void startupCheck_data();
    void startupCheck();
    void aMissingToolStopsNoOtherStep();

private:
    static void requireTools();
};

void TestFileAssociation::requireTools()
{
    if (!DesktopSandbox::hasMimeTools())
        QSKIP("xdg-mime or update-mime-database is not installed (packages xdg-utils, shared-mime-info; "
              "tools/install-deps installs them)");
}

// Only the exact text "Yes" counts as wanted. Other case, a leading blank, other words and an
// absent key all mean no. A null QString stands for the key not being written at all.
void TestFileAssociation::wishIsExactlyYes_data()
{
    QTest::addColumn<QString>("doSet");
    QTest::addColumn<bool>("wanted");
    QTest::newRow("Yes") << "Yes" << true;
    QTest::newRow("lower case") << "yes" << false;
    QTest::newRow("upper case") << "YES" << false;
    QTest::newRow("leading blank") << " Yes" << false;
    QTest::newRow("NO") << "NO" << false;
    QTest::newRow("True") << "True" << false;
    QTest::newRow("missing") << QString() << false;
}

void TestFileAssociation::wishIsExactlyYes()
{
    QFETCH(QString, doSet);
    QFETCH(bool, wanted);
    MemorySettingsStore settings;
    if (!doSet.isNull())
        SettingKeys::MacroDoSet.write(settings, doSet);
    // Only the stored wish decides isWanted, so any program path does here.
    QCOMPARE(FileAssociation(settings, QStringLiteral("/usr/bin/trb")).isWanted(), wanted);
}

// One switchOn must record the wish and completion in settings, install the package with its
// comment and *.cro glob, copy the icon bytes given to setIconPng, write an entry whose Exec is
// the executable plus " %f" and whose MimeType names the type, and make that entry the default
// both for xdg-mime and in mimeapps.list. isInPlace turns from false to true.
void TestFileAssociation::switchingOnInstallsEveryPiece()
{
    requireTools();
    DesktopSandbox sandbox;
    MemorySettingsStore settings;
    FileAssociation association(settings, sandbox.makeProgram(QStringLiteral("bin")));
    association.setIconPng("picture");
    QVERIFY(!association.isInPlace());

    QVERIFY(association.switchOn());

    QCOMPARE(SettingKeys::MacroDoSet.read(settings), QStringLiteral("Yes"));
    QCOMPARE(SettingKeys::MacroSet.read(settings), QStringLiteral("Done"));
    const QString package = sandbox.dataHome() + QStringLiteral("/mime/packages/torlund-cro.xml");
    QVERIFY(readAll(package).contains("<comment>RirAded Viewer File</comment>"));
    QVERIFY(readAll(package).contains("<glob pattern=\"*.cro\"/>"));
    QCOMPARE(readAll(sandbox.dataHome() + QStringLiteral("/icons/hicolor/256x256/apps/torlund-trb.png")),
             QByteArray("picture"));
    const QString entry = sandbox.dataHome() + QStringLiteral("/applications/torlund-trb.desktop");
    QCOMPARE(exec(entry), association.executable() + QStringLiteral(" %f"));
    QVERIFY(readAll(entry).contains("\nMimeType=application/x-torlund-macro;\n"));
    QCOMPARE(sandbox.xdgMime({QStringLiteral("query"), QStringLiteral("default"), kMacroType}), kOurEntry);
    QVERIFY(readAll(sandbox.configHome() + QStringLiteral("/mimeapps.list"))
                .contains("application/x-torlund-macro=torlund-trb.desktop"));
    QVERIFY(association.isInPlace());
}

// Folder names that trigger each quoting rule tested for execArgument, so the Exec line must
// survive a real launch.
void TestFileAssociation::macroFilesOpenWithThisTrb_data()
{
    QTest::addColumn<QString>("folder");
    QTest::newRow("plain folder") << "bin";
    QTest::newRow("blanks") << "My Programs";
    QTest::newRow("quotes, dollar and backtick") << "it's \"$HOME\" `x`";
    QTest::newRow("shell characters") << "a;b&c|d (1) #2 *?~<>";
    QTest::newRow("backslash") << "back \\ slash";
    QTest::newRow("non-Latin") << "Küche Lampen";
}

// What a double-click does: the desktop finds the file's type and starts the
// default handler's Exec with the file, so the program gets the path intact.
void TestFileAssociation::macroFilesOpenWithThisTrb()
{
    QFETCH(QString, folder);
    requireTools();
    if (QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
        QSKIP("gio is not installed (package libglib2.0-bin; tools/install-deps installs it)");
    DesktopSandbox sandbox;
    MemorySettingsStore settings;
    FileAssociation association(settings, sandbox.makeProgram(folder));
    QVERIFY(association.switchOn());
    QVERIFY(association.isInPlace());

    // The entry is validated only where the validator is installed. Its report is shown if
    // validation fails.
    if (!QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty()) {
        QProcess validate;
        validate.start(QStringLiteral("desktop-file-validate"), {FileAssociation::desktopEntryPath()});
        QVERIFY(validate.waitForFinished());
        QVERIFY2(validate.exitCode() == 0, validate.readAllStandardOutput().constData());
    }

    const QString macro = sandbox.filePath(QStringLiteral("Evening lights.cro"));
    // The .cro name lets the type come from the glob in the installed package.
    writeAll(macro, "\"01100000001010000001\"\r\n");
    // GNOME's way of typing files reads the user's MIME database; the generic
    // one asks file(1), which does not.
    QCOMPARE(sandbox.xdgMime({QStringLiteral("query"), QStringLiteral("filetype"), macro}, QStringLiteral("GNOME")),
             kMacroType);

    // gio open launches the default handler for the file's type.
    QProcess open;
    open.start(QStringLiteral("gio"), {QStringLiteral("open"), macro});
    QVERIFY(open.waitForFinished());
    QCOMPARE(open.exitCode(), 0);
    // Retried for up to 10000 ms because the handler may still be writing when gio exits. Expects
    // the full path, blanks and all, as a single argument line.
    QTRY_COMPARE_WITH_TIMEOUT(readAll(sandbox.argumentsFile()), (macro + QLatin1Char('\n')).toUtf8(), 10000);
}

// The user's mimeapps.list has lines in all three groups and must come back byte for byte. After
// remove, DoSet reads "NO", the Macro/Set key is gone, the package, entry and icon files are
// deleted, globs2 no longer lists *.cro, and xdg-mime reports no default.
void TestFileAssociation::switchingOffRemovesItAndKeepsTheUsersLines()
{
    requireTools();
    DesktopSandbox sandbox;
    const QString mimeApps = sandbox.configHome() + QStringLiteral("/mimeapps.list");
    const QByteArray usersLines = "# my choices\n[Default Applications]\ntext/plain=vim.desktop\n\n"
                                  "[Added Associations]\ntext/plain=vim.desktop;\n\n"
                                  "[Removed Associations]\nimage/png=display.desktop;\n";
    writeAll(mimeApps, usersLines);
    MemorySettingsStore settings;
    FileAssociation association(settings, sandbox.makeProgram(QStringLiteral("bin")));
    association.setIconPng("picture");
    QVERIFY(association.switchOn());
    QVERIFY(association.isInPlace());

    QVERIFY(association.remove());

    QCOMPARE(SettingKeys::MacroDoSet.read(settings), QStringLiteral("NO"));
    QVERIFY(!settings.contains(QStringLiteral("Macro"), QStringLiteral("Set")));
    QVERIFY(!QFile::exists(FileAssociation::packagePath()));
    QVERIFY(!QFile::exists(FileAssociation::desktopEntryPath()));
    QVERIFY(!QFile::exists(FileAssociation::iconPath()));
    QCOMPARE(readAll(mimeApps), usersLines);
    QVERIFY(!readAll(sandbox.dataHome() + QStringLiteral("/mime/globs2")).contains("*.cro"));
    QCOMPARE(sandbox.xdgMime({QStringLiteral("query"), QStringLiteral("default"), kMacroType}), QString());
    QVERIFY(!association.isInPlace());

    // Removing again, with nothing left to remove, is no error.
    QVERIFY(association.remove());
    QCOMPARE(readAll(mimeApps), usersLines);
}

// Repair happens only when the wish is exactly "Yes". For "NO", a missing key or "yes", the check
// must leave every file and setting as it found them.
void TestFileAssociation::startupCheck_data()
{
    QTest::addColumn<QString>("doSet");
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<bool>("restored");
    QTest::newRow("wanted, another program became the default") << "Yes" << OtherDefault << true;
    QTest::newRow("wanted, desktop entry deleted") << "Yes" << EntryDeleted << true;
    QTest::newRow("wanted, entry runs a moved trb") << "Yes" << EntryRunsAnotherTrb << true;
    QTest::newRow("wanted, MIME type deleted") << "Yes" << TypeDeleted << true;
    QTest::newRow("switched off, another program became the default") << "NO" << OtherDefault << false;
    QTest::newRow("switched off, desktop entry deleted") << "NO" << EntryDeleted << false;
    QTest::newRow("never chosen, another program became the default") << QString() << OtherDefault << false;
    QTest::newRow("lower-case yes, MIME type deleted") << "yes" << TypeDeleted << false;
}

void TestFileAssociation::startupCheck()
{
    QFETCH(QString, doSet);
    QFETCH(Damage, damage);
    QFETCH(bool, restored);
    requireTools();
    DesktopSandbox sandbox;
    MemorySettingsStore settings;
    const QString program = sandbox.makeProgram(QStringLiteral("bin"));
    FileAssociation association(settings, program);
    QVERIFY(association.switchOn());

    switch (damage) {
    case OtherDefault:
        takeOverByAnotherProgram(sandbox);
        break;
    case EntryDeleted:
        QVERIFY(QFile::remove(FileAssociation::desktopEntryPath()));
        break;
    case EntryRunsAnotherTrb:
        // A second association for a program in another folder writes to the same entry path, so
        // the entry's Exec no longer names this program.
        QVERIFY(FileAssociation(settings, sandbox.makeProgram(QStringLiteral("old place"))).write());
        break;
    case TypeDeleted:
        QVERIFY(QFile::remove(FileAssociation::packagePath()));
        // Rebuilds the MIME database so that deleting the package really removes the type.
        QVERIFY(QProcess::execute(QStringLiteral("update-mime-database"), {sandbox.dataHome() + QStringLiteral("/mime")}) == 0);
        break;
    }
    // switchOn stored "Yes". Deleting it first lets the null row test a truly missing key.
    settings.deleteKey(QStringLiteral("Macro"), QStringLiteral("DoSet"));
    if (!doSet.isNull())
        SettingKeys::MacroDoSet.write(settings, doSet);
    // A marker that shows whether restoreIfWanted rewrote the Set key.
    SettingKeys::MacroSet.write(settings, QStringLiteral("before"));
    // The damage must be visible to isInPlace, or the check would have nothing to repair.
    QVERIFY(!association.isInPlace());
    // Taken after the damage, so the not-restored rows can require that nothing at all changed.
    const auto data = snapshot(sandbox.dataHome());
    const auto config = snapshot(sandbox.configHome());

    QCOMPARE(association.restoreIfWanted(), restored);

    QCOMPARE(association.isInPlace(), restored);
    if (restored) {
        QCOMPARE(sandbox.xdgMime({QStringLiteral("query"), QStringLiteral("default"), kMacroType}), kOurEntry);
        QCOMPARE(exec(FileAssociation::desktopEntryPath()), program + QStringLiteral(" %f"));
        QCOMPARE(SettingKeys::MacroSet.read(settings), QStringLiteral("Done"));
    } else {
        QVERIFY(snapshot(sandbox.dataHome()) == data);
        QVERIFY(snapshot(sandbox.configHome()) == config);
        QCOMPARE(SettingKeys::MacroSet.read(settings), QStringLiteral("before"));
    }
    // The wish is the user's: the check never changes it.
    QCOMPARE(SettingKeys::MacroDoSet.read(settings), doSet.isNull() ? QString() : doSet);
}

// Each step is tried whatever the others did: without the tools the files
// are still written and removed, and the settings still change.
void TestFileAssociation::aMissingToolStopsNoOtherStep()
{
    DesktopSandbox sandbox;
    MemorySettingsStore settings;
    FileAssociation association(settings, sandbox.makeProgram(QStringLiteral("bin")));
    // A PATH that leads only to a folder inside the sandbox, so neither MIME tool can be found.
    sandbox.setVariable("PATH", sandbox.filePath(QStringLiteral("no tools here")));

    // switchOn reports failure, yet the package and entry files and both settings are still
    // written.
    QVERIFY(!association.switchOn());
    QVERIFY(QFile::exists(FileAssociation::packagePath()));
    QVERIFY(QFile::exists(FileAssociation::desktopEntryPath()));
    QCOMPARE(SettingKeys::MacroSet.read(settings), QStringLiteral("Done"));
    QCOMPARE(SettingKeys::MacroDoSet.read(settings), QStringLiteral("Yes"));
    QVERIFY(!association.isInPlace());

    // The return value is not checked here. Only the removed files and the changed settings are.
    association.remove();
    QVERIFY(!QFile::exists(FileAssociation::packagePath()));
    QVERIFY(!QFile::exists(FileAssociation::desktopEntryPath()));
    QVERIFY(!settings.contains(QStringLiteral("Macro"), QStringLiteral("Set")));
    QCOMPARE(SettingKeys::MacroDoSet.read(settings), QStringLiteral("NO"));
}

QTEST_GUILESS_MAIN(TestFileAssociation)
#include "test_fileassociation.moc"
