/*
 * Checks the text functions of DesktopFiles against fixed inputs, with no external program
 * involved. execArgument must quote a program path so that execArguments splits it back unchanged.
 * execArguments must also split Exec values written by other programs. entryValue reads one key
 * from the [Desktop Entry] group only. withoutHandler removes one desktop entry from one MIME
 * type's lines and leaves every other byte as it was.
 */
#include "platform/desktopfiles.h"

#include <QTest>

// The desktop entry and mimeapps.list texts, without any tool: how a program
// path is stored in Exec and read back, and what removing our handler leaves.
class TestDesktopFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void execArgumentIsStoredSoItReadsBack_data();
    void execArgumentIsStoredSoItReadsBack();
    void execArgumentsOfOtherEntries_data();
    void execArgumentsOfOtherEntries();
    void entryValueComesFromTheDesktopEntryGroup_data();
    void entryValueComesFromTheDesktopEntryGroup();
    void withoutHandlerTakesOnlyOurEntry_data();
    void withoutHandlerTakesOnlyOurEntry();
};

// A path stays bare unless it holds a blank, a quote or a shell character, and then it is wrapped
// in double quotes. Inside the quotes, a double quote, a dollar sign, a backtick and a backslash
// each get a backslash. A percent sign is doubled whether or not the path is quoted. A newline or
// tab becomes a \n or \t escape. For example, /a"b/trb is stored as "/a\\"b/trb", and /a\b/trb
// gets four backslashes.
void TestDesktopFiles::execArgumentIsStoredSoItReadsBack_data()
{
    QTest::addColumn<QString>("argument");
    QTest::addColumn<QString>("stored");
    // Stored texts are as they stand in the file: a quoted backslash is "\\\\".
    QTest::newRow("plain path stays bare") << "/usr/bin/trb" << "/usr/bin/trb";
    QTest::newRow("non-Latin path stays bare") << "/home/jörg/trb" << "/home/jörg/trb";
    QTest::newRow("blank needs quotes") << "/opt/My Apps/trb" << "\"/opt/My Apps/trb\"";
    QTest::newRow("single quote needs quotes") << "/home/it's/trb" << "\"/home/it's/trb\"";
    QTest::newRow("shell characters need quotes") << "/a;b&c|d(1)#*?~<>" << "\"/a;b&c|d(1)#*?~<>\"";
    QTest::newRow("double quote escaped in quotes") << "/a\"b/trb" << "\"/a\\\\\"b/trb\"";
    QTest::newRow("dollar escaped in quotes") << "/a$HOME/trb" << "\"/a\\\\$HOME/trb\"";
    QTest::newRow("backtick escaped in quotes") << "/a`b`/trb" << "\"/a\\\\`b\\\\`/trb\"";
    QTest::newRow("backslash takes four") << "/a\\b/trb" << "\"/a\\\\\\\\b/trb\"";
    QTest::newRow("percent doubled") << "/100%/trb" << "/100%%/trb";
    QTest::newRow("percent doubled in quotes") << "/100 %f/trb" << "\"/100 %%f/trb\"";
    QTest::newRow("newline as escape in quotes") << "/a\nb/trb" << "\"/a\\nb/trb\"";
    QTest::newRow("tab as escape in quotes") << "/a\tb/trb" << "\"/a\\tb/trb\"";
}

void TestDesktopFiles::execArgumentIsStoredSoItReadsBack()
{
    QFETCH(QString, argument);
    QFETCH(QString, stored);
    QCOMPARE(DesktopFiles::execArgument(argument), stored);
    // Appending " %f" checks that the stored argument ends where it should and that the field code
    // after it comes back as its own argument.
    QCOMPARE(DesktopFiles::execArguments(stored + QStringLiteral(" %f")), (QStringList{argument, QStringLiteral("%f")}));
}

// Runs of blanks collapse, a trailing blank adds no argument, and "" gives an empty argument. A
// field code other than %f is kept as written. An unclosed quote and empty text both give an empty
// list.
void TestDesktopFiles::execArgumentsOfOtherEntries_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("bare words") << "trb --play %f" << QStringList{"trb", "--play", "%f"};
    QTest::newRow("several blanks between") << "trb   %f " << QStringList{"trb", "%f"};
    QTest::newRow("other field code kept") << "trb %U" << QStringList{"trb", "%U"};
    QTest::newRow("quoted empty argument") << "trb \"\" %f" << QStringList{"trb", "", "%f"};
    QTest::newRow("unclosed quote is malformed") << "\"/opt/My Apps/trb %f" << QStringList{};
    QTest::newRow("nothing") << "" << QStringList{};
}

void TestDesktopFiles::execArgumentsOfOtherEntries()
{
    QFETCH(QString, stored);
    QFETCH(QStringList, arguments);
    QCOMPARE(DesktopFiles::execArguments(stored), arguments);
}

