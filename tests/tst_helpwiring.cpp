// Help and the Stanine balloon in the program's windows: the balloon on the
// first reliability field, the Help buttons and F1 with the real help file
// and viewer, help without a help file, and help at exit.
//
// CTest runs this program twice: under its own name, and copied to a program
// file named "Zentu", the one name under which closing the main window closes
// the help windows first.

#include "ctooltip.h"
#include "ergebnisform.h"
#include "frmoptions.h"
#include "guitest.h"
#include "hauptform.h"
#include "helpsystem.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

using GuiTest::control;
using GuiTest::MessageBoxes;
using GuiTest::tipWindows;
using GuiTest::toPage;
using GuiTest::whenModal;

namespace {

// The build folder holds the program's help file, as the program folder does.
QString helpFolder()
{
    return QFileInfo(QStringLiteral(ZENTU_QCH)).absolutePath();
}

QList<QWidget *> helpWindows()
{
    QList<QWidget *> found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("HelpWindow"))
            found << w;
    }
    return found;
}

void click(QWidget *window, const char *button)
{
    control<QPushButton>(window, button)->click();
}

// F1 goes to the active window; the help window takes the activation when
// it opens, so the window under test takes it back first.
bool activate(QWidget *window)
{
    QCoreApplication::processEvents();
    QApplication::setActiveWindow(window);
    window->activateWindow();
    return QTest::qWaitForWindowActive(window) && QApplication::activeWindow() == window;
}

QString shownPage(const HauptForm &main)
{
    return main.helpSystem() ? main.helpSystem()->currentUrl().fileName() : QString();
}

const QStringList kStanineLines{
    QStringLiteral("Stanine-Werte sind eine nicht lineare Transformation der Rohwerte."),
    QStringLiteral("Die Reliabilität, die Sie hier eingeben, muss anhand von Stanine-Werten geschätzt worden sein."),
    QStringLiteral("Ist dies nicht der Fall, ist die Reliabilitätsschätzung nicht korrekt."),
    QStringLiteral("Verwenden sie in einem solchen Fall Rohwerte zur Berechnung des Konfidenzintervalls, wenn dies möglich ist."),
};

} // namespace

class TestHelpWiring : public QObject
{
    Q_OBJECT

private slots:
    void stanineHintFollowsTheScoreKind_data();
    void stanineHintFollowsTheScoreKind();
    void f1UsesTheContextIdOfTheActiveWindow_data();
    void f1UsesTheContextIdOfTheActiveWindow();
    void helpButtonsShareOneHelpWindow();
    void withoutHelpFileNothingOpens();
    void closingTheMainWindowClosesHelpUnderItsOwnName();
};

void TestHelpWiring::stanineHintFollowsTheScoreKind_data()
{
    QTest::addColumn<int>("wType");
    QTest::newRow("KI") << 0;
    QTest::newRow("KD1P") << 1;
    QTest::newRow("KD2P") << 2;
    QTest::newRow("RCI") << 3;
}

