/*
 * Tests the macro file format: each line is a quoted field of sixteen data bits followed by a
 * pause that pauseText pads to four characters, written with CR LF line ends. MacroFile::write
 * must either succeed or return false with an error text while leaving the earlier file untouched.
 * MacroFile::read, readFields and MacroFileReader must accept any line end, a leading UTF-8
 * byte-order mark, blanks and unquoted fields, and must report each line's fault and command
 * problem. Each test builds its files inside its own TestEnvironment folder.
 */
#include "filecontents.h"
#include "filesizelimit.h"
#include "macros/macrofile.h"
#include "macros/macrofilereader.h"
#include "testenvironment.h"

#include <QFile>
#include <QTest>

namespace {

// Writes raw bytes, so tests can feed the readers files that MacroFile::write would never produce.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

class TestMacroFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void workedExampleByteForByte();
    void emptyMacroIsAnEmptyFile();
    void fields_data();
    void fields();
    void pausesArePadded_data();
    void pausesArePadded();
    void readingAcceptsUnquotedFields();
    void missingFileCannotBeRead();
    void failedSaveKeepsTheOldFile();
    void fieldsOfEachLineEnd_data();
    void fieldsOfEachLineEnd();
    void linesNoCommandCanBe_data();
    void linesNoCommandCanBe();
};

// 1 s pads to "0001" and 0.5 s to "00.5". Each is appended to its 16 data bits inside quotes and
// followed by CR LF, and reading the file gives back equal lines.
void TestMacroFile::workedExampleByteForByte()
{
    TestEnvironment env;
    const QString path = env.filePath(QStringLiteral("a.cro"));
    const QList<MacroLine> lines{{QStringLiteral("0110000000000000"), MacroFile::pauseText(1)},
                                 {QStringLiteral("0110000000100000"), MacroFile::pauseText(0.5)}};
    QVERIFY(MacroFile::write(path, lines));
    QCOMPARE(contents(path), QByteArray("\"01100000000000000001\"\r\n\"011000000010000000.5\"\r\n"));
    QCOMPARE(MacroFile::read(path), lines);
}

void TestMacroFile::emptyMacroIsAnEmptyFile()
{
    TestEnvironment env;
    const QString path = env.filePath(QStringLiteral("empty.cro"));
    QVERIFY(MacroFile::write(path, {}));
    QCOMPARE(QFile(path).size(), 0);
    QCOMPARE(MacroFile::read(path), QList<MacroLine>{});
}

// splitField takes the first 16 characters as data bits and the rest as the pause. For example,
// "01100000100010001.25" splits into "0110000010001000" and 1.25. A pause of -1 here means pause()
// returned no value. valid depends only on the data bits, so the "abcd" row stays valid while the
// "x" and short rows do not.
void TestMacroFile::fields_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("dataBits");
    QTest::addColumn<double>("pause");
    QTest::addColumn<bool>("valid");

    QTest::newRow("one second") << "01100000000000000001" << "0110000000000000" << 1.0 << true;
    QTest::newRow("half a second") << "011000000010000000.5" << "0110000000100000" << 0.5 << true;
    QTest::newRow("longest recorder pause") << "01100000000000006039" << "0110000000000000" << 6039.0 << true;
    QTest::newRow("1.25") << "01100000100010001.25" << "0110000010001000" << 1.25 << true;
    QTest::newRow("a long pause keeps its hundreds") << "0110000000000000100.5" << "0110000000000000" << 100.5
                                                     << true;
    QTest::newRow("pause that is no number") << "0110000000000000abcd" << "0110000000000000" << -1.0 << true;
    QTest::newRow("data bits that are not binary") << "01100000x00000000001" << "01100000x0000000" << 1.0 << false;
    QTest::newRow("short line") << "0110" << "0110" << -1.0 << false;
}

void TestMacroFile::fields()
{
    QFETCH(QString, field);
    QFETCH(QString, dataBits);
    QFETCH(double, pause);
    QFETCH(bool, valid);

    const MacroLine line = MacroFile::splitField(field);
    QCOMPARE(line.dataBits, dataBits);
    QCOMPARE(line.hasValidDataBits(), valid);
    QCOMPARE(line.pause().value_or(-1.0), pause);
    // field() must rebuild the exact original text, even for rows that do not parse.
    QCOMPARE(line.field(), field);
}

