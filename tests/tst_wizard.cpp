// The input wizard: pages, navigation, default button, focus and help ids,
// the field rules by kind, method and kind of score, and the calculation run
// with its messages and the result window.

#include "calculation.h"
#include "ergebnisform.h"
#include "formsupport.h"
#include "frmoptions.h"
#include "guitest.h"
#include "hauptform.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <algorithm>

using GuiTest::MessageBoxes;
using GuiTest::whenModal;

namespace {

const char *const kFields[] = {"Beobachteterwert1", "Beobachteterwert2", "Reliabilitaet1",
                               "Reliabilitaet2",    "Mittelwert",        "Standardabweichung",
                               "Korrelation"};

QString message(const QString &name)
{
    return QStringLiteral("Bitte geben sie eine Zahl in dem Feld >>%1<< ein.").arg(name);
}

} // namespace

class TestWizard : public QObject, private GuiTest::WizardFixture
{
    Q_OBJECT

private:
    // Focus, Tab, Enter and access keys are tested here: each opening waits
    // until the wizard holds the keyboard.
    frmOptions *open(int wType) { return openWizard(wType, Activation::WaitUntilActive); }

    QPushButton *button(const QString &name) const { return control<QPushButton>(name); }
    QRadioButton *option(const QString &name) const { return control<QRadioButton>(name); }
    QLineEdit *box(const QString &field) const { return control<QLineEdit>("TB" + field); }
    QLabel *label(const QString &field) const { return control<QLabel>("L" + field); }

    // The index of the only visible page, or -1.
    int visiblePage() const
    {
        int shown = -1;
        for (int i = 0; i < 4; ++i) {
            if (m_wizard->FramePropertyPages[i]->isVisible()) {
                if (shown != -1)
                    return -1;
                shown = i;
            }
        }
        return shown;
    }

    void verifyPage(int page, int firstPage, int contextId)
    {
        QCOMPARE(m_wizard->intCurrentPage, page);
        QCOMPARE(visiblePage(), page);
        QCOMPARE(button("cmdPrev")->isEnabled(), page > firstPage);
        QCOMPARE(button("cmdNext")->isEnabled(), page < 3);
        QCOMPARE(button("cmdFinish")->isEnabled(), page == 3);
        QCOMPARE(button("cmdNext")->isDefault(), page < 3);
        QCOMPARE(button("cmdFinish")->isDefault(), page == 3);
        QCOMPARE(m_wizard->helpContextId(), contextId);
    }

    // What the run must compute for the wizard's default selections and
    // these field texts.
    static Calculation::Result expectedRun(int wType, const QStringList &texts, int number,
                                           bool twoSided = true, const QString &level = "95")
    {
        Calculation::Input input;
        input.WType = wType;
        for (int i = 0; i < Calculation::FieldCount; ++i)
            input.texts[i] = texts[i];
        input.captions = Calculation::valuePageCaptions(wType);
        input.level = level;
        input.twoSided = twoSided;
        input.method = Calculation::Method::Aequivalenz;
        input.scoreKind = Calculation::ScoreKind::IQ;
        Calculation::Result result = Calculation::run(input, number);
        result.block.replace("\r\n", "\n");
        return result;
    }

    QStringList fieldTexts() const
    {
        QStringList texts;
        for (const char *field : kFields)
            texts << box(field)->text();
        return texts;
    }

private slots:
    void initTestCase() { QVERIFY(showMainWindow()); }

    void cleanupTestCase() { delete m_main; }

    void cleanup()
    {
        delete m_wizard;
        QVERIFY(!QApplication::activeModalWidget() || !QApplication::activeModalWidget()->isVisible());
    }

