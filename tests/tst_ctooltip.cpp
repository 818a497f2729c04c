// The balloon tip: which settings reach a live tip window and when, its
// lifetime, and the hover behaviour of the real pop-up window.
#include <QApplication>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolTip>
#include <QtTest>

#include "ctooltip.h"
#include "guitest.h"

using GuiTest::tipWindows;

namespace {

// A small window with the control that gets the tip and a neighbour the
// pointer can move to.
struct Form
{
    QWidget window;
    QLineEdit *field = new QLineEdit(&window);
    QPushButton *other = new QPushButton(QStringLiteral("Weiter"), &window);

    explicit Form(const QPoint &pos = QPoint(40, 40))
    {
        window.setGeometry(QRect(pos, QSize(300, 120)));
        field->setGeometry(20, 20, 89, 25);
        other->setGeometry(200, 80, 80, 25);
    }
    bool show()
    {
        window.show();
        return QTest::qWaitForWindowExposed(&window);
    }
    // The pointer moves as the window system reports it, so the controls get
    // their enter and leave events the way they do from a real mouse.
    void hover() { movePointer(field->mapToGlobal(QPoint(30, 12))); }
    void leave() { movePointer(QPoint(window.geometry().right() + 100, window.geometry().top())); }
    static void movePointer(const QPoint &global)
    {
        QCursor::setPos(global);
        QCoreApplication::processEvents();
    }
};

const QString kFourLines = QStringLiteral("Erste Zeile\r\nZweite Zeile & mehr\r\nDritte\r\nVierte");

} // namespace

class TestCTooltip : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void freshObjectHasDefaultsAndNoWindow();
    void titleAndIconReachLiveTip_data();
    void titleAndIconReachLiveTip();
    void colours_data();
    void colours();
    void tipTextLinesAndLiveUpdate();
    void lifecycle();
    void timesTakeEffectAtNextCreate();
    void hoverShowsAfterDelayAndHides_data();
    void hoverShowsAfterDelayAndHides();
    void hoverCancelled_data();
    void hoverCancelled();
    void controlToolTipIsReplaced();
};

void TestCTooltip::cleanup()
{
    QVERIFY(tipWindows().isEmpty());
}

void TestCTooltip::freshObjectHasDefaultsAndNoWindow()
{
    CTooltip tip;
    QCOMPARE(tip.DelayTime(), 500);
    QCOMPARE(tip.VisibleTime(), 5000);
    QCOMPARE(tip.Style(), 0);
    QCOMPARE(tip.Icon(), 0);
    QCOMPARE(tip.ForeColor(), 0);
    QCOMPARE(tip.BackColor(), 0);
    QCOMPARE(tip.Centered(), false);
    QVERIFY(tip.Title().isEmpty());
    QVERIFY(tip.TipText().isEmpty());
    QVERIFY(!tip.tipWindow());
}

// Steps are "title:<text>" or "icon:<n>", applied after Create.
void TestCTooltip::titleAndIconReachLiveTip_data()
{
    QTest::addColumn<int>("createIcon");
    QTest::addColumn<QString>("createTitle");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<int>("liveIcon");
    QTest::addColumn<QString>("liveTitle");
    QTest::addColumn<int>("recreatedIcon");
    QTest::addColumn<QString>("recreatedTitle");

    QTest::newRow("title while icon 0 does not reach the tip; next Create shows it")
        << 0 << QString() << QStringList{"title:Hinweis"} << 0 << QString() << 0 << "Hinweis";
    QTest::newRow("icon while title empty does not reach the tip")
        << 0 << QString() << QStringList{"icon:1"} << 0 << QString() << 1 << QString();
    QTest::newRow("icon, then title: both arrive with the title")
        << 0 << QString() << QStringList{"icon:2", "title:Achtung"} << 2 << "Achtung" << 2 << "Achtung";
    QTest::newRow("title, then icon: both arrive with the icon")
        << 0 << QString() << QStringList{"title:Achtung", "icon:3"} << 3 << "Achtung" << 3 << "Achtung";
    QTest::newRow("emptying the title leaves the live title")
        << 1 << "Hinweis" << QStringList{"title:"} << 1 << "Hinweis" << 1 << QString();
    QTest::newRow("icon 0 leaves the live icon")
        << 1 << "Hinweis" << QStringList{"icon:0"} << 1 << "Hinweis" << 0 << "Hinweis";
    QTest::newRow("Create with an icon and no title shows the icon")
        << 3 << QString() << QStringList{} << 3 << QString() << 3 << QString();
    QTest::newRow("live change of both")
        << 1 << "Hinweis" << QStringList{"title:Fehler", "icon:3"} << 3 << "Fehler" << 3 << "Fehler";
}