// Padding is on the left to four characters: 1 gives "0001", 0.5 gives "00.5" and 90 gives "0090".
// 1.25 and 6039 already fill all four.
void TestMacroFile::pausesArePadded_data()
{
    QTest::addColumn<double>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("1") << 1.0 << "0001";
    QTest::newRow("0.5") << 0.5 << "00.5";
    QTest::newRow("0.2") << 0.2 << "00.2";
    QTest::newRow("1.25") << 1.25 << "1.25";
    QTest::newRow("90") << 90.0 << "0090";
    QTest::newRow("6039") << 6039.0 << "6039";
}

void TestMacroFile::pausesArePadded()
{
    QFETCH(double, seconds);
    QFETCH(QString, text);
    QCOMPARE(MacroFile::pauseText(seconds), text);
}

// The file has leading blanks, a comma and trailing text after an unquoted field, and no final
// line end, and all three lines are still accepted. The third field has a blank before its pause,
// and " 2" still reads as 2 s.
void TestMacroFile::readingAcceptsUnquotedFields()
{
    TestEnvironment env;
    const QString path = env.filePath(QStringLiteral("hand.cro"));
    writeBytes(path, "  01100000000000000001 , trailing\n\"011000000010000000.5\"\r\n\"0110000000100000 2\"");
    const auto lines = MacroFile::read(path);
    QVERIFY(lines);
    QCOMPARE(lines->size(), 3);
    QCOMPARE(lines->at(0).pause(), 1.0);
    QCOMPARE(lines->at(1).pause(), 0.5);
    QCOMPARE(lines->at(2).pause(), 2.0);
}

// A path that does not exist and a path to a folder both give an empty optional.
void TestMacroFile::missingFileCannotBeRead()
{
    TestEnvironment env;
    QVERIFY(!MacroFile::read(env.filePath(QStringLiteral("none.cro"))));
    QVERIFY(!MacroFile::read(env.root()));
}

// Three failed saves each return false with an error text: a missing parent folder, a disk limit
// of 1024 bytes, and a read-only folder. After each one, the earlier one-line file must keep its
// exact bytes.
void TestMacroFile::failedSaveKeepsTheOldFile()
{
    TestEnvironment env;
    const QString path = env.filePath(QStringLiteral("keep.cro"));
    writeBytes(path, "\"01100000000000000001\"\r\n");
    QString missingFolderError;
    QVERIFY(!MacroFile::write(env.filePath(QStringLiteral("no/such/folder/x.cro")), {}, &missingFolderError));
    QVERIFY(!missingFolderError.isEmpty());

    // A disk that fills up halfway through the new file.
    const QList<MacroLine> longer(200, {QStringLiteral("0111000000000000"), QStringLiteral("0002")});
    {
        const FileSizeLimit fullDisk(1024);
        QString fullDiskError;
        QVERIFY(!MacroFile::write(path, longer, &fullDiskError));
        QVERIFY(!fullDiskError.isEmpty());
    }
    QCOMPARE(contents(path), QByteArray("\"01100000000000000001\"\r\n"));

    // The folder loses write permission only for this one save. Permissions are restored before
    // any check, so a failing check cannot leave the folder read-only.
    QFile::setPermissions(env.root(), QFile::ReadOwner | QFile::ExeOwner);
    QString error;
    const bool written = MacroFile::write(path, {{QStringLiteral("0111000000000000"), QStringLiteral("0002")}}, &error);
    QFile::setPermissions(env.root(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // If the save still succeeds, for example when running as root, the test is skipped rather
    // than failed.
    if (written)
        QSKIP("The folder could not be made read-only (running as root)");
    QVERIFY(!error.isEmpty());
    QCOMPARE(contents(path), QByteArray("\"01100000000000000001\"\r\n"));
}

// CR LF, LF and a lone CR each end one line. A trailing blank line after lone CRs is dropped, but
// a blank line between two lines is kept, and an LF followed by a CR counts as two line ends.
void TestMacroFile::fieldsOfEachLineEnd_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("fields");

    const QStringList ab{QStringLiteral("a"), QStringLiteral("b")};
    QTest::newRow("CR LF") << QByteArray("\"a\"\r\n\"b\"\r\n") << ab;
    QTest::newRow("LF") << QByteArray("\"a\"\n\"b\"\n") << ab;
    QTest::newRow("a lone CR") << QByteArray("\"a\"\r\"b\"\r") << ab;
    QTest::newRow("a lone CR, then a blank last line") << QByteArray("\"a\"\r\"b\"\r\r") << ab;
    QTest::newRow("a blank line between lone CRs stays a line")
        << QByteArray("\"a\"\r\r\"b\"\r") << QStringList{"a", "", "b"};
    QTest::newRow("unquoted fields, lone CRs") << QByteArray("a , x\rb") << ab;
    QTest::newRow("LF CR is two line ends") << QByteArray("\"a\"\n\r\"b\"") << QStringList{"a", "", "b"};
    // The three bytes at the start are a UTF-8 byte-order mark, and the expected first field is
    // still just "a".
    QTest::newRow("a UTF-8 byte-order mark is no part of the first line")
        << QByteArray("\xEF\xBB\xBF\"a\"\r\n\"b\"\r\n") << ab;
}

void TestMacroFile::fieldsOfEachLineEnd()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, fields);
    TestEnvironment env;
    const QString path = env.filePath(QStringLiteral("ends.cro"));
    writeBytes(path, bytes);
    QCOMPARE(MacroFile::readFields(path), fields);
}