void TestHelpWiring::stanineHintFollowsTheScoreKind()
{
    QFETCH(int, wType);
    {
        frmOptions wizard(HelpLink{});
        wizard.WType = wType;
        wizard.show();
        QVERIFY(QTest::qWaitForWindowExposed(&wizard));
        auto *reliability = control<QLineEdit>(&wizard, "TBReliabilitaet1");

        // Loading makes the balloon object, but no balloon yet.
        QVERIFY(wizard.objTip);
        QCOMPARE(wizard.objTip->Style(), 1);
        QCOMPARE(wizard.objTip->Icon(), 1);
        QVERIFY(tipWindows().isEmpty());

        // Arrival with Stanine: one balloon, bound to the first reliability field.
        toPage(&wizard, 2);
        control<QRadioButton>(&wizard, "OptionStaine")->setChecked(true);
        click(&wizard, "cmdNext");
        QCOMPARE(wizard.intCurrentPage, 3);
        QCOMPARE(tipWindows().size(), 1);
        TipWindow *tip = tipWindows().first();
        QCOMPARE(wizard.objTip->tipWindow(), tip);
        QCOMPARE(tip->tool(), reliability);
        QVERIFY(tip->isBalloon());
        QCOMPARE(tip->titleIcon(), 1);
        QCOMPARE(tip->title(), QStringLiteral("Hinweis"));
        QCOMPARE(tip->lines(), kStanineLines);
        QCOMPARE(wizard.objTip->TipText(), kStanineLines.join(QStringLiteral("\r\n")));

        // It shows when the pointer rests on the field (after the default delay).
        QCursor::setPos(reliability->mapToGlobal(reliability->rect().center()));
        QTRY_VERIFY_WITH_TIMEOUT(tip->isVisible(), 3000);
        QCursor::setPos(wizard.geometry().bottomRight() + QPoint(50, 50));
        QTRY_VERIFY(!tip->isVisible());

        // Back: the field is hidden, and the balloon with it.
        click(&wizard, "cmdPrev");
        QCOMPARE(tipWindows().size(), 1);
        QVERIFY(!tip->isVisible());
        // IQ and forward: gone.
        control<QRadioButton>(&wizard, "OptionIQ")->setChecked(true);
        click(&wizard, "cmdNext");
        QVERIFY(tipWindows().isEmpty());
        QVERIFY(!wizard.objTip->tipWindow());
        // Stanine again: exactly one.
        click(&wizard, "cmdPrev");
        control<QRadioButton>(&wizard, "OptionStaine")->setChecked(true);
        click(&wizard, "cmdNext");
        QCOMPARE(tipWindows().size(), 1);
        QCOMPARE(tipWindows().first()->tool(), reliability);
        // Back and forward with Stanine still chosen: still exactly one.
        click(&wizard, "cmdPrev");
        click(&wizard, "cmdNext");
        QCOMPARE(tipWindows().size(), 1);
    }
    // The wizard's end takes its balloon along.
    QVERIFY(tipWindows().isEmpty());
}

void TestHelpWiring::f1UsesTheContextIdOfTheActiveWindow_data()
{
    QTest::addColumn<int>("wType");
    QTest::addColumn<int>("pageId");
    QTest::addColumn<QString>("pageTopic");
    QTest::addColumn<QString>("resultTopic");

    QTest::newRow("KI") << 0 << 20040 << "KI_4_Messwerte.htm" << "KI_5_Interpretationshilfe.htm";
    QTest::newRow("KD2P") << 2 << 40030 << "KD2P_3_Messwert.htm" << "KD2P_4_Interpretationshilfe.htm";
    QTest::newRow("RCI") << 3 << 50030 << "RCI_3_Messwerte.htm" << "RCI_4_Interpretationshilfe.htm";
}

void TestHelpWiring::f1UsesTheContextIdOfTheActiveWindow()
{
    QFETCH(int, wType);
    QFETCH(int, pageId);
    QFETCH(QString, pageTopic);
    QFETCH(QString, resultTopic);

    HauptForm main(helpFolder());
    QVERIFY(main.blnHelpAvailable);
    main.show();
    QVERIFY(activate(&main));

    QString afterWizardF1;
    QString afterResultF1;
    int wizardId = 0;
    whenModal<frmOptions>([&](frmOptions *wizard) {
        toPage(wizard, 3);
        wizardId = wizard->helpContextId();
        if (!activate(wizard))
            return;
        QTest::keyClick(wizard, Qt::Key_F1);
        afterWizardF1 = shownPage(main);

        // The fields hold numbers, so the run goes through to the result window.
        whenModal<ErgebnisForm>([&](ErgebnisForm *result) {
            if (activate(result)) {
                QTest::keyClick(result, Qt::Key_F1);
                afterResultF1 = shownPage(main);
            }
            click(result, "cmdOK");
        });
        click(wizard, "cmdFinish");
    });
    const char *const analysisButtons[] = {"BtnKonfidenzintervall", "BtnKritischeDifferenzEinePerson",
                                           "BtnKritischeDifferenzZweiPersonen", "BtnRCI"};
    click(&main, analysisButtons[wType]);

    QCOMPARE(wizardId, pageId);
    QCOMPARE(afterWizardF1, pageTopic);
    QCOMPARE(afterResultF1, resultTopic);
    // The help window outlives the wizard that asked for it.
    QTRY_VERIFY(main.findChildren<frmOptions *>().isEmpty());
    QVERIFY(main.helpSystem()->window()->isVisible());
    QCOMPARE(helpWindows().size(), 1);

    // F1 in the main window: its own id, the start page, in the same window.
    QVERIFY(activate(&main));
    QTest::keyClick(&main, Qt::Key_F1);
    QCOMPARE(shownPage(main), QStringLiteral("Allgemein.htm"));
    QCOMPARE(helpWindows().size(), 1);
}