void TestCTooltip::titleAndIconReachLiveTip()
{
    QFETCH(int, createIcon);
    QFETCH(QString, createTitle);
    QFETCH(QStringList, steps);
    QFETCH(int, liveIcon);
    QFETCH(QString, liveTitle);
    QFETCH(int, recreatedIcon);
    QFETCH(QString, recreatedTitle);

    QLineEdit field;
    CTooltip tip;
    tip.setIcon(createIcon);
    tip.setTitle(createTitle);
    tip.Create(&field);
    QVERIFY(tip.tipWindow());

    for (const QString &step : steps) {
        const QString value = step.section(QLatin1Char(':'), 1);
        if (step.startsWith(QLatin1String("title:")))
            tip.setTitle(value);
        else
            tip.setIcon(value.toInt());
        // The getters always return what was set last.
        if (step.startsWith(QLatin1String("title:")))
            QCOMPARE(tip.Title(), value);
        else
            QCOMPARE(tip.Icon(), value.toInt());
    }
    QCOMPARE(tip.tipWindow()->titleIcon(), liveIcon);
    QCOMPARE(tip.tipWindow()->title(), liveTitle);

    tip.Create(&field);
    QCOMPARE(tip.tipWindow()->titleIcon(), recreatedIcon);
    QCOMPARE(tip.tipWindow()->title(), recreatedTitle);
}

void TestCTooltip::colours_data()
{
    QTest::addColumn<bool>("liveWhenSet");
    QTest::addColumn<int>("foreColor");
    QTest::addColumn<int>("backColor");
    QTest::addColumn<QColor>("expectedText");  // invalid: the tool-tip palette's
    QTest::addColumn<QColor>("expectedBack");

    // 0x00BBGGRR
    QTest::newRow("Create applies non-zero colours, bytes swapped")
        << false << 0x00000080 << 0x00E1FFFF << QColor(0x80, 0, 0) << QColor(0xFF, 0xFF, 0xE1);
    QTest::newRow("Create ignores zero colours")
        << false << 0 << 0 << QColor() << QColor();
    QTest::newRow("Create applies one, ignores the other")
        << false << 0 << 0x00FF0000 << QColor() << QColor(0, 0, 0xFF);
    QTest::newRow("setters on a live tip apply zero as black")
        << true << 0 << 0 << QColor(0, 0, 0) << QColor(0, 0, 0);
    QTest::newRow("setters on a live tip apply other values")
        << true << 0x0000FF00 << 0x00C0C0C0 << QColor(0, 0xFF, 0) << QColor(0xC0, 0xC0, 0xC0);
    QTest::newRow("high byte is not part of the colour")
        << true << int(0x02000000 | 0x00123456) << 0x00FFFFFF << QColor(0x56, 0x34, 0x12)
        << QColor(0xFF, 0xFF, 0xFF);
}

