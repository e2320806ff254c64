/*
 * Checks the layer rules of layerrules.h in two ways. Table rows feed small made-up sources and
 * link lists to faultsOfFile and faultsOfLinks, and expect either no fault or a fault whose text
 * contains a given phrase. Two further tests run the same rules over the real source tree and over
 * the link list the build writes. The rows use fakeGuiHeader, so they do not depend on which Qt is
 * installed; the source scan uses isQtGuiHeader against Qt's installed headers.
 */
#include "layerrules.h"

#include <QLibraryInfo>
#include <QTest>

namespace {

bool isQtGuiHeader(const QString &header)
{
    // The headers path is looked up once. A header is Gui if a file of that name exists in any of
    // the four module folders; for example, QColor is found under QtGui.
    static const QString headers = QLibraryInfo::path(QLibraryInfo::HeadersPath);
    for (const char *module : {"QtGui", "QtWidgets", "QtPrintSupport", "QtMultimedia"}) {
        if (QFileInfo::exists(headers + u'/' + QLatin1String(module) + u'/' + header))
            return true;
    }
    return false;
}

bool fakeGuiHeader(const QString &header)
{
    // Only these two names count as Gui headers in the table rows, so QColor stands for Qt Gui and
    // QWidget for Widgets.
    return header == u"QWidget" || header == u"QColor";
}

} // namespace

class TestLayers : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void includes_data();
    void includes();
    void links_data();
    void links();
    void theSourcesKeepTheLayers();
    void theBuildKeepsTheLayers();
};

void TestLayers::includes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("fault");
    const auto row = [](const char *name, const char *path, const char *text, const char *fault) {
        QTest::newRow(name) << QString::fromLatin1(path) << QString::fromLatin1(text) << QString::fromLatin1(fault);
    };
    row("down", "timers/timerlog.cpp", "#include \"macros/macroplayer.h\"\n#include \"platform/settingsstore.h\"\n", "");
    row("own folder", "timers/timerlog.cpp", "#include \"timerlog.h\"\n", "");
    // A file in a gui subfolder is a window, so it may include logic from its own layer and a Gui
    // header as well.
    row("window on logic", "timers/gui/timerrow.cpp", "#include \"timers/timertable.h\"\n#include <QWidget>\n", "");
    row("window on a lower window", "shell/mainwindow.cpp", "#include \"groups/gui/quickbuttoncolour.h\"\n", "");
    row("up", "x10/firecrackerport.cpp", "#include \"store/settingsrow.h\"\n", "from a higher layer");
    // The spaces around and after the hash still match the include pattern, so this row also
    // checks that the spaced form is not missed.
    row("sideways up", "macros/macroplayer.cpp", "  #  include \"timers/timerlog.h\"\n", "from a higher layer");
    row("logic on a window", "timers/timerscheduler.cpp", "#include \"timers/gui/timerlook.h\"\n", "the window");
    // panel ranks below shell, so the rank check fires and its else branch is skipped: exactly one
    // fault, not a window fault as well.
    row("logic on TRB's window", "panel/unitpanel.cpp", "#include \"shell/mainwindow.h\"\n", "from a higher layer");
    row("logic on Qt Gui", "store/quickbuttonsettings.h", "#include <QColor>\n", "outside a window");
    // apps/trbservice is the windowless program, so it counts as logic even though it sits under
    // apps.
    row("windowless program on Qt Gui", "apps/trbservice/main.cpp", "#include <QColor>\n", "outside a window");
    row("windowless program on a window", "apps/trbservice/serviceapplication.cpp", "#include \"shell/trbshutdown.h\"\n",
        "the window");
    // newthing is in no layer, so faultsOfFile returns this one fault at once, whatever the text
    // holds.
    row("no layer", "newthing/file.cpp", "", "in no layer");
}

void TestLayers::includes()
{
    QFETCH(QString, path);
    QFETCH(QString, text);
    QFETCH(QString, fault);
    const QStringList faults = LayerRules::faultsOfFile(path, text, fakeGuiHeader);
    if (fault.isEmpty()) {
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    } else {
        // Include rows must give exactly one fault, so an extra unexpected fault in the same text
        // fails the row.
        QCOMPARE(faults.size(), 1);
        QVERIFY2(faults.first().contains(fault), qPrintable(faults.first()));
    }
}

void TestLayers::links_data()
{
    QTest::addColumn<QString>("links");
    QTest::addColumn<QString>("fault");
    // The base is a legal chain: platform, x10 and timers, each linking only downward, with the
    // window target alone linking Widgets. parseLinks strips the src/ prefix from these folders.
    const QString base = QStringLiteral("torlund_platform src/platform logic Qt6::Core\n"
                                        "torlund_x10 src/x10 logic Qt6::Core;torlund_platform\n"
                                        "torlund_timers_gui src/timers window Qt6::Widgets;torlund_x10\n");
    QTest::newRow("down") << base << QString();
    QTest::newRow("up") << base + QStringLiteral("torlund_store src/store logic torlund_timers_gui\n")
                        << QStringLiteral("from a higher layer");
    QTest::newRow("logic with widgets") << base + QStringLiteral("torlund_store src/store logic Qt6::Widgets\n")
                                        << QStringLiteral("holds no window");
    QTest::newRow("windowless program with Qt Gui")
        << base + QStringLiteral("trb-service apps/trbservice logic Qt6::Core;Qt6::Gui\n")
        << QStringLiteral("holds no window");
    // Both targets are in the macros layer, so the rank check passes and only the depth-first
    // cycle search reports them.
    QTest::newRow("cycle in one layer") << base
            + QStringLiteral("torlund_macros src/macros logic torlund_headless\n"
                             "torlund_headless src/macros logic torlund_macros\n")
                                        << QStringLiteral("cycle");
}

void TestLayers::links()
{
    QFETCH(QString, links);
    QFETCH(QString, fault);
    const QStringList faults = LayerRules::faultsOfLinks(LayerRules::parseLinks(links));
    if (fault.isEmpty()) {
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    } else {
        // Link rows may produce several faults, so only the first is matched against the phrase.
        QVERIFY(!faults.isEmpty());
        QVERIFY2(faults.first().contains(fault), qPrintable(faults.join(u'\n')));
    }
}

void TestLayers::theSourcesKeepTheLayers()
{
    const QDir root(QStringLiteral(TORLUND_SOURCE_DIR));
    QStringList faults;
    int files = 0;
    for (const QString &top : {QStringLiteral("src"), QStringLiteral("apps")}) {
        QDirIterator it(root.filePath(top), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            QFile source(file);
            QVERIFY(source.open(QIODevice::ReadOnly));
            QString path = root.relativeFilePath(file);
            // Removing "src/" gives paths like timers/timerlog.cpp, as placeOf expects. Paths
            // under apps keep their prefix, because apps is itself the top layer.
            if (top == u"src")
                path.remove(0, 4);
            faults << LayerRules::faultsOfFile(path, QString::fromUtf8(source.readAll()), isQtGuiHeader);
            ++files;
        }
    }
    // A floor on the file count keeps a wrong source folder from passing with nothing scanned; the
    // floor on targets below does the same for an empty links file.
    QVERIFY(files > 100);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void TestLayers::theBuildKeepsTheLayers()
{
    QFile file(QStringLiteral(TORLUND_LINKS_FILE));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QList<LayerRules::Target> targets = LayerRules::parseLinks(QString::fromUtf8(file.readAll()));
    QVERIFY(targets.size() > 10);
    const QStringList faults = LayerRules::faultsOfLinks(targets);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

QTEST_GUILESS_MAIN(TestLayers)
#include "test_layers.moc"
