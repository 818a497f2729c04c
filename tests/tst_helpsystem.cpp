// The help viewer on real help files: the program's own Zentu.qch and a
// two-page fixture whose links, styles and words are known.
#include <QApplication>
#include <QDirIterator>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QtTest>

#include "helpsystem.h"

namespace {

QTextBrowser *browserOf(const HelpSystem &help)
{
    return help.window() ? help.window()->findChild<QTextBrowser *>() : nullptr;
}

QString shownText(const HelpSystem &help)
{
    QTextBrowser *browser = browserOf(help);
    return browser ? browser->toPlainText() : QString();
}

int visibleHelpWindows()
{
    int count = 0;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("HelpWindow") && w->isVisible())
            ++count;
    }
    return count;
}

QStringList filesBelow(const QString &dir)
{
    QStringList found;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << it.next();
    return found;
}

QString programHelp()
{
#ifdef ZENTU_QCH
    return QStringLiteral(ZENTU_QCH);
#else
    return QString();
#endif
}

const QString kFixture = QStringLiteral(ZENTU_TEST_QCH);

} // namespace

class TestHelpSystem : public QObject
{
    Q_OBJECT

private slots:
    void nothingIsSetUpBeforeFirstUse();
    void showTopic_data();
    void showTopic();
    void showContext_data();
    void showContext();
    void oneWindowServesEveryRequest();
    void closeAllClosesTheWindow();
    void missingTopicIsReportedInTheViewer();
    void pagesUseStylesPicturesAndLinks();
    void contentsIndexAndSearchOpenPages();
    void unreadableHelpFileShowsAPage();
    void nothingIsWrittenOutsideTheTemporaryFolder();
};

void TestHelpSystem::nothingIsSetUpBeforeFirstUse()
{
    HelpSystem help(kFixture);
    QVERIFY(!help.window());
    QVERIFY(help.collectionFile().isEmpty());
    QVERIFY(help.currentUrl().isEmpty());
    help.closeAll(); // closing before first use sets nothing up either
    QVERIFY(!help.window());
    QVERIFY(help.collectionFile().isEmpty());

    help.showTopic(QString());
    QVERIFY(help.window());
    QVERIFY(!help.collectionFile().isEmpty());
}

void TestHelpSystem::showTopic_data()
{
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("heading"); // first words the page shows

    QTest::newRow("empty topic: start page") << QString() << "Allgemein.htm" << QString();
    QTest::newRow("main window") << "Allgemein.htm" << "Allgemein.htm" << QString();
    QTest::newRow("KI values page") << "KI_4_Messwerte.htm" << "KI_4_Messwerte.htm" << QString();
    QTest::newRow("KD2P first page") << "KD2P_1_Konfidenzintervallsart.htm"
                                     << "KD2P_1_Konfidenzintervallsart.htm" << QString();
    QTest::newRow("RCI interpretation") << "RCI_4_Interpretationshilfe.htm"
                                        << "RCI_4_Interpretationshilfe.htm" << QString();
    QTest::newRow("letter case of the topic name does not matter")
        << "ki_4_messwerte.HTM" << "KI_4_Messwerte.htm" << QString();
}

void TestHelpSystem::showTopic()
{
    QFETCH(QString, topic);
    QFETCH(QString, page);
    if (programHelp().isEmpty())
        QSKIP("the program's help file is not built");

    HelpSystem help(programHelp());
    help.showTopic(topic);
    QVERIFY(help.window());
    QVERIFY(help.window()->isVisible());
    QCOMPARE(help.currentUrl().scheme(), QStringLiteral("qthelp"));
    QCOMPARE(help.currentUrl().fileName(), page);
    QVERIFY(!shownText(help).trimmed().isEmpty());
    QVERIFY(!shownText(help).contains(QLatin1String("nicht enthalten")));
}

void TestHelpSystem::showContext_data()
{
    QTest::addColumn<int>("contextId");
    QTest::addColumn<QString>("page");

    QTest::newRow("main window") << 10000 << "Allgemein.htm";
    QTest::newRow("KI page 3") << 20040 << "KI_4_Messwerte.htm";
    QTest::newRow("KD1P result") << 30050 << "KD1P_5_Interpretationshilfe.htm";
    QTest::newRow("RCI page 1") << 50010 << "RCI_1_Konfidenzintervallsart.htm";
}