    void initialState()
    {
        open(Calculation::KD1P);
        QCOMPARE(m_wizard->windowTitle(), QString("Optionen"));
        QCOMPARE(m_wizard->size(), QSize(410, 397));
        QCOMPARE(m_wizard->minimumSize(), m_wizard->maximumSize());
        QVERIFY(!(m_wizard->windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(m_wizard->windowModality(), Qt::WindowModal);
        QVERIFY(option("OptionAequivalenzhyptohese")->isChecked());
        QVERIFY(option("OptionZweiseitig")->isChecked());
        QVERIFY(option("OptionIQ")->isChecked());
        auto *level = control<QComboBox>("ComboSicherheitswahrscheinlichkeit");
        QVERIFY(!level->isEditable());
        QCOMPARE(level->currentText(), QString("95"));
        QStringList items;
        for (int i = 0; i < level->count(); ++i) {
            items << level->itemText(i);
            QCOMPARE(level->itemData(i).toInt(), level->itemText(i).toInt());
        }
        QCOMPARE(items, QStringList({"99", "95", "90", "80"}));
        for (const char *field : kFields)
            QCOMPARE(box(field)->text(), QString("0"));
        QCOMPARE(m_wizard->intCalcNumber, qint16(1));
        QCOMPARE(m_wizard->resultWindow(), nullptr);
    }

    void navigation_data()
    {
        QTest::addColumn<int>("wType");
        QTest::addColumn<int>("firstPage");
        QTest::addColumn<int>("firstId");
        QTest::addColumn<QString>("firstFocus");
        QTest::newRow("KI") << 0 << 0 << 20010 << "OptionAequivalenzhyptohese";
        QTest::newRow("KD1P") << 1 << 0 << 30010 << "OptionAequivalenzhyptohese";
        QTest::newRow("KD2P") << 2 << 1 << 40010 << "OptionEinseitig";
        QTest::newRow("RCI") << 3 << 1 << 50010 << "OptionEinseitig";
    }

    void navigation()
    {
        QFETCH(int, wType);
        QFETCH(int, firstPage);
        QFETCH(int, firstId);
        QFETCH(QString, firstFocus);

        open(wType);
        QCOMPARE(m_wizard->intFirstPage, qint16(firstPage));
        QCOMPARE(m_wizard->intLastPage, qint16(3));
        verifyPage(firstPage, firstPage, firstId);
        QCOMPARE(QApplication::focusWidget(), control<QWidget>(firstFocus));

        const char *focusAfterNext[] = {nullptr, "OptionEinseitig", "OptionIQ", "TBBeobachteterwert1"};
        for (int page = firstPage + 1; page <= 3; ++page) {
            next();
            verifyPage(page, firstPage, firstId + 10 * (page - firstPage));
            QCOMPARE(QApplication::focusWidget(), control<QWidget>(focusAfterNext[page]));
        }
        // Weiter is disabled on the last page; the counter cannot run past it.
        next();
        QCOMPARE(m_wizard->intCurrentPage, qint16(3));

        for (int page = 2; page >= firstPage; --page) {
            back();
            verifyPage(page, firstPage, firstId + 10 * (page - firstPage));
        }
        back();
        verifyPage(firstPage, firstPage, firstId);
    }

    // Tab runs through the enabled controls of the shown page, then the
    // buttons, in the forms' order.
    void tabOrderOnValuesPage()
    {
        open(Calculation::KD1P);
        toPage(3);
        QStringList order;
        for (int i = 0; i < 9; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            order << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(order, QStringList({"TBBeobachteterwert2", "TBReliabilitaet1", "TBReliabilitaet2", "cmdCancel",
                                     "cmdPrev", "cmdFinish", "BtnHelp", "TBBeobachteterwert1",
                                     "TBBeobachteterwert2"}));
    }

    // Arriving at the values page, the first field's "0" is selected, so that
    // typing replaces it.
    void typingOnArrivalReplacesPreset()
    {
        open(Calculation::KI);
        toPage(3);
        QTest::keyClicks(QApplication::focusWidget(), "110");
        QCOMPARE(control<QLineEdit>("TBBeobachteterwert1")->text(), QStringLiteral("110"));
    }

    // At the program font every caption fits its control, also the ones
    // that the field rules put in.
    void captionsFit_data()
    {
        QTest::addColumn<int>("wType");
        QTest::addColumn<int>("page");
        QTest::newRow("KI") << 0 << 0;
        QTest::newRow("KD1P") << 1 << 0;
        QTest::newRow("RCI values") << 3 << 3;
    }

    void captionsFit()
    {
        QFETCH(int, wType);
        QFETCH(int, page);
        open(wType);
        toPage(page);
        const QStringList overflowing = GuiTest::overflowingCaptions(m_wizard);
        QVERIFY2(overflowing.isEmpty(), qPrintable(overflowing.join("; ")));
    }

    void helpTopics_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("wType");
        QTest::addColumn<QString>("topic");
        const char *const rows[][4] = {
            {"KI_1_Berechnungsart.htm", "KD1P_1_Berechnungsart.htm", "", ""},
            {"KI_2_Konfidenzintervallsart.htm", "KD1P_2_Konfidenzintervallsart.htm",
             "KD2P_1_Konfidenzintervallsart.htm", "RCI_1_Konfidenzintervallsart.htm"},
            {"KI_3_Messwerteart.htm", "KD1P_3_Messwerteart.htm", "KD2P_2_Messwerteart.htm",
             "RCI_2_Messwerteart.htm"},
            {"KI_4_Messwerte.htm", "KD1P_4_Messwert.htm", "KD2P_3_Messwert.htm", "RCI_3_Messwerte.htm"},
        };
        for (int page = 0; page < 4; ++page) {
            for (int kind = 0; kind < 4; ++kind) {
                QTest::addRow("page %d kind %d", page, kind) << page << kind << QString(rows[page][kind]);
            }
        }
        QTest::newRow("unknown kind") << 1 << 4 << QString();
        QTest::newRow("unknown page") << 4 << 0 << QString();
    }

    void helpTopics()
    {
        QFETCH(int, page);
        QFETCH(int, wType);
        QFETCH(QString, topic);
        QCOMPARE(frmOptions::helpTopic(page, wType), topic);
    }

    void valuesPageByKind_data()
    {
        QTest::addColumn<int>("wType");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("enabled"); // one digit per row of the values page
        QTest::addColumn<bool>("msAnalyse");
        QTest::addColumn<QStringList>("methods");
        const QStringList plain = {"Äquivalenzhyptohese", "Regressionshypothese"};
        QTest::newRow("KI") << 0
                            << QStringList{"beobachteter Wert:", "beobachteter Wert 2:", "Reliabilität:",
                                           "Reliabilität 2:", "Mittelwert:", "Standardabweichung:",
                                           "Korrelation:"}
                            << "1010000" << false << plain;
        QTest::newRow("KD1P") << 1
                              << QStringList{"beobachteter Wert 1:", "beobachteter Wert 2:", "Reliabilität 1:",
                                             "Reliabilität 2:", "Mittelwert:", "Standardabweichung:",
                                             "Korrelation:"}
                              << "1111000" << true
                              << QStringList{"messfehlerkritisch", "valenzkritisch"};
        QTest::newRow("KD2P") << 2
                              << QStringList{"beobachteter Wert 1:", "beobachteter Wert 2:", "Reliabilität:",
                                             "Reliabilität 2:", "Mittelwert:", "Standardabweichung:",
                                             "Korrelation:"}
                              << "1110000" << false << plain;
        QTest::newRow("RCI") << 3
                             << QStringList{"Wert Zeitpunkt 1: ", "Wert Zeitpunkt 2: ", "Reliabilität:",
                                            "Reliabilität 2:", "Mittelwert:", "Standardabweichung Norm: ",
                                            "Korrelation:"}
                             << "1110000" << false << plain;
    }

    void valuesPageByKind()
    {
        QFETCH(int, wType);
        QFETCH(QStringList, captions);
        QFETCH(QString, enabled);
        QFETCH(bool, msAnalyse);
        QFETCH(QStringList, methods);

        open(wType);
        QCOMPARE(option("OptionMSAnalyse")->isEnabled(), msAnalyse);
        QCOMPARE(option("OptionAequivalenzhyptohese")->text(), methods[0]);
        QCOMPARE(option("OptionRegressionshypothese")->text(), methods[1]);
        QCOMPARE(option("OptionMSAnalyse")->text(),
                 QString("Messfehler- und valenzkritische Analyse von Testwertdifferenzen"));

        // Twice: going back to the first page and forward again must not
        // compound any relabelling.
        for (int round = 0; round < 2; ++round) {
            toPage(3);
            for (int row = 0; row < 7; ++row) {
                QCOMPARE(label(kFields[row])->text(), captions[row]);
                QCOMPARE(label(kFields[row])->isEnabled(), enabled[row] == '1');
                QCOMPARE(box(kFields[row])->isEnabled(), enabled[row] == '1');
            }
            QCOMPARE(box("Korrelation")->text(), QString("0"));
            toPage(m_wizard->intFirstPage);
        }
    }

    void scorePresets_data()
    {
        QTest::addColumn<int>("wType");
        QTest::addColumn<QString>("score");
        QTest::addColumn<QString>("mean");
        QTest::addColumn<QString>("sd");
        QTest::addColumn<bool>("meanEnabled");
        QTest::addColumn<bool>("sdEnabled");
        QTest::newRow("KI raw") << 0 << "OptionRohwert" << "0" << "0" << true << true;
        QTest::newRow("KD1P raw") << 1 << "OptionRohwert" << "0" << "0" << true << true;
        QTest::newRow("KD2P raw") << 2 << "OptionRohwert" << "0" << "0" << false << true;
        QTest::newRow("RCI raw") << 3 << "OptionRohwert" << "0" << "0" << false << true;
        QTest::newRow("KI IQ") << 0 << "OptionIQ" << "100" << "15" << false << false;
        QTest::newRow("KD1P standard score") << 1 << "OptionStandardwert" << "100" << "10" << false << false;
        QTest::newRow("KD2P T") << 2 << "OptionTWert" << "50" << "10" << false << false;
        QTest::newRow("RCI Centil") << 3 << "OptionCentilwerte" << "5" << "2" << false << false;
        QTest::newRow("KI Sten") << 0 << "OptionSten" << "5,5" << "2" << false << false;
        QTest::newRow("KD2P Stanine") << 2 << "OptionStaine" << "5" << "2" << false << false;
    }

    void scorePresets()
    {
        QFETCH(int, wType);
        QFETCH(QString, score);
        QFETCH(QString, mean);
        QFETCH(QString, sd);
        QFETCH(bool, meanEnabled);
        QFETCH(bool, sdEnabled);

        open(wType);
        toPage(2);
        option(score)->click();
        next();
        QCOMPARE(box("Mittelwert")->text(), mean);
        QCOMPARE(box("Standardabweichung")->text(), sd);
        QCOMPARE(box("Mittelwert")->isEnabled(), meanEnabled);
        QCOMPARE(label("Mittelwert")->isEnabled(), meanEnabled);
        QCOMPARE(box("Standardabweichung")->isEnabled(), sdEnabled);
        QCOMPARE(label("Standardabweichung")->isEnabled(), sdEnabled);
    }

    void rawScoreKeepsEarlierPreset()
    {
        open(Calculation::KI);
        toPage(3);
        QCOMPARE(box("Mittelwert")->text(), QString("100"));
        QVERIFY(!box("Mittelwert")->isEnabled());
        back();
        option("OptionRohwert")->click();
        next();
        QVERIFY(box("Mittelwert")->isEnabled());
        QVERIFY(box("Standardabweichung")->isEnabled());
        QCOMPARE(box("Mittelwert")->text(), QString("100"));
        QCOMPARE(box("Standardabweichung")->text(), QString("15"));
    }

    void methodRule_data()
    {
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("correlation");
        QTest::addColumn<bool>("raw");
        QTest::newRow("messfehlerkritisch") << "OptionAequivalenzhyptohese" << false << true;
        QTest::newRow("valenzkritisch") << "OptionRegressionshypothese" << true << true;
        QTest::newRow("MS analysis") << "OptionMSAnalyse" << true << false;
    }

    void methodRule()
    {
        QFETCH(QString, method);
        QFETCH(bool, correlation);
        QFETCH(bool, raw);

        open(Calculation::KD1P);
        option(method)->click();
        next();
        QCOMPARE(label("Korrelation")->isEnabled(), correlation);
        QCOMPARE(box("Korrelation")->isEnabled(), correlation);
        for (const char *field : {"Reliabilitaet1", "Reliabilitaet2"}) {
            QVERIFY(label(field)->isEnabled());
            QVERIFY(box(field)->isEnabled());
        }
        QCOMPARE(option("OptionRohwert")->isEnabled(), raw);
    }

    void msAnalyseReplacesRawScore()
    {
        open(Calculation::KD1P);
        toPage(2);
        option("OptionRohwert")->click();
        toPage(0);
        option("OptionMSAnalyse")->click();
        next();
        QVERIFY(!option("OptionRohwert")->isEnabled());
        QVERIFY(option("OptionIQ")->isChecked());
        QVERIFY(!option("OptionRohwert")->isChecked());

        back();
        option("OptionAequivalenzhyptohese")->click();
        next();
        QVERIFY(option("OptionRohwert")->isEnabled());
        QVERIFY(option("OptionIQ")->isChecked()); // not restored
    }

    void failingFields_data()
    {
        QTest::addColumn<int>("wType");
        QTest::addColumn<QStringList>("texts"); // field texts to set, "-" keeps a field
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QString>("focused"); // the field the focus goes to afterwards
        QTest::newRow("all seven empty") << 1 << QStringList(7, QString())
                                         << QStringList{message("beobachteter Wert 1"), message("beobachteter Wert 2"),
                                                        message("Reliabilität 1"), message("Reliabilität 2"),
                                                        message("Mittelwert"), message("Standardabweichung"),
                                                        message("Korrelation")}
                                         << "Beobachteterwert1";
        QTest::newRow("KI shortened caption")
                << 0 << QStringList{"x", "-", "-", "-", "-", "-", "-"}
                << QStringList{message("beobachteter Wert")} << "Beobachteterwert1";
        QTest::newRow("RCI caption with a blank")
                << 3 << QStringList{"1a", "-", "-", "-", "-", "abc", "-"}
                << QStringList{message("Wert Zeitpunkt 1:"), message("Standardabweichung Norm:")}
                << "Beobachteterwert1";
        QTest::newRow("KD2P reliability no number")
                << 2 << QStringList{"100", "95", "0,9x", "-", "-", "-", "-"}
                << QStringList{message("Reliabilität")} << "Reliabilitaet1";
        QTest::newRow("KI reliability out of range")
                << 0 << QStringList{"100", "-", "1,5", "-", "-", "-", "-"}
                << QStringList{"Bitte geben Sie in dem Feld >>Reliabilität<< einen Wert zwischen 0 und 1 ein."}
                << "Reliabilitaet1";
    }

    void failingFields()
    {
        QFETCH(int, wType);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, messages);
        QFETCH(QString, focused);

        open(wType);
        toPage(3);
        for (int i = 0; i < 7; ++i) {
            if (texts[i] != "-")
                box(kFields[i])->setText(texts[i]);
        }
        {
            MessageBoxes boxes;
            button("cmdFinish")->click();
            QCOMPARE(boxes.texts(), messages);
            for (const MessageBoxes::Box &seen : boxes.boxes) {
                QCOMPARE(seen.title, FormSupport::applicationTitle());
                QCOMPARE(seen.icon, QMessageBox::NoIcon);
                QCOMPARE(seen.buttonCount, 1);
                QVERIFY(seen.hasOk);
                QCOMPARE(seen.parent.data(), m_wizard.data());
            }
        }
        QVERIFY(m_wizard->blnInputError);
        QCOMPARE(m_wizard->intCalcNumber, qint16(1));
        QCOMPARE(m_wizard->resultWindow(), nullptr);
        QVERIFY(m_wizard->isVisible());
        QCOMPARE(m_wizard->intCurrentPage, qint16(3));
        // The focus is in the first field to mend, its text selected.
        QTRY_COMPARE(QApplication::focusWidget(), box(focused));
        QCOMPARE(box(focused)->selectedText(), box(focused)->text());
    }

    // A correlation typed under "valenzkritisch" stays in the field that
    // "messfehlerkritisch" greys, and the run still checks it.
    void greyedFieldIsStillChecked()
    {
        open(Calculation::KD1P);
        option("OptionRegressionshypothese")->click();
        toPage(3);
        box("Korrelation")->setText("r");
        toPage(0);
        option("OptionAequivalenzhyptohese")->click();
        toPage(3);
        QVERIFY(!box("Korrelation")->isEnabled());
        QCOMPARE(box("Korrelation")->text(), QString("r"));

        MessageBoxes boxes;
        button("cmdFinish")->click();
        QCOMPARE(boxes.texts(), QStringList{message("Korrelation")});
        QCOMPARE(m_wizard->resultWindow(), nullptr);
    }

    void twoRuns_data()
    {
        QTest::addColumn<int>("wType");
        QTest::addColumn<QStringList>("first");  // all seven texts of the first run
        QTest::addColumn<QString>("secondValue"); // value 1 of the second run
        QTest::addColumn<int>("resultId");
        QTest::newRow("KI") << 0 << QStringList{"105", "0", "0,9", "0", "100", "15", "0"} << "88" << 20050;
        QTest::newRow("KD1P") << 1 << QStringList{"110", "95", "0,9", "0,85", "100", "15", "0"} << "120"
                              << 30050;
        QTest::newRow("KD2P") << 2 << QStringList{"110", "95", "0,9", "0", "100", "15", "0"} << "99" << 40040;
        QTest::newRow("RCI") << 3 << QStringList{"94", "108", "0,89", "0", "100", "15", "0"} << "96" << 50040;
    }

    // "Werte ändern" keeps the wizard and the report; the second run, with a
    // changed value, level and sidedness, appends block 2.
    void twoRuns()
    {
        QFETCH(int, wType);
        QFETCH(QStringList, first);
        QFETCH(QString, secondValue);
        QFETCH(int, resultId);

        open(wType);
        toPage(3);
        for (int i = 0; i < 7; ++i)
            box(kFields[i])->setText(first[i]);

        struct Seen {
            QString title, text;
            int wType = -1, contextId = -1;
            QPointer<ErgebnisForm> window;
        };
        auto record = [](ErgebnisForm *form, Seen *seen) {
            seen->window = form;
            seen->title = form->findChild<QLabel *>("LTitle")->text();
            seen->text = form->findChild<QPlainTextEdit *>("TBErgebnis")->toPlainText();
            seen->wType = form->WType;
            seen->contextId = form->helpContextId();
        };

        Seen one;
        whenModal<ErgebnisForm>([&](ErgebnisForm *form) {
            record(form, &one);
            form->findChild<QPushButton *>("BtnWerteAendern")->click();
        });
        button("cmdFinish")->click();

        const Calculation::Result run1 = expectedRun(wType, first, 1);
        QVERIFY(one.window);
        QCOMPARE(one.text, run1.block);
        QVERIFY(one.text.startsWith("1. Berechnung:\n"));
        QVERIFY(one.text.endsWith("\n\n"));
        QCOMPARE(one.title, run1.title);
        QCOMPARE(one.wType, wType);
        QCOMPARE(one.contextId, resultId);
        QVERIFY(one.window->blnBack);
        QVERIFY(m_wizard->isVisible());
        QCOMPARE(m_wizard->intCurrentPage, qint16(3));
        QCOMPARE(m_wizard->intCalcNumber, qint16(2));
        QCOMPARE(fieldTexts(), first);

        // Back to page 1 for a one-sided test at 90 %, then forward again.
        toPage(1);
        option("OptionEinseitig")->click();
        control<QComboBox>("ComboSicherheitswahrscheinlichkeit")->setCurrentIndex(2);
        toPage(3);
        box("Beobachteterwert1")->setText(secondValue);
        QStringList second = first;
        second[0] = secondValue;
        QCOMPARE(fieldTexts(), second);

        Seen two;
        whenModal<ErgebnisForm>([&](ErgebnisForm *form) {
            record(form, &two);
            form->findChild<QPushButton *>("cmdOK")->click();
        });
        button("cmdFinish")->click();

        const Calculation::Result run2 = expectedRun(wType, second, 2, false, "90");
        QCOMPARE(two.window, one.window); // the same window, with its report
        QCOMPARE(two.text, run1.block + run2.block);
        QCOMPARE(two.title, run2.title);
        QCOMPARE(two.contextId, resultId);
        // "Schliessen" ends the wizard.
        QVERIFY(!m_wizard->isVisible());
        QCOMPARE(m_wizard->result(), int(QDialog::Accepted));
    }

    // Enter presses Weiter on the pages before the last and Berechnen on the
    // values page, also inside a text box.
    void enterKey()
    {
        open(Calculation::KI);
        for (int page = 1; page <= 3; ++page) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(m_wizard->intCurrentPage, qint16(page));
        }
        box("Reliabilitaet1")->setText("0,9");
        box("Reliabilitaet1")->setFocus();

        bool shown = false;
        whenModal<ErgebnisForm>([&](ErgebnisForm *form) {
            shown = true;
            form->findChild<QPushButton *>("BtnWerteAendern")->click();
        });
        QTest::keyClick(box("Reliabilitaet1"), Qt::Key_Return);
        QVERIFY(shown);
        QCOMPARE(m_wizard->intCalcNumber, qint16(2));
    }

