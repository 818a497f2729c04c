// What a screen reader hears: every control that takes the keyboard has a
// name, value fields are named by their label's caption (also after the
// wizard relabels them), and the picture and the result box say what they are.

#include "ergebnisform.h"
#include "frmoptions.h"
#include "guitest.h"
#include "hauptform.h"

#include <QAccessible>
#include <QAccessibleInterface>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using GuiTest::whenModal;

namespace {

QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Name) : QString();
}

QString accessibleDescription(QWidget *widget)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(widget);
    return iface ? iface->text(QAccessible::Description) : QString();
}

// The controls of `window` that the keyboard can reach, on any page, shown
// or not; pop-ups of its own (the level list's drop-down) are windows of
// their own and not walked here.
QList<QWidget *> focusableControls(QWidget *window)
{
    QList<QWidget *> controls;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (widget->window() == window && (widget->focusPolicy() & Qt::TabFocus))
            controls << widget;
    }
    return controls;
}

// Names that a screen reader would read badly: empty, with the access-key
// mark, or ending in the label's colon or blank.
QStringList badNames(QWidget *window)
{
    QStringList bad;
    const QList<QWidget *> controls = focusableControls(window);
    if (controls.isEmpty())
        bad << QStringLiteral("no focusable control at all");
    for (QWidget *control : controls) {
        const QString name = accessibleName(control);
        if (name.isEmpty() || name.contains(QLatin1Char('&')) || name.endsWith(QLatin1Char(':'))
            || name.endsWith(QLatin1Char(' ')))
            bad << QStringLiteral("%1 (%2): \"%3\"")
                           .arg(control->objectName(), QLatin1String(control->metaObject()->className()), name);
    }
    return bad;
}

} // namespace

class TestAccessibility : public QObject, private GuiTest::WizardFixture
{
    Q_OBJECT

private:
    // Names and descriptions do not depend on the keyboard: no waiting for
    // the window system.
    frmOptions *open(int wType) { return openWizard(wType, Activation::ShowOnly); }

private slots:
    void initTestCase() { QVERIFY(showMainWindow()); }

    void cleanupTestCase() { delete m_main; }

    void cleanup() { delete m_wizard; }

    void everyControlIsNamed_data()
    {
        QTest::addColumn<int>("wType");
        QTest::newRow("KI") << 0;
        QTest::newRow("KD1P") << 1;
        QTest::newRow("KD2P") << 2;
        QTest::newRow("RCI") << 3;
    }

    // Every page of the wizard, the result window of a run, and the main
    // window, for each kind of analysis: the relabelling rules run on the
    // way, so each page is walked when it is reached.
    void everyControlIsNamed()
    {
        QFETCH(int, wType);
        QCOMPARE(badNames(m_main), QStringList());

        open(wType);
        for (int page = m_wizard->intFirstPage; page <= 3; ++page) {
            toPage(page);
            QVERIFY2(badNames(m_wizard).isEmpty(),
                     qPrintable(QStringLiteral("page %1: ").arg(page) + badNames(m_wizard).join("; ")));
        }

        control<QLineEdit>("TBReliabilitaet1")->setText("0,9");
        control<QLineEdit>("TBReliabilitaet2")->setText("0,8");
        QStringList resultWindowBad;
        bool resultSeen = false;
        whenModal<ErgebnisForm>([&](ErgebnisForm *result) {
            resultSeen = true;
            resultWindowBad = badNames(result);
            result->reject();
        });
        control<QPushButton>("cmdFinish")->click();
        QVERIFY(resultSeen);
        QCOMPARE(resultWindowBad, QStringList());
    }

    void names_data()
    {
        QTest::addColumn<int>("wType");
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");

        // Value fields carry their label's caption without the colon.
        QTest::newRow("KI value") << 0 << 3 << "TBBeobachteterwert1" << "beobachteter Wert";
        QTest::newRow("KI value 2, unused") << 0 << 3 << "TBBeobachteterwert2" << "beobachteter Wert 2";
        QTest::newRow("KI reliability") << 0 << 3 << "TBReliabilitaet1" << "Reliabilität";
        QTest::newRow("KI mean") << 0 << 3 << "TBMittelwert" << "Mittelwert";
        QTest::newRow("KI standard deviation") << 0 << 3 << "TBStandardabweichung" << "Standardabweichung";
        QTest::newRow("KD1P value 1") << 1 << 3 << "TBBeobachteterwert1" << "beobachteter Wert 1";
        QTest::newRow("KD1P reliability 2") << 1 << 3 << "TBReliabilitaet2" << "Reliabilität 2";
        QTest::newRow("KD1P correlation") << 1 << 3 << "TBKorrelation" << "Korrelation";
        QTest::newRow("KD2P reliability") << 2 << 3 << "TBReliabilitaet1" << "Reliabilität";
        QTest::newRow("KD2P value 2") << 2 << 3 << "TBBeobachteterwert2" << "beobachteter Wert 2";
        // RCI relabels the values page when page 1 is left: the names follow.
        QTest::newRow("RCI value 1 before") << 3 << 1 << "TBBeobachteterwert1" << "beobachteter Wert 1";
        QTest::newRow("RCI value 1") << 3 << 3 << "TBBeobachteterwert1" << "Wert Zeitpunkt 1";
        QTest::newRow("RCI value 2") << 3 << 3 << "TBBeobachteterwert2" << "Wert Zeitpunkt 2";
        QTest::newRow("RCI standard deviation") << 3 << 3 << "TBStandardabweichung" << "Standardabweichung Norm";
        QTest::newRow("RCI reliability") << 3 << 3 << "TBReliabilitaet1" << "Reliabilität";
        // Options and buttons: the caption without the access-key mark,
        // also after KD1P renames the first two methods.
        QTest::newRow("KI first method") << 0 << 0 << "OptionAequivalenzhyptohese" << "Äquivalenzhyptohese";
        QTest::newRow("KD1P first method") << 1 << 0 << "OptionAequivalenzhyptohese" << "messfehlerkritisch";
        QTest::newRow("KD1P second method") << 1 << 0 << "OptionRegressionshypothese" << "valenzkritisch";
        QTest::newRow("score option") << 2 << 2 << "OptionStandardwert" << "Standardwert-Wert (SW)";
        QTest::newRow("Weiter") << 0 << 0 << "cmdNext" << "Weiter >";
        QTest::newRow("Zurück") << 0 << 1 << "cmdPrev" << "< Zurück";
        QTest::newRow("Berechnen") << 0 << 3 << "cmdFinish" << "Berechnen";
        QTest::newRow("Abbruch") << 0 << 0 << "cmdCancel" << "Abbruch";
        // Frames by their captions.
        QTest::newRow("method frame") << 0 << 0 << "FrameBerechnungsart"
                                      << "Art der Berechnung des Konfidenzintervalls";
        QTest::newRow("score frame") << 0 << 2 << "FrameWertArt" << "Art des einzugebenden Wertes";
    }

