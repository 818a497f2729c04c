// The help viewer on real help files: the program's own Zentu.qch and a
// two-page fixture whose links, styles and words are known. CTest gives the
// offscreen platform a desktop-sized screen (data/offscreen-screen.json), so
// that the help window has room beside another window.
#include <QApplication>
#include <QDirIterator>
#include <QFontDatabase>
#include <QHelpContentWidget>
#include <QHelpEngine>
#include <QHelpIndexWidget>
#include <QHelpSearchEngine>
#include <QHelpSearchQueryWidget>
#include <QHelpSearchResultWidget>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextFragment>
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

QRect availableArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// A plain window standing in for the wizard or the main window that asks
// for help: shown, active, with its frame where the window system put it.
struct Requester {
    QWidget widget;
    Requester(const QRect &geometry)
    {
        widget.setWindowTitle(QStringLiteral("fragt nach Hilfe"));
        widget.setGeometry(geometry);
        widget.show();
        widget.activateWindow();
    }
    bool waitActive() { return QTest::qWaitForWindowActive(&widget); }
};

QTextImageFormat firstImage(QTextBrowser *browser)
{
    for (QTextBlock block = browser->document()->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                return it.fragment().charFormat().toImageFormat();
        }
    }
    return {};
}

// The size the page gives the first picture on it.
QSizeF firstImageSize(QTextBrowser *browser)
{
    const QTextImageFormat image = firstImage(browser);
    return {image.width(), image.height()};
}

QString firstImageName(QTextBrowser *browser)
{
    return firstImage(browser).name();
}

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

    void placeBeside_data();
    void placeBeside();
    void opensBesideTheWindowThatAsked();
    void opensAtTheRightEdgeWithoutRoomBeside();
    void keepsItsPlaceAndSizeForTheSession();
    void picturesFitThePageWidth();
    void contentsAndPagesShareTheSystemFont();
    void accessKeysAreUnique();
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

void TestHelpSystem::placeBeside_data()
{
    QTest::addColumn<QRect>("requester");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    const QSize help = HelpSystem::defaultSize(); // 960 x 680
    const QRect fullHd(0, 0, 1920, 1080);

    QTest::newRow("room on the right: beside it, top aligned")
        << QRect(100, 100, 500, 400) << fullHd << QRect(QPoint(608, 100), help);
    QTest::newRow("room only on the left")
        << QRect(1300, 50, 500, 400) << fullHd << QRect(QPoint(332, 50), help);
    QTest::newRow("just room on the left")
        << QRect(968, 0, 600, 400) << fullHd << QRect(QPoint(0, 0), help);
    QTest::newRow("one pixel short on the left and no room right: right edge")
        << QRect(967, 0, 600, 400) << fullHd << QRect(QPoint(960, 0), help);
    QTest::newRow("centred wizard on 1280 x 1024: right edge")
        << QRect(390, 312, 500, 400) << QRect(0, 0, 1280, 1024) << QRect(QPoint(320, 312), help);
    QTest::newRow("requester low on the screen: moved up to fit")
        << QRect(100, 700, 500, 300) << fullHd << QRect(QPoint(608, 400), help);
    QTest::newRow("requester above the work area: moved down into it")
        << QRect(100, -50, 500, 300) << QRect(0, 30, 1920, 1050) << QRect(QPoint(608, 30), help);
    QTest::newRow("screen smaller than the window: shrunk to the screen")
        << QRect(100, 100, 300, 200) << QRect(0, 0, 800, 600) << QRect(0, 0, 800, 600);
    QTest::newRow("second screen to the right of the first")
        << QRect(1950, 100, 500, 400) << QRect(1920, 0, 1280, 1024) << QRect(QPoint(2240, 100), help);
}

void TestHelpSystem::placeBeside()
{
    QFETCH(QRect, requester);
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    const QRect placed = HelpSystem::placeBeside(requester, HelpSystem::defaultSize(), available);
    QCOMPARE(placed, expected);
    QVERIFY(available.contains(placed));
}