void TestCTooltip::colours()
{
    QFETCH(bool, liveWhenSet);
    QFETCH(int, foreColor);
    QFETCH(int, backColor);
    QFETCH(QColor, expectedText);
    QFETCH(QColor, expectedBack);

    Form form;
    QVERIFY(form.show());
    CTooltip tip;
    tip.setTipText(kFourLines);
    tip.setStyle(1);
    tip.setCentered(true);
    tip.setDelayTime(0);
    if (liveWhenSet)
        tip.Create(form.field);
    tip.setForeColor(foreColor);
    tip.setBackColor(backColor);
    QCOMPARE(tip.ForeColor(), foreColor);
    QCOMPARE(tip.BackColor(), backColor);
    if (!liveWhenSet) {
        QVERIFY(!tip.tipWindow()); // setters without a window only store
        tip.Create(form.field);
    }

    TipWindow *win = tip.tipWindow();
    const QColor defaultText = QToolTip::palette().color(QPalette::ToolTipText);
    const QColor defaultBack = QToolTip::palette().color(QPalette::ToolTipBase);
    QCOMPARE(win->textColor(), expectedText.isValid() ? expectedText : defaultText);
    QCOMPARE(win->backgroundColor(), expectedBack.isValid() ? expectedBack : defaultBack);

    // The colour is what the window paints: a pixel in the top margin of the body.
    win->popUp();
    QVERIFY(win->isVisible());
    const QImage image = win->grab().toImage();
    const QPoint probe(win->width() / 2, (win->tailUp() ? 14 : 0) + 4);
    QCOMPARE(image.pixelColor(probe), win->backgroundColor());
}

void TestCTooltip::tipTextLinesAndLiveUpdate()
{
    Form form;
    QVERIFY(form.show());
    CTooltip tip;
    tip.setTipText(kFourLines);
    QVERIFY(!tip.tipWindow());
    tip.Create(form.field);
    const QStringList expected{"Erste Zeile", "Zweite Zeile & mehr", "Dritte", "Vierte"};
    QCOMPARE(tip.tipWindow()->lines(), expected);
    tip.tipWindow()->popUp();
    const int fourLineHeight = tip.tipWindow()->height();

    // A new text reaches the shown tip at once and its size follows.
    tip.setTipText(QStringLiteral("Neu\r\nZwei"));
    QCOMPARE(tip.TipText(), QStringLiteral("Neu\r\nZwei"));
    QCOMPARE(tip.tipWindow()->lines(), (QStringList{"Neu", "Zwei"}));
    const int lineSpacing = QFontMetrics(tip.tipWindow()->font()).lineSpacing();
    QCOMPARE(tip.tipWindow()->height(), fourLineHeight - 2 * lineSpacing);
}

void TestCTooltip::lifecycle()
{
    QLineEdit a;
    QLineEdit b;
    {
        CTooltip tip;
        tip.Destroy(); // before any Create: nothing happens
        QVERIFY(!tip.tipWindow());

        tip.Create(&a);
        QPointer<TipWindow> first = tip.tipWindow();
        QVERIFY(first);
        QCOMPARE(first->tool(), &a);

        tip.Create(&b);
        QVERIFY(!first); // the earlier window is gone
        QCOMPARE(tipWindows().size(), 1);
        QCOMPARE(tip.tipWindow()->tool(), &b);
        QCOMPARE(tip.parentControl(), &b);

        tip.Destroy();
        QVERIFY(!tip.tipWindow());
        QVERIFY(tipWindows().isEmpty());
        tip.Destroy(); // second Destroy in a row
        QVERIFY(tipWindows().isEmpty());

        tip.Create(&a);
        QCOMPARE(tipWindows().size(), 1);
    }
    // The object's end destroys its window.
    QVERIFY(tipWindows().isEmpty());

    // A control that goes first leaves a harmless window behind until Destroy.
    CTooltip tip;
    {
        QLineEdit shortLived;
        tip.Create(&shortLived);
    }
    QVERIFY(tip.tipWindow());
    QVERIFY(!tip.tipWindow()->tool());
    tip.tipWindow()->popUp();
    QVERIFY(!tip.tipWindow()->isVisible());
    tip.Destroy();
}