    void names()
    {
        QFETCH(int, wType);
        QFETCH(int, page);
        QFETCH(QString, control);
        QFETCH(QString, name);

        open(wType);
        toPage(page);
        QCOMPARE(accessibleName(this->control(control)), name);
    }

    // The captions belong to their fields: a label knows its field, and after
    // going back and forth the relabelled names stay as the captions are.
    void labelsKnowTheirFields_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("field");
        QTest::newRow("value 1") << "LBeobachteterwert1" << "TBBeobachteterwert1";
        QTest::newRow("value 2") << "LBeobachteterwert2" << "TBBeobachteterwert2";
        QTest::newRow("reliability 1") << "LReliabilitaet1" << "TBReliabilitaet1";
        QTest::newRow("reliability 2") << "LReliabilitaet2" << "TBReliabilitaet2";
        QTest::newRow("mean") << "LMittelwert" << "TBMittelwert";
        QTest::newRow("standard deviation") << "LStandardabweichung" << "TBStandardabweichung";
        QTest::newRow("correlation") << "LKorrelation" << "TBKorrelation";
        QTest::newRow("level") << "LabelSicherheitswahrscheinlichkeit" << "ComboSicherheitswahrscheinlichkeit";
    }

    void labelsKnowTheirFields()
    {
        QFETCH(QString, label);
        QFETCH(QString, field);

        open(3);
        toPage(3);
        toPage(1);
        toPage(3);
        QLabel *caption = control<QLabel>(label);
        QWidget *box = control(field);
        QCOMPARE(caption->buddy(), box);
        // No access key of its own: the captions carry no "&".
        QVERIFY(!caption->text().contains('&'));

        // Screen readers on Linux announce a field with the label that
        // labels it; Qt names a drop-down list by its entry and leaves its
        // caption to this relation alone.
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(box);
        QVERIFY(iface);
        bool labelled = false;
        for (const auto &relation : iface->relations(QAccessible::Label))
            labelled = labelled || relation.first->object() == caption;
        QVERIFY(labelled);

        if (qobject_cast<QLineEdit *>(box)) {
            QString expected = caption->text().trimmed();
            if (expected.endsWith(':'))
                expected.chop(1);
            QCOMPARE(accessibleName(box), expected);
        }
    }

    void mainAndResultWindowNames()
    {
        auto mainControl = [this](const char *name) { return m_main->findChild<QWidget *>(name); };
        QCOMPARE(accessibleName(mainControl("Image1")),
                 QString("Normalverteilung mit markiertem Durchschnittsbereich"));
        QVERIFY(!accessibleDescription(mainControl("Image1")).isEmpty());
        QCOMPARE(accessibleName(mainControl("BtnKritischeDifferenzZweiPersonen")),
                 QString("Kritische Differenz für den Unterschied zwischen zwei Testwerten zweier "
                         "Personen im gleichen Test"));
        QCOMPARE(accessibleName(mainControl("BtnHelp")), QString("Hilfe (F1)"));

        ErgebnisForm result(m_main->helpLink(), m_main);
        auto resultControl = [&result](const char *name) { return result.findChild<QWidget *>(name); };
        QCOMPARE(accessibleName(resultControl("TBErgebnis")), QString("Ergebnis"));
        // The report box takes Enter as "Schliessen"; the description says so.
        QVERIFY(accessibleDescription(resultControl("TBErgebnis")).contains("Strg+Eingabe"));
        QCOMPARE(accessibleName(resultControl("BtnWerteAendern")), QString("Werte ändern"));
        QCOMPARE(accessibleName(resultControl("cmdOK")), QString("Schliessen"));
    }

    // The Stanine balloon is drawn, not read: while it is attached, the first
    // reliability field describes the hint to a screen reader.
    void stanineHintIsTheFieldsDescription()
    {
        open(0);
        auto *reliability = control<QLineEdit>("TBReliabilitaet1");
        toPage(2);
        control<QRadioButton>("OptionStaine")->setChecked(true);
        toPage(3);
        const QString description = accessibleDescription(reliability);
        QVERIFY2(description.startsWith("Hinweis"), qPrintable(description));
        QVERIFY(description.contains("Stanine-Werte sind eine nicht lineare Transformation der Rohwerte."));
        QVERIFY(description.contains("wenn dies möglich ist."));
        QVERIFY(!description.contains('\r') && !description.contains('\n'));

        toPage(2);
        control<QRadioButton>("OptionIQ")->setChecked(true);
        toPage(3);
        QCOMPARE(accessibleDescription(reliability), QString());
    }
};

QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