void TestHelpSystem::opensBesideTheWindowThatAsked()
{
    const QRect area = availableArea();
    if (area.width() < 1400 || area.height() < 720)
        QSKIP("the screen has no room for the help window beside another window");

    Requester wizard(QRect(area.topLeft() + QPoint(20, 40), QSize(400, 300)));
    QVERIFY(wizard.waitActive());
    HelpSystem help(kFixture);
    help.showContext(20040); // as F1 does: the active window asked
    QWidget *window = help.window();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    const QRect asked = wizard.widget.frameGeometry();
    const QRect helpFrame = window->frameGeometry();
    QVERIFY2(!helpFrame.intersects(asked), "the help window hides the window that asked for it");
    QVERIFY(helpFrame.left() > asked.right());
    QCOMPARE(helpFrame.top(), asked.top());
    QCOMPARE(window->size(), HelpSystem::defaultSize());
    QVERIFY(area.contains(helpFrame));
}

void TestHelpSystem::opensAtTheRightEdgeWithoutRoomBeside()
{
    const QRect area = availableArea();
    if (area.width() < HelpSystem::defaultSize().width() + 100)
        QSKIP("the screen is narrower than the help window");

    // A window in the middle, too wide to leave room for help on either side.
    QRect middle(QPoint(0, 0), QSize(area.width() / 2, 300));
    middle.moveCenter(area.center());
    Requester wizard(middle);
    QVERIFY(wizard.waitActive());
    HelpSystem help(kFixture);
    help.showTopic(QString(), &wizard.widget);
    QVERIFY(QTest::qWaitForWindowExposed(help.window()));
    const QRect helpFrame = help.window()->frameGeometry();
    QCOMPARE(helpFrame.right(), area.right());
    QCOMPARE(helpFrame.top(), wizard.widget.frameGeometry().top());
    QVERIFY(area.contains(helpFrame));
}

void TestHelpSystem::keepsItsPlaceAndSizeForTheSession()
{
    const QRect area = availableArea();
    if (area.width() < 1400 || area.height() < 720)
        QSKIP("the screen has no room for the help window beside another window");

    HelpSystem help(kFixture);
    {
        Requester mainWindow(QRect(area.topLeft() + QPoint(20, 40), QSize(400, 300)));
        QVERIFY(mainWindow.waitActive());
        help.showTopic(QString());
    }
    QWidget *window = help.window();
    QVERIFY(QTest::qWaitForWindowExposed(window));

    // The user gives it another size and place ...
    const QRect chosen(area.topLeft() + QPoint(300, 60), QSize(700, 500));
    window->setGeometry(chosen);
    QTRY_COMPARE(window->geometry(), chosen);

    // ... which a request from another window, elsewhere, leaves alone ...
    Requester wizard(QRect(area.topLeft() + QPoint(area.width() - 450, 300), QSize(400, 300)));
    QVERIFY(wizard.waitActive());
    help.showContext(20040);
    QCOMPARE(window->geometry(), chosen);

    // ... and which survives closing the window.
    window->close();
    QVERIFY(!window->isVisible());
    wizard.widget.activateWindow();
    QVERIFY(wizard.waitActive());
    help.showTopic(QStringLiteral("KI_4_Messwerte.htm"));
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(help.window(), window);
    QCOMPARE(window->geometry(), chosen);
}

void TestHelpSystem::picturesFitThePageWidth()
{
    if (programHelp().isEmpty())
        QSKIP("the program's help file is not built");

    // The chart of the interval interpretations is 720 pixels wide: wider
    // than the page in a help window of the size it opens with.
    HelpSystem help(programHelp());
    help.showTopic(QStringLiteral("KI_5_Interpretationshilfe.htm"));
    QTextBrowser *browser = browserOf(help);
    QVERIFY(QTest::qWaitForWindowExposed(help.window()));
    QVERIFY(browser->viewport()->width() < 720);

    QTRY_VERIFY(firstImageSize(browser).width() < 720);
    const QSizeF fitted = firstImageSize(browser);
    QVERIFY(fitted.width() > 0);
    QVERIFY2(qAbs(fitted.height() / fitted.width() - 290.0 / 720.0) < 0.01, "the picture is distorted");
    QCOMPARE(browser->horizontalScrollBar()->maximum(), 0);
    // What is drawn is a copy scaled to that width (smoothly, not column by
    // column while painting), in the screen's pixels.
    const QImage drawn = browser->document()
                             ->resource(QTextDocument::ImageResource, QUrl(firstImageName(browser)))
                             .value<QImage>();
    QCOMPARE(drawn.width(), qRound(fitted.width() * browser->devicePixelRatioF()));

    // A wider window gives the picture its own size back, and no wider.
    help.window()->resize(1600, 800);
    QTRY_COMPARE(firstImageSize(browser), QSizeF(720, 290));
    QCOMPARE(browser->horizontalScrollBar()->maximum(), 0);

    // The next page with the same picture is fitted when it is shown.
    help.window()->resize(HelpSystem::defaultSize());
    help.showTopic(QStringLiteral("Allgemein.htm"));
    help.showTopic(QStringLiteral("KI_5_Interpretationshilfe.htm"));
    QTRY_VERIFY(firstImageSize(browser).width() < 720);
    QCOMPARE(browser->horizontalScrollBar()->maximum(), 0);
}