void TestCTooltip::timesTakeEffectAtNextCreate()
{
    Form form;
    QVERIFY(form.show());
    CTooltip tip;
    tip.setTipText(QStringLiteral("Text"));
    tip.setDelayTime(30);
    tip.setVisibleTime(60000);
    tip.Create(form.field);

    tip.setDelayTime(600000);
    tip.setVisibleTime(50);
    tip.setStyle(1);
    tip.setCentered(true);
    TipWindow *live = tip.tipWindow();
    QCOMPARE(live->delayTime(), 30);
    QCOMPARE(live->visibleTime(), 60000);
    QVERIFY(!live->isBalloon());
    QVERIFY(!live->isCentered());

    // The live tip still uses the short delay and the long visible time.
    form.hover();
    QTRY_VERIFY_WITH_TIMEOUT(live->isVisible(), 2000);
    QTest::qWait(200);
    QVERIFY(live->isVisible());
    form.leave();
    QVERIFY(!live->isVisible());

    // After the next Create the new times hold: no tip within a while.
    tip.Create(form.field);
    live = tip.tipWindow();
    QCOMPARE(live->delayTime(), 600000);
    QCOMPARE(live->visibleTime(), 50);
    QVERIFY(live->isBalloon());
    QVERIFY(live->isCentered());
    form.hover();
    QTest::qWait(300);
    QVERIFY(!live->isVisible());
    form.leave();
}

void TestCTooltip::hoverShowsAfterDelayAndHides_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("centered");
    QTest::addColumn<QPoint>("windowPos");
    QTest::addColumn<bool>("tailUp");

    QTest::newRow("balloon at the pointer") << 1 << false << QPoint(40, 40) << true;
    QTest::newRow("balloon centred below the control") << 1 << true << QPoint(40, 40) << true;
    QTest::newRow("style 2 is a plain rectangle") << 2 << true << QPoint(40, 40) << true;
    QTest::newRow("style 0 is a plain rectangle") << 0 << false << QPoint(40, 40) << true;
    // The offscreen screen is 800 x 800: a control near its bottom gets the
    // balloon above it.
    QTest::newRow("near the bottom the balloon flips above") << 1 << true << QPoint(40, 670) << false;
}

void TestCTooltip::hoverShowsAfterDelayAndHides()
{
    QFETCH(int, style);
    QFETCH(bool, centered);
    QFETCH(QPoint, windowPos);
    QFETCH(bool, tailUp);

    Form form(windowPos);
    QVERIFY(form.show());
    CTooltip tip;
    tip.setStyle(style);
    tip.setCentered(centered);
    tip.setIcon(1);
    tip.setTitle(QStringLiteral("Hinweis"));
    tip.setTipText(kFourLines);
    tip.setDelayTime(150);
    tip.setVisibleTime(400);
    tip.Create(form.field);
    TipWindow *win = tip.tipWindow();
    QVERIFY(!win->isVisible()); // a tip window exists, but shows only on hover

    QElapsedTimer clock;
    clock.start();
    form.hover();
    QVERIFY(!win->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(win->isVisible(), 3000);
    QVERIFY2(clock.elapsed() >= 140, qPrintable(QString::number(clock.elapsed())));

    // Shape: a balloon has a tail and cut-off corners, a plain tip is a rectangle.
    if (style == 1)
        QCOMPARE(win->tailUp(), tailUp);
    const QRect body = win->rect().adjusted(0, tailUp && style == 1 ? 14 : 0, 0,
                                            !tailUp && style == 1 ? -14 : 0);
    if (style == 1) {
        QVERIFY(!win->mask().isEmpty());
        QVERIFY(!win->mask().contains(body.topLeft()));
        QVERIFY(!win->mask().contains(body.bottomRight()));
        QVERIFY(win->mask().contains(body.center()));
    } else {
        QVERIFY(win->mask().isEmpty());
    }

    // Where it shows.
    const QRect control(form.field->mapToGlobal(QPoint(0, 0)), form.field->size());
    if (centered) {
        QCOMPARE(win->geometry().center().x(), control.center().x());
        if (tailUp)
            QCOMPARE(win->geometry().top(), control.bottom() + 1);
        else
            QCOMPARE(win->geometry().bottom(), control.top() - 1);
    } else {
        const QPoint pointer = form.field->mapToGlobal(QPoint(30, 12));
        QCOMPARE(QCursor::pos(), pointer);
        if (style == 1)
            QCOMPARE(win->anchor(), pointer); // the tail points at the pointer
        QVERIFY(win->geometry().top() >= pointer.y());
        QVERIFY(win->geometry().left() <= pointer.x());
    }

    // Title, icon and all four lines fit inside the body.
    const QFontMetrics fm(win->font());
    QVERIFY(body.width() > fm.horizontalAdvance(QStringLiteral("Zweite Zeile & mehr")));
    QVERIFY(body.height() > 4 * fm.lineSpacing() + 16);

    // It hides by itself after the visible time, though the pointer stays.
    QTRY_VERIFY_WITH_TIMEOUT(!win->isVisible(), 3000);
    QVERIFY2(clock.elapsed() >= 540, qPrintable(QString::number(clock.elapsed())));
    QTest::qWait(300);
    QVERIFY(!win->isVisible()); // and does not come back while the pointer rests
    form.leave();
}

void TestCTooltip::hoverCancelled_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("centered");
    QTest::newRow("pointer leaves") << "leave" << true;
    // Offscreen, as on any platform where a window cannot be made transparent
    // for the mouse, a balloon under the pointer takes the pointer from the
    // control, and the control gets no leave event.
    QTest::newRow("pointer leaves a balloon shown under it") << "leave" << false;
    QTest::newRow("mouse press") << "press" << true;
    QTest::newRow("control hidden") << "hide" << true;
}