void TestHelpSystem::showContext()
{
    QFETCH(int, contextId);
    QFETCH(QString, page);
    if (programHelp().isEmpty())
        QSKIP("the program's help file is not built");

    HelpSystem help(programHelp());
    help.showContext(contextId);
    QVERIFY(help.window()->isVisible());
    QCOMPARE(help.currentUrl().fileName(), page);
    QVERIFY(!shownText(help).trimmed().isEmpty());

    // An id the file does not know gives a page saying so, in the same window.
    QWidget *window = help.window();
    help.showContext(12345);
    QCOMPARE(help.window(), window);
    QVERIFY(shownText(help).contains(QLatin1String("12345")));
    QVERIFY(shownText(help).contains(QLatin1String("keine Seite")));
}

void TestHelpSystem::oneWindowServesEveryRequest()
{
    HelpSystem help(kFixture);
    help.showTopic(QStringLiteral("Allgemein.htm"));
    QPointer<QWidget> window = help.window();
    QVERIFY(window);
    QCOMPARE(window->windowTitle(), QStringLiteral("Zentu \u2013 Hilfe"));
    QVERIFY(!window->parentWidget());
    QVERIFY(!window->testAttribute(Qt::WA_QuitOnClose));
    QTRY_VERIFY(window->isActiveWindow());

    // Another window takes the focus; the next request brings help back.
    QWidget other;
    other.show();
    other.activateWindow();
    QTRY_VERIFY(other.isActiveWindow());
    help.showContext(20040);
    QCOMPARE(help.window(), window.data());
    QCOMPARE(help.currentUrl().fileName(), QStringLiteral("KI_4_Messwerte.htm"));
    QTRY_VERIFY(window->isActiveWindow());
    QCOMPARE(visibleHelpWindows(), 1);

    // Closed by the user or minimised: the same window comes back.
    window->close();
    help.showTopic(QString());
    QCOMPARE(help.window(), window.data());
    QVERIFY(window->isVisible());
    window->showMinimized();
    help.showTopic(QStringLiteral("KI_4_Messwerte.htm"));
    QVERIFY(!window->isMinimized());
    QCOMPARE(visibleHelpWindows(), 1);
}

void TestHelpSystem::closeAllClosesTheWindow()
{
    auto *help = new HelpSystem(kFixture);
    help->showTopic(QString());
    QPointer<QWidget> window = help->window();
    QVERIFY(window->isVisible());
    help->closeAll();
    QVERIFY(!window->isVisible());
    QCOMPARE(visibleHelpWindows(), 0);
    help->closeAll(); // twice is harmless

    delete help;
    QVERIFY(!window); // the window goes with its help system
}

void TestHelpSystem::missingTopicIsReportedInTheViewer()
{
    HelpSystem help(kFixture);
    help.showTopic(QStringLiteral("Gibtsnicht.htm"));
    QVERIFY(help.window()->isVisible());
    QCOMPARE(help.currentUrl().fileName(), QStringLiteral("Gibtsnicht.htm"));
    QVERIFY(shownText(help).contains(QStringLiteral("\u201EGibtsnicht.htm\u201C ist in der Hilfedatei nicht enthalten")));

    // The viewer goes on working.
    help.showTopic(QStringLiteral("KI_4_Messwerte.htm"));
    QVERIFY(shownText(help).contains(QLatin1String("Messwerte eingeben")));
}