void TestHelpSystem::contentsAndPagesShareTheSystemFont()
{
    if (programHelp().isEmpty())
        QSKIP("the program's help file is not built");

    // The program's windows use a small dialog font of their own.
    QFont dialogFont(QStringLiteral("Liberation Sans Narrow"));
    dialogFont.setPointSizeF(8.25);
    const QFont saved = QApplication::font();
    QApplication::setFont(dialogFont);
    auto restore = qScopeGuard([&] { QApplication::setFont(saved); });

    HelpSystem help(programHelp());
    help.showTopic(QStringLiteral("Allgemein.htm"));
    QWidget *window = help.window();
    auto *contents = window->findChild<QHelpContentWidget *>();
    QTextBrowser *browser = browserOf(help);
    QVERIFY(contents && browser);

    const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    QCOMPARE(contents->font().family(), system.family());
    QCOMPARE(contents->font().pointSizeF(), system.pointSizeF());

    // The running text of a page: the first paragraph after the heading.
    QTextBlock block = browser->document()->begin();
    while (block.isValid() && !block.text().startsWith(QStringLiteral("Zentu unterstützt")))
        block = block.next();
    QVERIFY2(block.isValid(), "the start page's first paragraph is missing");
    const QFont text = block.charFormat().font().resolve(browser->document()->defaultFont());
    QCOMPARE(text.family(), contents->font().family());
    QCOMPARE(text.pointSizeF(), contents->font().pointSizeF());
}

void TestHelpSystem::accessKeysAreUnique()
{
    HelpSystem help(kFixture);
    help.showTopic(QString());
    QWidget *window = help.window();
    QVERIFY(QTest::qWaitForWindowActive(window));
    // The search line takes the cursor once the search index is built.
    auto *query = window->findChild<QHelpSearchQueryWidget *>();
    QTRY_VERIFY_WITH_TIMEOUT(query->isEnabled(), 20000);

    // Every access key of the window: tabs, captions, buttons.
    QMultiMap<QChar, QString> keys;
    auto collect = [&keys](const QString &text) {
        const qsizetype amp = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
        if (amp >= 0)
            keys.insert(text.at(amp + 1).toLower(), text);
    };
    auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("HelpTabs"));
    QVERIFY(tabs);
    for (int i = 0; i < tabs->count(); ++i)
        collect(tabs->tabText(i));
    for (QLabel *label : window->findChildren<QLabel *>())
        collect(label->text());
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>())
        collect(button->text());
    for (QAction *action : window->findChildren<QAction *>())
        collect(action->text());
    for (QChar key : keys.uniqueKeys()) {
        QVERIFY2(keys.count(key) == 1,
                 qPrintable(QStringLiteral("Alt+%1 is taken by: %2").arg(key.toUpper(), QStringList(keys.values(key)).join(QStringLiteral(", ")))));
    }

    // With real keys: the tabs in turn, from wherever the cursor is.
    auto altKey = [](Qt::Key key) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QTest::keyClick(focus, key, Qt::AltModifier);
    };
    altKey(Qt::Key_N);
    QCOMPARE(tabs->currentIndex(), 1);
    QCOMPARE(QApplication::focusWidget()->objectName(), QStringLiteral("HelpIndexFilter"));
    // Alt+S on the index page goes to the search, not to a field of this page.
    altKey(Qt::Key_S);
    QCOMPARE(tabs->currentIndex(), 2);
    QVERIFY(query->isAncestorOf(QApplication::focusWidget()));
    altKey(Qt::Key_I);
    QCOMPARE(tabs->currentIndex(), 0);
}

QTEST_MAIN(TestHelpSystem)
#include "tst_helpsystem.moc"
