// The result window: its two ways out and blnBack, the report box (user
// edits kept, no wrapping, Enter and Ctrl+Enter), focus and help.

#include "ergebnisform.h"
#include "formsupport.h"
#include "guitest.h"
#include "hauptform.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QtTest>

using GuiTest::MessageBoxes;

class TestResultWindow : public QObject, private GuiTest::MainWindowFixture
{
    Q_OBJECT

private:
    QPointer<ErgebnisForm> m_form;

    ErgebnisForm *create()
    {
        m_form = new ErgebnisForm(m_main->helpLink(), m_main);
        return m_form;
    }
    void showActive()
    {
        if (!GuiTest::showActive(m_form))
            qWarning("result window did not become active");
    }
    QPlainTextEdit *report() const { return m_form->findChild<QPlainTextEdit *>("TBErgebnis"); }
    QPushButton *button(const char *name) const { return m_form->findChild<QPushButton *>(name); }

private slots:
    void initTestCase() { QVERIFY(showMainWindow()); }

    void cleanupTestCase() { delete m_main; }
    void cleanup() { delete m_form; }

    void initialState()
    {
        create();
        QCOMPARE(m_form->windowTitle(), QString("Berechnugsergebnis"));
        QCOMPARE(m_form->size(), QSize(738, 393));
        QCOMPARE(m_form->minimumSize(), m_form->maximumSize());
        QVERIFY(!(m_form->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(m_form->windowModality(), Qt::WindowModal);
        auto *title = m_form->findChild<QLabel *>("LTitle");
        QCOMPARE(title->text(), QString("Ergebnis"));
        QVERIFY(title->font().bold());
        QVERIFY(title->wordWrap());
        QVERIFY(report()->toPlainText().isEmpty());
        QVERIFY(!report()->isReadOnly());
        QCOMPARE(report()->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(report()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(report()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QVERIFY(!m_form->blnBack);
        QCOMPARE(button("BtnWerteAendern")->text(), QString("Werte ändern"));
        QCOMPARE(button("cmdOK")->text(), QString("Schliessen"));
        QVERIFY(button("cmdOK")->isDefault());
        QCOMPARE(button("BtnHelp")->toolTip(), QString("Hilfe (F1)"));
    }

    void captionsFit()
    {
        create();
        m_form->setTitle("Ergebnis der Berechnug der kritischen Differenz für den Unterschied zwischen zwei "
                         "Testwerten zweier Personen im gleichen Test");
        const QStringList overflowing = GuiTest::overflowingCaptions(m_form);
        QVERIFY2(overflowing.isEmpty(), qPrintable(overflowing.join("; ")));
    }

    void focusAndTabOrder()
    {
        create();
        showActive();
        QCOMPARE(QApplication::focusWidget(), report());
        QStringList order;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, QStringList({"BtnWerteAendern", "cmdOK", "BtnHelp", "TBErgebnis"}));
    }

    void closing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("back");
        QTest::newRow("Werte ändern") << "BtnWerteAendern" << true;
        QTest::newRow("Schliessen") << "cmdOK" << false;
        QTest::newRow("Esc") << "Esc" << false;
        QTest::newRow("Enter in the report") << "Enter" << false;
        QTest::newRow("close request") << "close" << false;
    }

    // Both ways out only hide the window: it keeps its text for the caller.
    void closing()
    {
        QFETCH(QString, action);
        QFETCH(bool, back);

        create();
        m_form->blnBack = !back;
        m_form->appendText("1. Berechnung:\n\n");
        showActive();
        if (action == "Esc")
            QTest::keyClick(report(), Qt::Key_Escape);
        else if (action == "Enter")
            QTest::keyClick(report(), Qt::Key_Return);
        else if (action == "close")
            QVERIFY(m_form->close());
        else
            button(qPrintable(action))->click();
        QVERIFY(!m_form->isVisible());
        QCOMPARE(m_form->blnBack, back);
        QCOMPARE(report()->toPlainText(), QString("1. Berechnung:\n\n"));
    }

    void ctrlEnterStartsNewLine()
    {
        create();
        showActive();
        QTest::keyClicks(report(), "ab");
        QTest::keyClick(report(), Qt::Key_Return, Qt::ControlModifier);
        QTest::keyClicks(report(), "c");
        QCOMPARE(report()->toPlainText(), QString("ab\nc"));
        QVERIFY(m_form->isVisible());
    }

    // A run appends at the end whatever the user typed and wherever the
    // cursor stands.
    void appendKeepsUserText()
    {
        create();
        m_form->appendText("1. Berechnung:\nA\n\n");
        showActive();
        QTest::keyClicks(report(), "Notiz");
        report()->moveCursor(QTextCursor::Start);
        m_form->appendText("2. Berechnung:\nB\n\n");
        QCOMPARE(report()->toPlainText(), QString("1. Berechnung:\nA\n\nNotiz2. Berechnung:\nB\n\n"));
    }

    void longLinesDoNotWrap()
    {
        create();
        m_form->appendText(QString(400, QLatin1Char('x')) + "\n");
        showActive();
        QCOMPARE(report()->document()->lineCount(), 2);
        QVERIFY(report()->horizontalScrollBar()->maximum() > 0);
    }

    void helpTopics_data()
    {
        QTest::addColumn<int>("wType");
        QTest::addColumn<QString>("topic");
        QTest::newRow("KI") << 0 << "KI_5_Interpretationshilfe.htm";
        QTest::newRow("KD1P") << 1 << "KD1P_5_Interpretationshilfe.htm";
        QTest::newRow("KD2P") << 2 << "KD2P_4_Interpretationshilfe.htm";
        QTest::newRow("RCI") << 3 << "RCI_4_Interpretationshilfe.htm";
        QTest::newRow("other") << 7 << "";
    }

    void helpTopics()
    {
        QFETCH(int, wType);
        QFETCH(QString, topic);
        QCOMPARE(ErgebnisForm::helpTopic(wType), topic);
    }

    void helpButtonWithoutHelpFile()
    {
        create();
        showActive();
        MessageBoxes boxes;
        button("BtnHelp")->click();
        QCOMPARE(boxes.texts(), QStringList{m_main->helpMissingText()});
        QCOMPARE(boxes.boxes[0].title, FormSupport::applicationTitle());
        QCOMPARE(boxes.boxes[0].icon, QMessageBox::NoIcon);
        QCOMPARE(boxes.boxes[0].buttonCount, 1);
        QCOMPARE(boxes.boxes[0].parent.data(), m_form.data());
        QVERIFY(m_form->isVisible());
    }
};

QTEST_MAIN(TestResultWindow)
#include "tst_resultwindow.moc"