void TestHelpSystem::pagesUseStylesPicturesAndLinks()
{
    HelpSystem help(kFixture);
    help.showTopic(QString());
    QTextBrowser *browser = browserOf(help);
    QVERIFY(browser);
    QCOMPARE(help.currentUrl().fileName(), QStringLiteral("Allgemein.htm"));

    // The style sheet of the help file colours the heading.
    const QTextCharFormat heading = browser->document()->begin().charFormat();
    QCOMPARE(browser->document()->begin().text(), QStringLiteral("Allgemeines"));
    QCOMPARE(heading.foreground().color(), QColor(0x00, 0x80, 0x00));
    // The picture comes out of the help file.
    const QVariant picture = browser->document()->resource(QTextDocument::ImageResource,
                                                           QUrl(QStringLiteral("punkt.png")));
    QVERIFY(picture.isValid());

    // Tab to the link and press Enter: the linked page, at its anchor.
    browser->setFocus();
    QTest::keyClick(browser, Qt::Key_Tab);
    QVERIFY(browser->textCursor().hasSelection());
    QTest::keyClick(browser, Qt::Key_Return);
    QCOMPARE(help.currentUrl().fileName(), QStringLiteral("KI_4_Messwerte.htm"));
    QCOMPARE(help.currentUrl().fragment(), QStringLiteral("reliabilitaet"));
    QVERIFY(shownText(help).contains(QLatin1String("Quadratwurzel")));

    // Back, forward and home.
    auto *back = help.window()->findChild<QAction *>(QStringLiteral("actionBack"));
    auto *forward = help.window()->findChild<QAction *>(QStringLiteral("actionForward"));
    auto *home = help.window()->findChild<QAction *>(QStringLiteral("actionHome"));
    QVERIFY(back && forward && home);
    QVERIFY(back->isEnabled());
    back->trigger();
    QCOMPARE(help.currentUrl().fileName(), QStringLiteral("Allgemein.htm"));
    QVERIFY(forward->isEnabled());
    forward->trigger();
    QCOMPARE(help.currentUrl().fileName(), QStringLiteral("KI_4_Messwerte.htm"));
    home->trigger();
    QCOMPARE(help.currentUrl().fileName(), QStringLiteral("Allgemein.htm"));
}

void TestHelpSystem::contentsIndexAndSearchOpenPages()
{
    HelpSystem help(kFixture);
    help.showTopic(QStringLiteral("KI_4_Messwerte.htm"));
    QWidget *window = help.window();
    auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("HelpTabs"));
    QVERIFY(tabs);
    QCOMPARE(tabs->count(), 3);

    // Contents: the tree of the help project, built in the background, marks
    // the page shown once it is there; Enter on an entry opens it.
    auto *contents = window->findChild<QHelpContentWidget *>();
    QVERIFY(contents);
    QTRY_COMPARE(contents->currentIndex().data().toString(), QStringLiteral("Messwerte"));
    tabs->setCurrentIndex(0);
    QCOMPARE(contents->model()->rowCount(), 1);
    const QModelIndex top = contents->model()->index(0, 0);
    QCOMPARE(top.data().toString(), QStringLiteral("Allgemeines"));
    QTRY_COMPARE(contents->model()->rowCount(top), 1);
    const QModelIndex child = contents->model()->index(0, 0, top);
    help.showTopic(QString());
    contents->setFocus();
    contents->setCurrentIndex(child);
    QTest::keyClick(contents, Qt::Key_Return);
    QCOMPARE(help.currentUrl().fileName(), QStringLiteral("KI_4_Messwerte.htm"));
    // ... and the tree follows the page shown.
    help.showTopic(QStringLiteral("Allgemein.htm"));
    QCOMPARE(contents->currentIndex(), top);

    // Index: the filter line narrows the keywords; Enter opens the match.
    tabs->setCurrentIndex(1);
    auto *filter = window->findChild<QLineEdit *>(QStringLiteral("HelpIndexFilter"));
    QVERIFY(filter);
    QTRY_VERIFY(window->findChild<QHelpIndexWidget *>()->model()->rowCount() >= 3);
    QVERIFY(filter->hasFocus());
    QTest::keyClicks(filter, QStringLiteral("Reliab"));
    QTest::keyClick(filter, Qt::Key_Return);
    QCOMPARE(help.currentUrl().fileName(), QStringLiteral("KI_4_Messwerte.htm"));
    QCOMPARE(help.currentUrl().fragment(), QStringLiteral("reliabilitaet"));

    // Search: the full text is indexed on first use and finds a word that
    // stands on one page only.
    tabs->setCurrentIndex(2);
    auto *query = window->findChild<QHelpSearchQueryWidget *>();
    auto *results = window->findChild<QHelpSearchResultWidget *>();
    QVERIFY(query && results);
    QHelpSearchEngine *search = help.engine()->searchEngine();
    QTRY_VERIFY_WITH_TIMEOUT(query->isEnabled(), 20000); // indexing done
    QSignalSpy searched(search, &QHelpSearchEngine::searchingFinished);
    auto *input = query->findChild<QLineEdit *>();
    QVERIFY(input);
    QVERIFY(input->hasFocus()); // the search tab puts the cursor in its line
    // Qt's help widgets speak German too.
    QCOMPARE(query->findChild<QPushButton *>()->text(), QStringLiteral("Suche"));
    QTest::keyClicks(input, QStringLiteral("Quadratwurzel"));
    QTest::keyClick(input, Qt::Key_Return);
    QTRY_COMPARE(searched.size(), 1);
    QCOMPARE(search->searchResultCount(), 1);
    const QUrl hit = search->searchResults(0, 1).first().url();
    QCOMPARE(hit.fileName(), QStringLiteral("KI_4_Messwerte.htm"));
    help.showTopic(QString());
    emit results->requestShowLink(hit); // what a click on the hit does
    QCOMPARE(help.currentUrl(), hit);
}