void TestCTooltip::hoverCancelled()
{
    QFETCH(QString, how);
    QFETCH(bool, centered);
    Form form;
    QVERIFY(form.show());
    CTooltip tip;
    tip.setStyle(1);
    tip.setCentered(centered);
    tip.setTipText(QStringLiteral("Text"));
    tip.setVisibleTime(60000);

    auto cancel = [&] {
        if (how == QLatin1String("leave"))
            form.leave();
        else if (how == QLatin1String("press"))
            QTest::mousePress(form.field, Qt::LeftButton, {}, QPoint(30, 12));
        else
            form.field->hide();
    };

    // Before the delay ends: the tip never shows.
    tip.setDelayTime(200);
    tip.Create(form.field);
    form.hover();
    cancel();
    QTest::qWait(450);
    QVERIFY(!tip.tipWindow()->isVisible());

    // After it shows: the same event takes it away.
    if (how == QLatin1String("press"))
        QTest::mouseRelease(form.field, Qt::LeftButton, {}, QPoint(30, 12));
    form.field->show();
    form.leave();
    tip.setDelayTime(10);
    tip.Create(form.field);
    form.hover();
    QTRY_VERIFY_WITH_TIMEOUT(tip.tipWindow()->isVisible(), 2000);
    cancel();
    QTRY_VERIFY_WITH_TIMEOUT(!tip.tipWindow()->isVisible(), 1000);
    if (how == QLatin1String("press"))
        QTest::mouseRelease(form.field, Qt::LeftButton, {}, QPoint(30, 12));
}

void TestCTooltip::controlToolTipIsReplaced()
{
    Form form;
    QVERIFY(form.show());
    form.field->setToolTip(QStringLiteral("eigener Tipp"));

    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), form.field->mapToGlobal(QPoint(5, 5)));
    CTooltip tip;
    tip.setTipText(QStringLiteral("Text"));
    tip.Create(form.field);
    QApplication::sendEvent(form.field, &help);
    QVERIFY(!QToolTip::isVisible());

    // Without the tip the control's own tool tip works as before.
    tip.Destroy();
    QApplication::sendEvent(form.field, &help);
    QVERIFY(QToolTip::isVisible());
    QToolTip::hideText();
}

QTEST_MAIN(TestCTooltip)
#include "tst_ctooltip.moc"