// The boundary rows are built to hit the limit exactly. A quote, 16 data bits, LongestCommandLine
// - 19 zeros, a "1" and a closing quote add up to exactly LongestCommandLine characters, so that
// line is accepted. One more zero gives LongestCommandLine + 1 characters, which is reported as
// TooLong.
void TestMacroFile::linesNoCommandCanBe_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<MacroFileLine::Fault>("fault");
    QTest::addColumn<QString>("problem"); // empty: a command

    const QByteArray command = "01100000000000000001";
    QTest::newRow("blanks around the quotes") << "  \"" + command + "\"  \t" << MacroFileLine::Fault::None << "";
    QTest::newRow("more after the closing quote")
        << "\"" + command + "\" 0001" << MacroFileLine::Fault::TextAfterField << "more than blanks after the closing quote";
    QTest::newRow("the longest line a command can take")
        << "\"0110000000000000" + QByteArray(MacroFile::LongestCommandLine - 19, '0') + "1\""
        << MacroFileLine::Fault::None << "";
    QTest::newRow("one character more")
        << "\"0110000000000000" + QByteArray(MacroFile::LongestCommandLine - 18, '0') + "1\""
        << MacroFileLine::Fault::TooLong << "longer than any macro command";
    // A 202-character line is within the limit but is not a command. The problem text quotes only
    // its first 60 characters, followed by an ellipsis.
    QTest::newRow("a long line is quoted cut short")
        << "\"" + QByteArray(200, 'x') + "\"" << MacroFileLine::Fault::None
        << "\"" + QString(60, QLatin1Char('x')) + QChar(0x2026) + "\" is not a macro command";
}

void TestMacroFile::linesNoCommandCanBe()
{
    QFETCH(QByteArray, bytes);
    QFETCH(MacroFileLine::Fault, fault);
    QFETCH(QString, problem);
    TestEnvironment env;
    const QString path = env.filePath(QStringLiteral("line.cro"));
    writeBytes(path, bytes + "\r\n");

    // The reader gets LongestCommandLine as its line limit, which the boundary rows above are
    // measured against.
    MacroFileReader reader(path, MacroFile::LongestCommandLine);
    QVERIFY(reader.open());
    MacroFileLine line;
    QCOMPARE(reader.next(line), MacroFileReader::Status::Line);
    QCOMPARE(line.number, 1);
    QCOMPARE(line.fault, fault);
    // The stored text never exceeds the limit, even for the TooLong row.
    QVERIFY(line.text.size() <= MacroFile::LongestCommandLine);
    const std::optional<QString> found = line.commandProblem(true);
    // An empty problem column means commandProblem must return no value; otherwise the message
    // must contain the expected words.
    QCOMPARE(found.has_value(), !problem.isEmpty());
    if (found)
        QVERIFY2(found->contains(problem), qPrintable(*found));
}

QTEST_GUILESS_MAIN(TestMacroFile)
#include "test_macrofile.moc"