// Only keys in the [Desktop Entry] group count. Blanks around the equals sign and CR LF line ends
// are trimmed. Lines before any group or in an action group are skipped, as are comment lines.
// Exec[de] and Execute are different keys. An absent key gives an empty string.
void TestDesktopFiles::entryValueComesFromTheDesktopEntryGroup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("value");
    QTest::newRow("plain") << "[Desktop Entry]\nName=TRB\nExec=trb %f\n" << "trb %f";
    QTest::newRow("blanks around equals") << "[Desktop Entry]\nExec = trb %f\n" << "trb %f";
    QTest::newRow("CR LF lines") << "[Desktop Entry]\r\nExec=trb %f\r\nName=TRB\r\n" << "trb %f";
    QTest::newRow("action group ignored") << "[Desktop Entry]\nName=TRB\n[Desktop Action new]\nExec=other\n" << "";
    QTest::newRow("before any group ignored") << "Exec=other\n[Desktop Entry]\nName=TRB\n" << "";
    QTest::newRow("comment ignored") << "[Desktop Entry]\n#Exec=other\nExec=trb\n" << "trb";
    QTest::newRow("localized key is another key") << "[Desktop Entry]\nExec[de]=other\nExec=trb\n" << "trb";
    QTest::newRow("longer key is another key") << "[Desktop Entry]\nExecute=other\n" << "";
}

void TestDesktopFiles::entryValueComesFromTheDesktopEntryGroup()
{
    QFETCH(QString, text);
    QFETCH(QString, value);
    QCOMPARE(DesktopFiles::entryValue(text, QStringLiteral("Exec")), value);
}

// Our entry is dropped from the type's list in [Default Applications] and [Added Associations],
// and a line left with no handler is dropped too. For example, other.desktop;torlund-trb.desktop;
// becomes other.desktop;. Lines in [Removed Associations], other types, and types whose name only
// begins with ours are untouched. Lines that are kept keep their exact spelling and line ends. The
// last row shows that the result ends without a line end when the removed line was the last one.
void TestDesktopFiles::withoutHandlerTakesOnlyOurEntry_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("our default goes, the user's stay")
        << "[Default Applications]\ntext/plain=vim.desktop\napplication/x-torlund-macro=torlund-trb.desktop\n"
           "image/png=display.desktop\n"
        << "[Default Applications]\ntext/plain=vim.desktop\nimage/png=display.desktop\n";
    QTest::newRow("other handlers of the type stay")
        << "[Default Applications]\napplication/x-torlund-macro=other.desktop;torlund-trb.desktop;\n"
        << "[Default Applications]\napplication/x-torlund-macro=other.desktop;\n";
    QTest::newRow("added associations cleaned too")
        << "[Added Associations]\napplication/x-torlund-macro=torlund-trb.desktop;other.desktop;\n"
        << "[Added Associations]\napplication/x-torlund-macro=other.desktop;\n";
    QTest::newRow("removed associations untouched")
        << "[Removed Associations]\napplication/x-torlund-macro=torlund-trb.desktop;\n"
        << "[Removed Associations]\napplication/x-torlund-macro=torlund-trb.desktop;\n";
    QTest::newRow("our entry for another type stays")
        << "[Default Applications]\ntext/plain=torlund-trb.desktop;\n"
        << "[Default Applications]\ntext/plain=torlund-trb.desktop;\n";
    QTest::newRow("type with a longer name stays")
        << "[Default Applications]\napplication/x-torlund-macro2=torlund-trb.desktop\n"
        << "[Default Applications]\napplication/x-torlund-macro2=torlund-trb.desktop\n";
    QTest::newRow("comments, blank lines and CR LF kept")
        << "# mine\r\n\r\n[Default Applications]\r\napplication/x-torlund-macro = torlund-trb.desktop\r\n"
           "text/plain=vim.desktop\r\n\r\n"
        << "# mine\r\n\r\n[Default Applications]\r\ntext/plain=vim.desktop\r\n\r\n";
    QTest::newRow("untouched line keeps its spelling")
        << "[Default Applications]\napplication/x-torlund-macro = other.desktop ; \n"
        << "[Default Applications]\napplication/x-torlund-macro = other.desktop ; \n";
    QTest::newRow("no last line end") << "[Default Applications]\napplication/x-torlund-macro=torlund-trb.desktop"
                                      << "[Default Applications]";
}

void TestDesktopFiles::withoutHandlerTakesOnlyOurEntry()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QCOMPARE(DesktopFiles::withoutHandler(before, QStringLiteral("application/x-torlund-macro"),
                                          QStringLiteral("torlund-trb.desktop")),
             after);
}

QTEST_GUILESS_MAIN(TestDesktopFiles)
#include "test_desktopfiles.moc"