    void accessKeys()
    {
        open(Calculation::KD2P);
        QTest::keyClick(m_wizard, Qt::Key_W, Qt::AltModifier);
        QTRY_COMPARE(m_wizard->intCurrentPage, qint16(2));
        QTest::keyClick(m_wizard, Qt::Key_Z, Qt::AltModifier);
        QTRY_COMPARE(m_wizard->intCurrentPage, qint16(1));
    }

    // Enter presses the default button whichever button holds the focus,
    // and leaving a page by Zurück never parks the focus on Abbruch.
    void enterAfterFocusMoved_data()
    {
        QTest::addColumn<int>("wType");
        QTest::addColumn<int>("page");          // where the step starts
        QTest::addColumn<QString>("clickInto"); // control clicked with the mouse first
        QTest::addColumn<QString>("step");      // "Alt+Z", or a button clicked with the mouse
        QTest::addColumn<int>("pageAfterEnter");
        QTest::newRow("KI values, Alt+Z from a field") << 0 << 3 << "TBReliabilitaet1" << "Alt+Z" << 3;
        QTest::newRow("RCI score page, Alt+Z from an option") << 3 << 2 << "OptionTWert" << "Alt+Z" << 2;
        QTest::newRow("KD1P sidedness page, Alt+Z from an option")
            << 1 << 1 << "OptionEinseitig" << "Alt+Z" << 1;
        QTest::newRow("Zurück clicked") << 0 << 3 << "" << "cmdPrev" << 3;
        QTest::newRow("Zurück clicked onto the first page") << 2 << 2 << "" << "cmdPrev" << 2;
        QTest::newRow("Hilfe clicked") << 0 << 1 << "" << "BtnHelp" << 2;
    }