void TestHelpSystem::unreadableHelpFileShowsAPage()
{
    QTemporaryDir dir;
    const QString broken = dir.filePath(QStringLiteral("Zentu.qch"));
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("keine Hilfedatei");
    file.close();

    HelpSystem help(broken);
    help.showTopic(QStringLiteral("Allgemein.htm"));
    QVERIFY(help.window()->isVisible());
    QVERIFY(shownText(help).contains(QLatin1String("Die Hilfedatei konnte nicht gelesen werden.")));
    help.showContext(20040);
    QVERIFY(shownText(help).contains(QLatin1String("Die Hilfedatei konnte nicht gelesen werden.")));
    QCOMPARE(visibleHelpWindows(), 1);
}

void TestHelpSystem::nothingIsWrittenOutsideTheTemporaryFolder()
{
    // Every place a program may write to by default points into a folder of
    // this test; the help file lies in a folder of its own.
    QTemporaryDir sandbox;
    QVERIFY(sandbox.isValid());
    const QStringList places{"tmp", "home", "config", "cache", "data", "help"};
    for (const QString &place : places)
        QVERIFY(QDir(sandbox.path()).mkpath(place));
    const QString helpFile = sandbox.filePath(QStringLiteral("help/Zentu.qch"));
    QVERIFY(QFile::copy(programHelp().isEmpty() ? kFixture : programHelp(), helpFile));

    const QByteArray saved[] = {qgetenv("TMPDIR"), qgetenv("HOME"), qgetenv("XDG_CONFIG_HOME"),
                                qgetenv("XDG_CACHE_HOME"), qgetenv("XDG_DATA_HOME")};
    auto restore = qScopeGuard([&] {
        const char *names[] = {"TMPDIR", "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME"};
        for (int i = 0; i < 5; ++i) {
            if (saved[i].isNull())
                qunsetenv(names[i]);
            else
                qputenv(names[i], saved[i]);
        }
    });
    qputenv("TMPDIR", sandbox.filePath(QStringLiteral("tmp")).toLocal8Bit());
    qputenv("HOME", sandbox.filePath(QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", sandbox.filePath(QStringLiteral("config")).toLocal8Bit());
    qputenv("XDG_CACHE_HOME", sandbox.filePath(QStringLiteral("cache")).toLocal8Bit());
    qputenv("XDG_DATA_HOME", sandbox.filePath(QStringLiteral("data")).toLocal8Bit());

    {
        HelpSystem help(helpFile);
        QVERIFY(filesBelow(sandbox.path()).size() == places.size() + 1); // folders and the copy
        help.showTopic(QStringLiteral("KI_4_Messwerte.htm"));
        help.showContext(20040);
        auto *query = help.window()->findChild<QHelpSearchQueryWidget *>();
        QTRY_VERIFY_WITH_TIMEOUT(query->isEnabled(), 20000); // search index written

        const QString collection = help.collectionFile();
        QVERIFY2(collection.startsWith(sandbox.filePath(QStringLiteral("tmp/zentu-help-"))),
                 qPrintable(collection));
        for (const char *place : {"home", "config", "cache", "data"})
            QCOMPARE(filesBelow(sandbox.filePath(QLatin1String(place))), QStringList());
        QCOMPARE(filesBelow(sandbox.filePath(QStringLiteral("help"))), QStringList{helpFile});
        QVERIFY(!filesBelow(sandbox.filePath(QStringLiteral("tmp"))).isEmpty());
    }
    // The temporary folder goes with the help system.
    QCOMPARE(filesBelow(sandbox.filePath(QStringLiteral("tmp"))), QStringList());
}

QTEST_MAIN(TestHelpSystem)
#include "tst_helpsystem.moc"