void TestHelpWiring::helpButtonsShareOneHelpWindow()
{
    HauptForm main(helpFolder());
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    QVERIFY(!main.helpSystem()); // nothing set up before help is asked for

    click(&main, "BtnHelp");
    QCOMPARE(shownPage(main), QStringLiteral("Allgemein.htm"));
    QWidget *window = main.helpSystem()->window();
    QVERIFY(window->isVisible());

    // KD2P starts on page 1: its Help button and F1 agree on the topic.
    QString byButton;
    QString byKey;
    whenModal<frmOptions>([&](frmOptions *wizard) {
        click(wizard, "BtnHelp");
        byButton = shownPage(main);
        main.helpSystem()->showTopic(QString());
        if (activate(wizard)) {
            QTest::keyClick(wizard, Qt::Key_F1);
            byKey = shownPage(main);
        }
        click(wizard, "cmdCancel");
    });
    click(&main, "BtnKritischeDifferenzZweiPersonen");
    QCOMPARE(byButton, QStringLiteral("KD2P_1_Konfidenzintervallsart.htm"));
    QCOMPARE(byKey, QStringLiteral("KD2P_1_Konfidenzintervallsart.htm"));
    QCOMPARE(main.helpSystem()->window(), window);
    QCOMPARE(helpWindows().size(), 1);
}

void TestHelpWiring::withoutHelpFileNothingOpens()
{
    QTemporaryDir emptyFolder;
    HauptForm main(emptyFolder.path());
    main.show();
    QVERIFY(activate(&main));

    {
        MessageBoxes boxes;
        click(&main, "BtnHelp");
        QCOMPARE(boxes.boxes.size(), 1);
        QVERIFY(boxes.boxes[0].text.startsWith(QStringLiteral("Die Hilfe ist nicht verfügbar.")));
        QCOMPARE(boxes.boxes[0].buttonCount, 1);
        QVERIFY(boxes.boxes[0].hasOk);
    }
    QVERIFY(!main.helpSystem());
    QVERIFY(helpWindows().isEmpty());

    // F1 opens nothing and says nothing.
    MessageBoxes boxes;
    QTest::keyClick(&main, Qt::Key_F1);
    QTest::qWait(100);
    QVERIFY(boxes.boxes.isEmpty());
    QVERIFY(!main.helpSystem());
    QVERIFY(helpWindows().isEmpty());
}

void TestHelpWiring::closingTheMainWindowClosesHelpUnderItsOwnName()
{
    const QString programName = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    const bool ownName = programName == QLatin1String("Zentu");
    qInfo("program file: %s", qPrintable(programName));

    HauptForm main(helpFolder());
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    click(&main, "BtnHelp");
    QPointer<QWidget> window = main.helpSystem()->window();
    QVERIFY(window->isVisible());

    QVERIFY(main.close());
    QVERIFY(!main.isVisible());
    QCOMPARE(window->isVisible(), !ownName);
}

QTEST_MAIN(TestHelpWiring)
#include "tst_helpwiring.moc"