    void enterAfterFocusMoved()
    {
        QFETCH(int, wType);
        QFETCH(int, page);
        QFETCH(QString, clickInto);
        QFETCH(QString, step);
        QFETCH(int, pageAfterEnter);

        open(wType);
        toPage(page);
        if (!clickInto.isEmpty()) {
            QWidget *target = control(clickInto);
            QTest::mouseClick(target, Qt::LeftButton, {}, QPoint(5, target->height() / 2));
            QCOMPARE(QApplication::focusWidget(), target);
        }
        MessageBoxes boxes; // Hilfe answers that help is missing
        if (step == "Alt+Z") {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::AltModifier);
            QTRY_COMPARE(m_wizard->intCurrentPage, qint16(page - 1));
            // The focus is on the selected option of the shown page.
            auto *focused = qobject_cast<QRadioButton *>(QApplication::focusWidget());
            QVERIFY2(focused, qPrintable(QApplication::focusWidget()->objectName()));
            QVERIFY(focused->isChecked());
            QVERIFY(m_wizard->FramePropertyPages[page - 1]->isAncestorOf(focused));
        } else {
            QTest::mouseClick(button(step), Qt::LeftButton);
            if (step == "BtnHelp")
                QTRY_COMPARE(boxes.boxes.size(), 1);
        }
        QTRY_VERIFY(QApplication::focusWidget());
        QVERIFY(QApplication::focusWidget() != button("cmdCancel"));

        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(m_wizard->isVisible());
        QCOMPARE(m_wizard->intCurrentPage, qint16(pageAfterEnter));
    }

    // The case that lost a user's work: Werte ändern, click into a field,
    // Alt+Z, Enter. The wizard stays with its entries and its history.
    void enterAfterBackKeepsEntriesAndHistory()
    {
        open(Calculation::KI);
        toPage(2);
        option("OptionRohwert")->click();
        toPage(3);
        box("Beobachteterwert1")->setText("23");
        box("Reliabilitaet1")->setText("0,85");
        box("Mittelwert")->setText("20");
        box("Standardabweichung")->setText("4");
        whenModal<ErgebnisForm>([](ErgebnisForm *form) {
            QTest::mouseClick(form->findChild<QPushButton *>("BtnWerteAendern"), Qt::LeftButton);
        });
        QTest::keyClick(box("Reliabilitaet1"), Qt::Key_Return);
        QTRY_COMPARE(m_wizard->intCalcNumber, qint16(2));
        QTRY_VERIFY(!m_wizard->resultWindow()->isVisible());
        QTRY_COMPARE(QApplication::activeWindow(), m_wizard.data());

        QTest::mouseClick(box("Reliabilitaet1"), Qt::LeftButton);
        QTest::keyClick(box("Reliabilitaet1"), Qt::Key_Z, Qt::AltModifier);
        QTRY_COMPARE(m_wizard->intCurrentPage, qint16(2));
        QCOMPARE(QApplication::focusWidget(), option("OptionRohwert"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

        QVERIFY(m_wizard->isVisible());
        QCOMPARE(m_wizard->intCurrentPage, qint16(3));
        QCOMPARE(box("Beobachteterwert1")->text(), QString("23"));
        QCOMPARE(box("Reliabilitaet1")->text(), QString("0,85"));
        QVERIFY(m_wizard->resultWindow()->findChild<QPlainTextEdit *>()->toPlainText().startsWith("1. Berechnung:"));
    }

    // Space presses the button that has the focus, not the default one.
    void spacePressesFocusedButton()
    {
        open(Calculation::KI);
        toPage(2);
        button("cmdPrev")->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button("cmdPrev"), Qt::Key_Space);
        QCOMPARE(m_wizard->intCurrentPage, qint16(1));
    }

    // A click on the main window while the wizard is open gives the
    // activation back to the wizard, which holds the keyboard.
    void blockedMainWindowHandsActivationBack()
    {
        open(Calculation::KD2P);
        QCOMPARE(QApplication::activeWindow(), m_wizard.data());
        // As a window manager does on a click into the main window.
        QApplication::setActiveWindow(m_main);
        QTRY_COMPARE(QApplication::activeWindow(), m_wizard.data());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(m_wizard->intCurrentPage, qint16(2));
    }

    // Window managers that offer a minimise box on dialogs anyway: the
    // wizard and the result window come straight back.
    void dialogsAreNeverMinimised()
    {
        open(Calculation::RCI);
        m_wizard->setWindowState(Qt::WindowMinimized);
        QTRY_VERIFY(!m_wizard->isMinimized());
        QVERIFY(m_wizard->isVisible());
        toPage(3);
        box("Reliabilitaet1")->setText("0,8");
        bool restored = false;
        whenModal<ErgebnisForm>([&](ErgebnisForm *form) {
            form->setWindowState(Qt::WindowMaximized);
            QTRY_VERIFY(form->windowState() == Qt::WindowNoState);
            restored = form->isVisible();
            form->findChild<QPushButton *>("BtnWerteAendern")->click();
        });
        button("cmdFinish")->click();
        QVERIFY(restored);
    }

    // Keyboard users see the Stanine hint too: Tab into the reliability
    // field shows the same balloon, which stays although the pointer is
    // elsewhere and goes when the focus leaves.
    void stanineHintOnKeyboardFocus_data()
    {
        QTest::addColumn<QString>("score");
        QTest::addColumn<bool>("hint");
        QTest::newRow("Stanine") << "OptionStaine" << true;
        QTest::newRow("IQ") << "OptionIQ" << false;
    }

    void stanineHintOnKeyboardFocus()
    {
        QFETCH(QString, score);
        QFETCH(bool, hint);
        open(Calculation::KI);
        toPage(2);
        option(score)->click();
        toPage(3);
        QCOMPARE(QApplication::focusWidget(), box("Beobachteterwert1"));
        QTest::keyClick(box("Beobachteterwert1"), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), box("Reliabilitaet1"));
        TipWindow *tip = m_wizard->objTip->tipWindow();
        if (!hint) {
            QTest::qWait(200);
            QVERIFY(!tip || !tip->isVisible());
            return;
        }
        QVERIFY(tip);
        QTRY_VERIFY(tip->isVisible());
        QCOMPARE(tip->title(), QString("Hinweis"));
        QVERIFY(tip->tipText().startsWith("Stanine-Werte sind eine nicht lineare Transformation"));
        // Centred below the field, not at the pointer.
        const QRect field(box("Reliabilitaet1")->mapToGlobal(QPoint(0, 0)), box("Reliabilitaet1")->size());
        QCOMPARE(tip->anchor().x(), field.center().x());
        QTest::qWait(300); // longer than the pointer check's interval
        QVERIFY(tip->isVisible());
        QTest::keyClick(box("Reliabilitaet1"), Qt::Key_Tab);
        QTRY_VERIFY(!tip->isVisible());
    }

    // Every score option shows whole (its circle and caption fit its
    // height), and the options stand at equal distances.
    void scoreOptionsWholeAndEven()
    {
        open(Calculation::KI);
        toPage(2);
        const QList<QRadioButton *> options =
            control("FrameWertArt")->findChildren<QRadioButton *>();
        QCOMPARE(options.size(), 7);
        QList<int> centres;
        for (QRadioButton *o : options) {
            const int indicator = o->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorHeight, nullptr, o);
            QVERIFY2(o->height() >= indicator, qPrintable(o->objectName()));
            QVERIFY2(o->height() >= o->fontMetrics().height(), qPrintable(o->objectName()));
            centres << o->geometry().center().y();
        }
        std::sort(centres.begin(), centres.end());
        for (int i = 2; i < centres.size(); ++i)
            QCOMPARE(centres[i] - centres[i - 1], centres[1] - centres[0]);
    }

    // The greyed presets stay readable: WCAG AA contrast for disabled text.
    void disabledTextContrast()
    {
        open(Calculation::KI);
        toPage(3);
        QLineEdit *preset = box("Mittelwert");
        QVERIFY(!preset->isEnabled());
        QCOMPARE(preset->text(), QString("100"));
        const QPalette p = preset->palette();
        QVERIFY(FormSupport::contrastRatio(p.color(QPalette::Disabled, QPalette::Text),
                                           p.color(QPalette::Disabled, QPalette::Base)) >= 4.5);
        const QPalette l = label("Mittelwert")->palette();
        QVERIFY(FormSupport::contrastRatio(l.color(QPalette::Disabled, QPalette::WindowText),
                                           l.color(QPalette::Disabled, QPalette::Window)) >= 4.5);
        // Still told apart from enabled text.
        QVERIFY(p.color(QPalette::Disabled, QPalette::Text) != p.color(QPalette::Active, QPalette::Text));
        // What is painted: the darkest pixel of the disabled field's text.
        const QImage image = preset->grab().toImage();
        int darkest = 255;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                darkest = std::min(darkest, qGray(image.pixel(x, y)));
        QVERIFY2(FormSupport::contrastRatio(QColor(darkest, darkest, darkest),
                                            p.color(QPalette::Disabled, QPalette::Base)) >= 4.5,
                 qPrintable(QString::number(darkest)));
    }

    void escapeCancels_data()
    {
        QTest::addColumn<int>("wType");
        QTest::addColumn<int>("page");
        QTest::addColumn<bool>("closeRequest"); // the window manager's close instead of Esc
        QTest::newRow("KI page 0") << 0 << 0 << false;
        QTest::newRow("KI page 3") << 0 << 3 << false;
        QTest::newRow("KD2P page 1") << 2 << 1 << false;
        QTest::newRow("RCI page 2") << 3 << 2 << false;
        QTest::newRow("close request") << 1 << 2 << true;
    }

    void escapeCancels()
    {
        QFETCH(int, wType);
        QFETCH(int, page);
        QFETCH(bool, closeRequest);

        open(wType);
        toPage(page);
        if (closeRequest)
            QVERIFY(m_wizard->close());
        else
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!m_wizard->isVisible());
        QCOMPARE(m_wizard->result(), int(QDialog::Rejected));
    }

    // Esc in the result window is "Schliessen": the wizard closes too.
    void escapeInResultWindowClosesWizard()
    {
        open(Calculation::RCI);
        toPage(3);
        box("Reliabilitaet1")->setText("0,8");
        bool shown = false;
        whenModal<ErgebnisForm>([&](ErgebnisForm *form) {
            shown = true;
            QTest::keyClick(form->focusWidget() ? form->focusWidget() : form, Qt::Key_Escape);
        });
        button("cmdFinish")->click();
        QVERIFY(shown);
        QVERIFY(!m_wizard->isVisible());
        QVERIFY(!m_wizard->resultWindow()->blnBack);
    }

    void helpButtonWithoutHelpFile()
    {
        open(Calculation::KI);
        toPage(2);
        MessageBoxes boxes;
        button("BtnHelp")->click();
        QCOMPARE(boxes.texts(), QStringList{m_main->helpMissingText()});
        QCOMPARE(boxes.boxes[0].icon, QMessageBox::NoIcon);
        QCOMPARE(boxes.boxes[0].buttonCount, 1);
        QCOMPARE(boxes.boxes[0].parent.data(), m_wizard.data());
        QVERIFY(m_wizard->isVisible());
    }

    // The README's session, checked against the literal text of the result
    // window rather than against a run of the calculation: RCI on T-scores,
    // 40 to 55 at 0,90; "Werte ändern", 47 at time 2; "Schliessen".
    void wholeSessionLiteralText()
    {
        open(Calculation::RCI);
        toPage(2);
        option("OptionTWert")->click();
        toPage(3);
        const std::pair<const char *, const char *> typed[] = {
            {"Beobachteterwert1", "40"}, {"Beobachteterwert2", "55"}, {"Reliabilitaet1", "0,90"}};
        for (const auto &[field, text] : typed) {
            box(field)->selectAll();
            QTest::keyClicks(box(field), text);
        }

        QString first, second, title;
        whenModal<ErgebnisForm>([&](ErgebnisForm *form) {
            first = form->findChild<QPlainTextEdit *>("TBErgebnis")->toPlainText();
            form->findChild<QPushButton *>("BtnWerteAendern")->click();
        });
        button("cmdFinish")->click();
        box("Beobachteterwert2")->selectAll();
        QTest::keyClicks(box("Beobachteterwert2"), "47");
        whenModal<ErgebnisForm>([&](ErgebnisForm *form) {
            title = form->findChild<QLabel *>("LTitle")->text();
            second = form->findChild<QPlainTextEdit *>("TBErgebnis")->toPlainText();
            form->findChild<QPushButton *>("cmdOK")->click();
        });
        button("cmdFinish")->click();

        const QString block1 = QStringLiteral(
            "1. Berechnung:\n"
            "Berechnungsart des Konfidenzintervalles: RCI\n"
            "Art des Konfidenzintervalles: zweiseitig; Sicherheitswahrscheinlichkeit: 95\n"
            "Art des Messwertes: T-Wert\n"
            "Wert zu Zeitpunkt 1: 40\n"
            "Wert zu Zeitpunkt 2: 55\n"
            "Differenz Wert zu Zeitpunkt 2 und Zeitpunkt 1: 15,00\n"
            "RCI: 3,35\n"
            "kritischer z-Wert: 1,96\n"
            "Interpretation: Klinische Signifikanz liegt vor\n\n");
        const QString block2 = QStringLiteral(
            "2. Berechnung:\n"
            "Berechnungsart des Konfidenzintervalles: RCI\n"
            "Art des Konfidenzintervalles: zweiseitig; Sicherheitswahrscheinlichkeit: 95\n"
            "Art des Messwertes: T-Wert\n"
            "Wert zu Zeitpunkt 1: 40\n"
            "Wert zu Zeitpunkt 2: 47\n"
            "Differenz Wert zu Zeitpunkt 2 und Zeitpunkt 1: 7,00\n"
            "RCI: 1,57\n"
            "kritischer z-Wert: 1,96\n"
            "Interpretation: Klinische Signifikanz liegt nicht vor\n\n");
        QCOMPARE(first, block1);
        QCOMPARE(second, block1 + block2);
        QCOMPARE(title, QStringLiteral("Ergebnis der Berechnug der reliablen Veränderung einer Person in einem Test: "
                                       "Reliable Change Index (RCI)"));
        QVERIFY(!m_wizard->isVisible());
    }

    // A message box that the test did not arm for fails it at once, naming
    // the box's text, instead of holding it until the function timeout.
    void unansweredMessageBoxFailsAtOnce()
    {
        open(Calculation::KI);
        toPage(3);
        box("Reliabilitaet1")->setText("x");
        QStringList reported;
        auto &handler = GuiTest::UnansweredBoxes::onUnanswered();
        const auto failTheTest = handler;
        handler = [&](const QString &text) { reported << text; };
        QElapsedTimer waited;
        waited.start();
        button("cmdFinish")->click(); // nobody answers its message
        handler = failTheTest;
        QCOMPARE(reported, QStringList{message("Reliabilität")});
        QVERIFY2(waited.elapsed() < 3 * GuiTest::UnansweredBoxes::GraceMs, qPrintable(QString::number(waited.elapsed())));
        QVERIFY(m_wizard->isVisible());
    }
};

QTEST_MAIN(TestWizard)
#include "tst_wizard.moc"
