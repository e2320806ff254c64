/*
 * Checks the help pages against what the program asks for. Every topic address in HelpTopics must
 * name a page in the help folder, and that page must hold the address's fragment as an anchor.
 * Every relative link in the two main pages must land on such an anchor too. Page parses a file
 * once through QTextDocument and collects anchor names and link targets from its character
 * formats, so both checks go through verifyTopic.
 */
#include "help/gui/helptopics.h"

#include <QFile>
#include <QSet>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>

namespace {

const QString kPagesFolder = QStringLiteral(TORLUND_HELP_DIR);

// The page as the viewer's page view reads it.
struct Page
{
    explicit Page(const QString &name)
    {
        QFile file(kPagesFolder + QLatin1Char('/') + name);
        // An unreadable or absent file leaves the document empty, which verifyTopic reports as
        // missing.
        if (!file.open(QIODevice::ReadOnly))
            return;
        document.setHtml(QString::fromUtf8(file.readAll()));
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat format = it.fragment().charFormat();
                for (const QString &anchor : format.anchorNames())
                    anchors.insert(anchor);
                if (!format.anchorHref().isEmpty())
                    links.insert(format.anchorHref());
            }
        }
    }

    bool isEmpty() const { return document.isEmpty(); }

    QTextDocument document;
    QSet<QString> anchors;
    QSet<QString> links;
};

// Fails unless the page exists and holds the anchor, when one is given.
void verifyTopic(const QString &topic)
{
    // For a topic such as trbHelp.html#Timer, the path names the file and the fragment names the
    // anchor; a topic without a fragment needs only the page.
    const QUrl address(topic);
    const Page page(address.path());
    QVERIFY2(!page.isEmpty(), qPrintable(address.path() + QStringLiteral(" is missing")));
    if (address.hasFragment())
        QVERIFY2(page.anchors.contains(address.fragment()), qPrintable(topic));
}

} // namespace

class TestHelpPages : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTopicAskedForIsOnItsPage_data();
    void everyTopicAskedForIsOnItsPage();
    void linksBetweenThePagesLandOnAnAnchor_data();
    void linksBetweenThePagesLandOnAnAnchor();
};

void TestHelpPages::everyTopicAskedForIsOnItsPage_data()
{
    QTest::addColumn<QString>("topic");
    QTest::newRow("main window Help button") << HelpTopics::MainWindow;
    QTest::newRow("main menu Help, quick button setup Help") << HelpTopics::Contents;
    QTest::newRow("macro setup Help") << HelpTopics::MacroSetup;
    QTest::newRow("group setup Help") << HelpTopics::GroupSetup;
    QTest::newRow("timers window Help") << HelpTopics::Timers;
    QTest::newRow("timer information Help") << HelpTopics::TimerInformation;
    QTest::newRow("Quillmark Help") << HelpTopics::Editor;
    // Each quick topic adds one row, named by its caption, that checks its page address.
    for (const HelpTopics::QuickTopic &topic : HelpTopics::QuickTopics)
        QTest::addRow("quick topic %s", topic.caption) << QString::fromLatin1(topic.page);
}

void TestHelpPages::everyTopicAskedForIsOnItsPage()
{
    QFETCH(QString, topic);
    verifyTopic(topic);
}

void TestHelpPages::linksBetweenThePagesLandOnAnAnchor_data()
{
    QTest::addColumn<QString>("page");
    QTest::newRow("TRB") << "trbHelp.html";
    QTest::newRow("Quillmark") << "editorhelp.html";
}

void TestHelpPages::linksBetweenThePagesLandOnAnAnchor()
{
    QFETCH(QString, page);
    const Page source(page);
    QVERIFY(!source.links.isEmpty());
    for (const QString &link : source.links) {
        // Resolving against the page's own name turns a bare #anchor into a topic on the same
        // page: #Timer in trbHelp.html becomes trbHelp.html#Timer.
        const QUrl target = QUrl(page).resolved(QUrl(link));
        // Web addresses open outside the viewer; only our pages are checked.
        if (!target.isRelative())
            continue;
        verifyTopic(target.toString());
    }
}

QTEST_MAIN(TestHelpPages)
#include "test_helppages.moc"
