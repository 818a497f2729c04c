// Random sessions with the desktop program: seeded sequences of what a user
// does (Weiter, Zurück, choices, typing, Berechnen, Werte ändern, Schliessen,
// Abbruch, opening the next analysis from the main window), sent as real
// mouse and key events, with the wizard's invariants checked after every
// step against a small model of what the user has done.
//
// A failure names its seed and step. To replay one seed, with every step
// printed:
//   ZENTU_SEED=17 ZENTU_SESSION_TRACE=1 tests/tst_randomsessions
// ZENTU_SESSION_STEPS sets the steps per seed, ZENTU_SESSION_SEEDS the number
// of seeds of a full run.

#include "calculation.h"
#include "ctooltip.h"
#include "ergebnisform.h"
#include "frmoptions.h"
#include "guitest.h"
#include "hauptform.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStyleOptionButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <array>
#include <functional>

namespace {

constexpr int kDefaultSeeds = 24;
constexpr int kDefaultSteps = 250;

const char *const kKindNames[] = {"KI", "KD1P", "KD2P", "RCI"};
const char *const kMainButtons[] = {"BtnKonfidenzintervall", "BtnKritischeDifferenzEinePerson",
                                    "BtnKritischeDifferenzZweiPersonen", "BtnRCI"};
const int kFirstContextId[] = {20010, 30010, 40010, 50010};
const char *const kFields[] = {"Beobachteterwert1", "Beobachteterwert2", "Reliabilitaet1",
                               "Reliabilitaet2",    "Mittelwert",        "Standardabweichung",
                               "Korrelation"};
const char *const kMethods[] = {"OptionAequivalenzhyptohese", "OptionRegressionshypothese",
                                "OptionMSAnalyse"};
// In the order of Calculation::ScoreKind after None.
const char *const kScores[] = {"OptionRohwert", "OptionStaine", "OptionTWert", "OptionStandardwert",
                               "OptionIQ",      "OptionCentilwerte", "OptionSten"};
constexpr int kRohwert = 0;
constexpr int kStanine = 1;
constexpr int kIQ = 4;
const char *const kLevels[] = {"99", "95", "90", "80"};

// What users type: numbers with either mark, blanks and exponents; numbers
// outside what the formulas can use (reliabilities of 1 and above, a zero or
// negative deviation, magnitudes that overflow); and text that is no number,
// or nothing at all.
const char *const kNumbers[] = {"0",   "1",    "105", "88",  "100",  "15",   "0,9",  "0.85", "0,75",
                                "-3",  " 12 ", ",5",  "5,",  "1e2",  "5,5",  "0,99", "50",   "0.5"};
const char *const kOutOfRange[] = {"1",  "1,5",   "-0,5",   "2",      "-15",
                                   "0",  "1e308", "-1e308", "1e-320", "99999999999"};
const char *const kNoNumbers[] = {"",    " ", "abc", "1,2,3", "1.2.3", "--1", "1a", "inf",
                                  "nan", ".", ",",   "+",     "-",     "e5",  "12 3"};

// The run numbers of a report, from its "N. Berechnung:" lines.
QList<int> blockNumbers(const QString &report)
{
    static const QRegularExpression line(QStringLiteral("^(\\d+)\\. Berechnung:$"),
                                         QRegularExpression::MultilineOption);
    QList<int> numbers;
    for (auto it = line.globalMatch(report); it.hasNext();)
        numbers << it.next().captured(1).toInt();
    return numbers;
}

// The state a user can know from what they did, kept apart from the wizard.
struct Model {
    int wType = 0;
    int firstPage = 0;
    int page = 0;
    int counter = 1;
    int method = 0;
    bool oneSided = false;
    int level = 1; // index into kLevels
    int score = kIQ;
    bool rawScoreAvailable = true;
    bool stanineHint = false;
    std::array<QString, 7> texts;
    QString report; // what the result window must hold

    void open(int kind)
    {
        *this = Model();
        wType = kind;
        firstPage = (kind == Calculation::KD2P || kind == Calculation::RCI) ? 1 : 0;
        page = firstPage;
        texts.fill(QStringLiteral("0"));
    }
    int contextId() const { return kFirstContextId[wType] + 10 * (page - firstPage); }
};

// The controls of one opening of the wizard.
struct Controls {
    frmOptions *wizard = nullptr;
    QPushButton *prev = nullptr, *next = nullptr, *finish = nullptr, *cancel = nullptr;
    std::array<QRadioButton *, 3> methods{};
    QRadioButton *oneSided = nullptr, *twoSided = nullptr;
    QComboBox *level = nullptr;
    std::array<QRadioButton *, 7> scores{};
    std::array<QLineEdit *, 7> boxes{};
    std::array<QLabel *, 7> labels{};

    template <class T>
    T *get(const QString &name) const
    {
        return GuiTest::control<T>(wizard, name);
    }

    explicit Controls(frmOptions *w)
        : wizard(w)
    {
        prev = get<QPushButton>("cmdPrev");
        next = get<QPushButton>("cmdNext");
        finish = get<QPushButton>("cmdFinish");
        cancel = get<QPushButton>("cmdCancel");
        for (int i = 0; i < 3; ++i)
            methods[i] = get<QRadioButton>(kMethods[i]);
        oneSided = get<QRadioButton>("OptionEinseitig");
        twoSided = get<QRadioButton>("OptionZweiseitig");
        level = get<QComboBox>("ComboSicherheitswahrscheinlichkeit");
        for (int i = 0; i < 7; ++i) {
            scores[i] = get<QRadioButton>(kScores[i]);
            boxes[i] = get<QLineEdit>(QStringLiteral("TB") + kFields[i]);
            labels[i] = get<QLabel>(QStringLiteral("L") + kFields[i]);
        }
    }
};

// Totals over all seeds, to show that the walks reach what matters.
struct Coverage {
    int steps = 0, openings = 0, cancels = 0, runs = 0, failedRuns = 0, messages = 0;
    int backToWizard = 0, closes = 0, notes = 0, enterKeys = 0, accessKeys = 0, rawScoreReplaced = 0;
    int enterAfterBack = 0;
    std::array<int, 4> runsByKind{};
    std::array<int, 4> failedRunsByKind{};
    int longestReport = 0;
};

// One seeded session: openings of the wizard from the main window until the
// step budget is spent.
class Session
{
public:
    Session(HauptForm *main, quint32 seed, int budget, bool trace, Coverage *coverage)
        : m_main(main)
        , m_seed(seed)
        , m_rng(seed)
        , m_budget(budget)
        , m_trace(trace)
        , m_coverage(coverage)
    {
        // Message boxes and the result window run their own event loop inside
        // the click that opened them; a timer answers them there. The wizard
        // has a timer of its own, since a timer is never re-entered while its
        // handler runs, and the wizard's steps run inside that handler.
        m_modalTimer.setInterval(0);
        QObject::connect(&m_modalTimer, &QTimer::timeout, [this] { answerModal(); });
        m_wizardTimer.setInterval(0);
        QObject::connect(&m_wizardTimer, &QTimer::timeout, [this] { enterWizard(); });
    }

    QString failure() const { return m_failure; }
    int steps() const { return m_step; }

    void run()
    {
        m_modalTimer.start();
        while (!failed() && m_step < m_budget)
            openFromMainWindow(int(m_rng.bounded(4)));
        m_modalTimer.stop();
    }

private:
    // --- bookkeeping ---------------------------------------------------------

    bool failed() const { return !m_failure.isEmpty(); }

    void action(const QString &what)
    {
        ++m_step;
        ++m_coverage->steps;
        const QString entry = QStringLiteral("%1 %2 p%3: %4")
                                      .arg(m_step)
                                      .arg(kKindNames[m_model.wType])
                                      .arg(m_model.page)
                                      .arg(what);
        m_history << entry;
        if (m_history.size() > 12)
            m_history.removeFirst();
        if (m_trace)
            qInfo("seed %u step %s", m_seed, qPrintable(entry));
    }

    bool check(bool condition, const QString &what)
    {
        if (!condition && !failed()) {
            m_failure = QStringLiteral("seed %1, step %2: %3\n  replay: ZENTU_SEED=%1 ZENTU_SESSION_TRACE=1\n"
                                       "  last steps:\n    %4")
                                .arg(m_seed)
                                .arg(m_step)
                                .arg(what, m_history.join(QStringLiteral("\n    ")));
        }
        return condition;
    }

    template <class T>
    bool same(const T &actual, const T &expected, const QString &what)
    {
        QString a, e;
        QDebug(&a).noquote() << actual;
        QDebug(&e).noquote() << expected;
        return check(actual == expected, QStringLiteral("%1: got %2, expected %3").arg(what, a, e));
    }

    void settle() { QCoreApplication::processEvents(); }

    int pick(int n) { return int(m_rng.bounded(n)); }
    bool chance(int percent) { return pick(100) < percent; }

    // --- real input ------------------------------------------------------------

    static void clickOption(QRadioButton *option)
    {
        // On the indicator: the caption's click area may be narrower than
        // the control.
        QStyleOptionButton style;
        style.initFrom(option);
        const QRect indicator = option->style()->subElementRect(QStyle::SE_RadioButtonIndicator, &style, option);
        QTest::mouseClick(option, Qt::LeftButton, {}, indicator.center());
    }

    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : QApplication::activeWindow(), key, modifiers);
    }

    // An access key presses its button as the user would see it: down at
    // once, clicked a moment later. Nothing happens for a disabled button.
    void accessKey(QPushButton *button, Qt::Key letter)
    {
        ++m_coverage->accessKeys;
        key(letter, Qt::AltModifier);
        check(QTest::qWaitFor([button] { return !button->isDown(); }, 2000),
              QStringLiteral("%1 stayed down").arg(button->objectName()));
    }

    // --- the main window ---------------------------------------------------------

    void openFromMainWindow(int kind)
    {
        m_model.open(kind);
        ++m_coverage->openings;
        m_wizardEntered = false;
        m_wizardTimer.start();
        action(QStringLiteral("open %1 from the main window").arg(kKindNames[kind]));
        QTest::mouseClick(m_main->findChild<QPushButton *>(kMainButtons[kind]), Qt::LeftButton);
        m_wizardTimer.stop();
        check(m_wizardEntered, QStringLiteral("the wizard did not open"));
        settle();
        check(m_main->findChildren<frmOptions *>().isEmpty(), QStringLiteral("a wizard outlived its opening"));
        check(m_main->findChildren<ErgebnisForm *>().isEmpty(),
              QStringLiteral("a result window outlived its wizard"));
        check(!QApplication::activeModalWidget(), QStringLiteral("a modal window is still open"));
        check(tipWindows() == 0, QStringLiteral("a Stanine balloon outlived its wizard"));
    }

    void enterWizard()
    {
        auto *wizard = qobject_cast<frmOptions *>(QApplication::activeModalWidget());
        if (!wizard || !wizard->isVisible())
            return;
        m_wizardTimer.stop();
        m_wizardEntered = true;
        Controls controls(wizard);
        m_ui = &controls;
        m_backBurst = 0;
        m_lastRunFailed = false;
        checkFreshOpening();
        checkInvariants();
        while (!failed() && wizard->isVisible()) {
            if (m_step >= m_budget) {
                action(QStringLiteral("Abbruch at the end of the budget"));
                QTest::mouseClick(m_ui->cancel, Qt::LeftButton);
                break;
            }
            if (!wizardStep())
                break;
            settle();
            checkInvariants();
        }
        if (wizard->isVisible()) {
            // After a failure: leave the way a user would.
            wizard->reject();
        }
        m_ui = nullptr;
    }

    // --- checks --------------------------------------------------------------

    static int tipWindows()
    {
        int count = 0;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (widget->inherits("TipWindow"))
                ++count;
        }
        return count;
    }

    void checkFreshOpening()
    {
        frmOptions *w = m_ui->wizard;
        same(int(w->intCalcNumber), 1, QStringLiteral("counter of a fresh wizard"));
        check(w->resultWindow() == nullptr, QStringLiteral("a fresh wizard has a result window"));
        check(w->parentWidget() == m_main, QStringLiteral("the wizard's owner is not the main window"));
    }

    void checkInvariants()
    {
        const Controls &ui = *m_ui;
        frmOptions *w = ui.wizard;
        const Model &m = m_model;

        int visible = 0, shown = -1;
        for (int i = 0; i < 4; ++i) {
            if (w->FramePropertyPages[i]->isVisible()) {
                ++visible;
                shown = i;
            }
        }
        same(visible, 1, QStringLiteral("visible pages"));
        same(int(w->intFirstPage), m.firstPage, QStringLiteral("intFirstPage"));
        same(int(w->intLastPage), 3, QStringLiteral("intLastPage"));
        check(w->intFirstPage <= w->intCurrentPage && w->intCurrentPage <= w->intLastPage,
              QStringLiteral("intCurrentPage %1 outside %2..%3")
                      .arg(w->intCurrentPage)
                      .arg(w->intFirstPage)
                      .arg(w->intLastPage));
        same(int(w->intCurrentPage), m.page, QStringLiteral("intCurrentPage"));
        same(shown, m.page, QStringLiteral("the visible page"));

        const int page = w->intCurrentPage;
        same(ui.prev->isEnabled(), page > w->intFirstPage, QStringLiteral("cmdPrev enabled"));
        same(ui.next->isEnabled(), page < w->intLastPage, QStringLiteral("cmdNext enabled"));
        same(ui.finish->isEnabled(), page == w->intLastPage, QStringLiteral("cmdFinish enabled"));
        // A focused button is the default while it has the focus; elsewhere
        // Enter goes to Weiter, or to Berechnen on the last page.
        if (!qobject_cast<QPushButton *>(QApplication::focusWidget())) {
            same(ui.next->isDefault(), page < 3, QStringLiteral("cmdNext default"));
            same(ui.finish->isDefault(), page == 3, QStringLiteral("cmdFinish default"));
        }
        same(w->helpContextId(), m.contextId(), QStringLiteral("help context id"));
        same(int(w->intCalcNumber), m.counter, QStringLiteral("intCalcNumber"));

        for (int i = 0; i < 3; ++i)
            same(ui.methods[i]->isChecked(), i == m.method, QStringLiteral("%1 selected").arg(kMethods[i]));
        same(ui.oneSided->isChecked(), m.oneSided, QStringLiteral("OptionEinseitig selected"));
        same(ui.twoSided->isChecked(), !m.oneSided, QStringLiteral("OptionZweiseitig selected"));
        same(ui.level->currentText(), QString::fromLatin1(kLevels[m.level]), QStringLiteral("confidence level"));
        for (int i = 0; i < 7; ++i)
            same(ui.scores[i]->isChecked(), i == m.score, QStringLiteral("%1 selected").arg(kScores[i]));
        for (int i = 0; i < 7; ++i)
            same(ui.boxes[i]->text(), m.texts[i], QStringLiteral("text of TB%1").arg(kFields[i]));

        // What no step of an opening ever makes available.
        same(ui.methods[2]->isEnabled(), m.wType == Calculation::KD1P, QStringLiteral("OptionMSAnalyse enabled"));
        same(ui.scores[kRohwert]->isEnabled(), m.rawScoreAvailable, QStringLiteral("OptionRohwert enabled"));
        if (m.wType == Calculation::KI)
            check(!ui.boxes[1]->isEnabled(), QStringLiteral("value 2 enabled for KI"));
        if (m.wType != Calculation::KD1P) {
            check(!ui.boxes[3]->isEnabled(), QStringLiteral("reliability 2 enabled"));
            check(!ui.boxes[6]->isEnabled(), QStringLiteral("correlation enabled"));
        }

        // At most one Stanine balloon, on the first reliability field.
        same(tipWindows(), m.stanineHint ? 1 : 0, QStringLiteral("Stanine balloons"));
        if (m.stanineHint && w->objTip && w->objTip->tipWindow())
            check(w->objTip->tipWindow()->tool() == ui.boxes[2], QStringLiteral("the balloon's field"));

        check(QApplication::activeModalWidget() == w, QStringLiteral("the wizard is not the active modal window"));
        // The keyboard comes back to the wizard after its message boxes and
        // the result window; the window system may take a moment.
        check(QApplication::activeWindow() == w
                      || QTest::qWaitFor([w] { return QApplication::activeWindow() == w; }, 1000),
              QStringLiteral("the wizard is not the active window but %1")
                      .arg(QApplication::activeWindow() ? QApplication::activeWindow()->objectName()
                                                        : QStringLiteral("none")));
    }

    // --- wizard steps ------------------------------------------------------------

    // One user action in the wizard; false once the wizard has closed.
    bool wizardStep()
    {
        if (m_backBurst > 0) {
            --m_backBurst;
            return back();
        }
        const int r = pick(100);
        if (r < 2)
            return cancel();
        if (r < 20)
            return next();
        if (r < 34)
            return back();
        if (r < 41)
            return enter();
        switch (m_model.page) {
        case 0:
            return chooseMethod();
        case 1:
            return chance(50) ? chooseSidedness() : chooseLevel();
        case 2:
            return chooseScore();
        default:
            return chance(60) || (m_lastRunFailed && chance(60)) ? editField() : calculate();
        }
    }

    bool cancel()
    {
        const bool escape = chance(50);
        action(escape ? QStringLiteral("Esc") : QStringLiteral("Abbruch"));
        if (escape)
            key(Qt::Key_Escape);
        else
            QTest::mouseClick(m_ui->cancel, Qt::LeftButton);
        ++m_coverage->cancels;
        check(!m_ui->wizard->isVisible(), QStringLiteral("the wizard stayed open after Abbruch"));
        same(m_ui->wizard->result(), int(QDialog::Rejected), QStringLiteral("result of the wizard"));
        return false;
    }

    bool next()
    {
        // The access key also works where the button is disabled: it must do
        // nothing there, in a text box too. The mouse only clicks enabled buttons.
        const bool withKey = chance(4) || !m_ui->next->isEnabled();
        action(withKey ? QStringLiteral("Alt+W") : QStringLiteral("Weiter"));
        if (withKey) {
            accessKey(m_ui->next, Qt::Key_W);
        } else {
            QTest::mouseClick(m_ui->next, Qt::LeftButton);
        }
        modelNext();
        return true;
    }

    void modelNext()
    {
        Model &m = m_model;
        if (m.page >= 3)
            return;
        if (m.page == 0 && m.wType == Calculation::KD1P) {
            m.rawScoreAvailable = m.method != 2;
            if (m.method == 2 && m.score == kRohwert) {
                m.score = kIQ;
                ++m_coverage->rawScoreReplaced;
            }
        }
        ++m.page;
        if (m.page == 3) {
            QString mean, sd;
            if (Calculation::scorePreset(Calculation::ScoreKind(m.score + 1), &mean, &sd)) {
                m.texts[Calculation::Mittelwert] = mean;
                m.texts[Calculation::Standardabweichung] = sd;
            }
            m.stanineHint = m.score == kStanine;
        }
    }

    bool back()
    {
        const bool withKey = chance(4) || !m_ui->prev->isEnabled();
        action(withKey ? QStringLiteral("Alt+Z") : QStringLiteral("Zurück"));
        if (withKey) {
            accessKey(m_ui->prev, Qt::Key_Z);
        } else {
            QTest::mouseClick(m_ui->prev, Qt::LeftButton);
        }
        if (m_model.page > m_model.firstPage)
            --m_model.page;
        // Zurück never leaves the keyboard on Abbruch, where Enter would
        // throw the whole opening away.
        check(QApplication::focusWidget() != m_ui->cancel, QStringLiteral("the focus is on Abbruch after Zurück"));
        // Straight on with Enter, as a user who went one page too far does.
        if (m_backBurst == 0 && chance(25)) {
            ++m_coverage->enterAfterBack;
            return enter();
        }
        // Now and then the user goes all the way back, to change the method
        // or the level, and comes forward again.
        if (m_backBurst == 0 && chance(35))
            m_backBurst = m_model.page - m_model.firstPage;
        return true;
    }

    bool enter()
    {
        // Enter goes to the default button (Weiter, on the values page
        // Berechnen) wherever the focus is, on a button too.
        ++m_coverage->enterKeys;
        if (m_model.page < 3) {
            action(QStringLiteral("Enter"));
            key(Qt::Key_Return);
            modelNext();
            return true;
        }
        return calculateBy(QStringLiteral("Enter"), [this] { key(Qt::Key_Return); });
    }

    bool chooseMethod()
    {
        // The combined analysis is the method with the most rules behind it.
        const int method = chance(40) ? 2 : pick(3);
        QRadioButton *option = m_ui->methods[method];
        if (!option->isEnabled())
            return next(); // greyed for this kind; nothing to click
        action(QStringLiteral("choose %1").arg(kMethods[method]));
        clickOption(option);
        m_model.method = method;
        return true;
    }

    bool chooseSidedness()
    {
        const bool oneSided = chance(50);
        action(oneSided ? QStringLiteral("choose one-sided") : QStringLiteral("choose two-sided"));
        clickOption(oneSided ? m_ui->oneSided : m_ui->twoSided);
        m_model.oneSided = oneSided;
        return true;
    }

    bool chooseLevel()
    {
        static const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End};
        static const char *const names[] = {"Down", "Up", "Home", "End"};
        const int k = pick(4);
        action(QStringLiteral("level list: %1").arg(names[k]));
        QTest::keyClick(m_ui->level, keys[k]);
        int &level = m_model.level;
        switch (keys[k]) {
        case Qt::Key_Down:
            level = qMin(level + 1, 3);
            break;
        case Qt::Key_Up:
            level = qMax(level - 1, 0);
            break;
        case Qt::Key_Home:
            level = 0;
            break;
        default:
            level = 3;
            break;
        }
        return true;
    }

    bool chooseScore()
    {
        // Raw scores are the choice that most rules turn on: chosen more often.
        const int score = chance(30) ? kRohwert : pick(7);
        QRadioButton *option = m_ui->scores[score];
        if (!option->isEnabled())
            return next();
        action(QStringLiteral("choose %1").arg(kScores[score]));
        clickOption(option);
        m_model.score = score;
        return true;
    }

    bool editField()
    {
        QList<int> editable;
        for (int i = 0; i < 7; ++i) {
            if (m_ui->boxes[i]->isEnabled())
                editable << i;
        }
        // After a run's messages a user mostly corrects a field that was named.
        QList<int> named;
        for (int i : editable) {
            QString text = m_model.texts[i];
            if (!StatistikModule::IsNumber(text))
                named << i;
        }
        const bool correct = !named.isEmpty() && m_lastRunFailed && chance(70);
        const int field = correct ? named[pick(int(named.size()))] : editable[pick(int(editable.size()))];
        const int r = correct ? 0 : pick(100);
        const char *const text8 = r < 70 ? kNumbers[pick(int(std::size(kNumbers)))]
                : r < 82                 ? kOutOfRange[pick(int(std::size(kOutOfRange)))]
                                         : kNoNumbers[pick(int(std::size(kNoNumbers)))];
        const QString text = QString::fromLatin1(text8);
        action(QStringLiteral("type \"%1\" into TB%2").arg(text, kFields[field]));
        QLineEdit *box = m_ui->boxes[field];
        QTest::mouseClick(box, Qt::LeftButton);
        check(QApplication::focusWidget() == box, QStringLiteral("a click did not put the focus into TB%1")
                                                          .arg(kFields[field]));
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Delete);
        else
            QTest::keyClicks(box, text);
        m_model.texts[field] = text;
        return true;
    }

    bool calculate()
    {
        if (m_model.page < 3 || chance(4))
            return calculateBy(QStringLiteral("Alt+B"), [this] { accessKey(m_ui->finish, Qt::Key_B); });
        return calculateBy(QStringLiteral("Berechnen"), [this] { QTest::mouseClick(m_ui->finish, Qt::LeftButton); });
    }

    // Presses Berechnen (or tries to, before the last page) and checks the
    // run: its messages, or the result window and the user's answer there.
    bool calculateBy(const QString &how, const std::function<void()> &press)
    {
        action(how);
        Model &m = m_model;
        const Controls &ui = *m_ui;
        if (m.page < 3) {
            press(); // Berechnen is disabled here
            return true;
        }

        Calculation::Input input;
        input.WType = m.wType;
        for (int i = 0; i < 7; ++i) {
            input.texts[i] = m.texts[i];
            input.captions[i] = ui.labels[i]->text();
        }
        input.level = QString::fromLatin1(kLevels[m.level]);
        input.twoSided = !m.oneSided;
        input.method = m.method == 0 ? Calculation::Method::Aequivalenz
                : m.method == 1      ? Calculation::Method::Regression
                                     : Calculation::Method::MSAnalyse;
        input.scoreKind = Calculation::ScoreKind(m.score + 1);
        const Calculation::Result expected = Calculation::run(input, m.counter);

        m_messages.clear();
        m_resultSeen = false;
        bool backToWizard = false;
        QString note;
        m_onResult = [&](ErgebnisForm *form) {
            m_resultSeen = true;
            const QString block = QString(expected.block).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
            checkResultWindow(form, expected.title, m.report + block);

            const int r = pick(100);
            backToWizard = r < 70;
            auto *report = form->findChild<QPlainTextEdit *>("TBErgebnis");
            if (r < 8) {
                // A note of the user's own, on a line of its own after the
                // report; the next block goes after it.
                note = QStringLiteral("Notiz %1").arg(pick(1000));
                action(QStringLiteral("note \"%1\", then Werte ändern").arg(note));
                ++m_coverage->notes;
                QTest::keyClick(report, Qt::Key_End, Qt::ControlModifier);
                QTest::keyClicks(report, note);
                QTest::keyClick(report, Qt::Key_Return, Qt::ControlModifier);
                note += QLatin1Char('\n');
                QTest::mouseClick(form->findChild<QPushButton *>("BtnWerteAendern"), Qt::LeftButton);
            } else if (r < 70) {
                action(QStringLiteral("Werte ändern"));
                QTest::mouseClick(form->findChild<QPushButton *>("BtnWerteAendern"), Qt::LeftButton);
            } else if (r < 88) {
                action(QStringLiteral("Schliessen"));
                QTest::mouseClick(form->findChild<QPushButton *>("cmdOK"), Qt::LeftButton);
            } else if (r < 94) {
                action(QStringLiteral("Esc in the result window"));
                QTest::keyClick(report, Qt::Key_Escape);
            } else {
                action(QStringLiteral("Enter in the report"));
                QTest::keyClick(report, Qt::Key_Return);
            }
            if (form->isVisible()) {
                check(false, QStringLiteral("the result window stayed open"));
                form->reject();
            }
        };
        press();
        m_onResult = nullptr;
        if (!m_messages.isEmpty()) {
            // A window manager gives the keyboard back to the wizard when its
            // message boxes close; the offscreen platform has none.
            ui.wizard->activateWindow();
        }

        frmOptions *w = ui.wizard;
        ++m_coverage->runs;
        m_lastRunFailed = !expected.ok();
        if (!expected.ok()) {
            ++m_coverage->failedRuns;
            ++m_coverage->failedRunsByKind[m.wType];
            m_coverage->messages += int(m_messages.size());
            same(m_messages, expected.messages, QStringLiteral("messages of the run"));
            check(!m_resultSeen, QStringLiteral("the result window showed after failing fields"));
            check(w->blnInputError, QStringLiteral("blnInputError after failing fields"));
            check(w->isVisible(), QStringLiteral("the wizard closed after failing fields"));
            // The counter, the page and the texts are held by the invariants.
            return true;
        }
        ++m_coverage->runsByKind[m.wType];
        check(m_messages.isEmpty(), QStringLiteral("messages for valid fields: %1").arg(m_messages.join(" | ")));
        check(m_resultSeen, QStringLiteral("no result window after a run with valid fields"));
        check(!w->blnInputError, QStringLiteral("blnInputError after valid fields"));
        if (!m_resultSeen)
            return w->isVisible();
        check(w->resultWindow() && w->resultWindow()->blnBack == backToWizard, QStringLiteral("blnBack"));
        if (backToWizard) {
            ++m_coverage->backToWizard;
            m.report += QString(expected.block).replace(QStringLiteral("\r\n"), QStringLiteral("\n")) + note;
            ++m.counter;
            check(w->isVisible(), QStringLiteral("the wizard closed after Werte ändern"));
            return w->isVisible();
        }
        ++m_coverage->closes;
        check(!w->isVisible(), QStringLiteral("the wizard stayed open after Schliessen"));
        same(w->result(), int(QDialog::Accepted), QStringLiteral("result of the wizard after Schliessen"));
        return false;
    }

    void checkResultWindow(ErgebnisForm *form, const QString &title, const QString &report)
    {
        const Model &m = m_model;
        const QString text = form->findChild<QPlainTextEdit *>("TBErgebnis")->toPlainText();

        // Numbered 1, 2, 3 ... without gaps, the last one this run's.
        const QList<int> numbers = blockNumbers(text);
        m_coverage->longestReport = qMax(m_coverage->longestReport, int(numbers.size()));
        QList<int> expectedNumbers;
        for (int n = 1; n <= m.counter; ++n)
            expectedNumbers << n;
        same(numbers, expectedNumbers, QStringLiteral("block numbers in TBErgebnis"));
        same(text, report, QStringLiteral("the report"));
        same(form->findChild<QLabel *>("LTitle")->text(), title, QStringLiteral("title of the result window"));
        same(form->WType, m.wType, QStringLiteral("WType of the result window"));
        same(form->helpContextId(), m.contextId() + 10, QStringLiteral("help context id of the result window"));
        same(int(m_ui->wizard->intCalcNumber), m.counter + 1, QStringLiteral("counter during the result window"));
        check(form->parentWidget() == m_ui->wizard, QStringLiteral("the result window's owner"));
    }

    // --- modal windows -------------------------------------------------------------

    void answerModal()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            m_messages << box->text();
            check(box->buttons().size() == 1 && box->button(QMessageBox::Ok),
                  QStringLiteral("a message box with other buttons than OK"));
            check(box->parentWidget() == (m_ui ? m_ui->wizard : nullptr),
                  QStringLiteral("a message box not owned by the wizard"));
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                QTest::mouseClick(ok, Qt::LeftButton);
            else
                box->reject();
            return;
        }
        if (auto *form = qobject_cast<ErgebnisForm *>(modal)) {
            if (m_onResult) {
                auto handler = std::move(m_onResult);
                m_onResult = nullptr;
                handler(form);
            } else {
                check(false, QStringLiteral("an unexpected result window"));
                form->reject();
            }
        }
    }

    HauptForm *m_main;
    const quint32 m_seed;
    QRandomGenerator m_rng;
    const int m_budget;
    const bool m_trace;
    Coverage *m_coverage;

    QTimer m_modalTimer;
    QTimer m_wizardTimer;
    bool m_wizardEntered = false;
    Controls *m_ui = nullptr;
    Model m_model;

    QStringList m_messages;
    bool m_resultSeen = false;
    bool m_lastRunFailed = false;
    int m_backBurst = 0; // further Zurück steps to come
    std::function<void(ErgebnisForm *)> m_onResult;

    int m_step = 0;
    QStringList m_history;
    QString m_failure;
};

int envNumber(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

} // namespace

class TestRandomSessions : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder; // a program folder without a help file
    HauptForm *m_main = nullptr;
    Coverage m_coverage;
    int m_seedsRun = 0;

    // Each message box on the offscreen platform warns that the platform
    // cannot pass on size hints; hundreds of those would bury real warnings.
    static void quietMessageHandler(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (type == QtWarningMsg && text == QLatin1String("This plugin does not support propagateSizeHints()"))
            return;
        s_previousHandler(type, context, text);
    }
    static inline QtMessageHandler s_previousHandler = nullptr;

private slots:
    void initTestCase()
    {
        s_previousHandler = qInstallMessageHandler(quietMessageHandler);
        GuiTest::startLikeTheProgram();
        QVERIFY(m_folder.isValid());
        m_main = new HauptForm(m_folder.path());
        QVERIFY(GuiTest::showActive(m_main));
    }

    void cleanupTestCase()
    {
        delete m_main;
        qInstallMessageHandler(s_previousHandler);
        QLocale::setDefault(QLocale::system());
    }

    void sessions_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<QString>("locale");
        // Both decimal marks: the user's locale decides how numbers read.
        const char *const locales[] = {"de_DE", "en_US", "de_CH"};
        bool single = false;
        const quint32 only = quint32(qEnvironmentVariableIntValue("ZENTU_SEED", &single));
        const int seeds = envNumber("ZENTU_SESSION_SEEDS", kDefaultSeeds);
        for (quint32 seed = single ? only : 1; seed <= (single ? only : quint32(seeds)); ++seed)
            QTest::addRow("seed %u", seed) << seed << QString::fromLatin1(locales[seed % 3]);
    }

    void sessions()
    {
        QFETCH(quint32, seed);
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));

        const int budget = envNumber("ZENTU_SESSION_STEPS", kDefaultSteps);
        Session session(m_main, seed, budget, qEnvironmentVariableIsSet("ZENTU_SESSION_TRACE"), &m_coverage);
        session.run();
        ++m_seedsRun;
        if (!session.failure().isEmpty())
            QFAIL(qPrintable(session.failure()));
        QVERIFY(session.steps() >= budget);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // Alt+W on the values page, where Weiter is disabled, with the focus in
    // a text box: nothing happens, as with any Alt key that no button takes.
    void accessKeyOfDisabledButtonInTextBox()
    {
        bool reached = false;
        QString text;
        QTimer timer;
        timer.setInterval(0);
        connect(&timer, &QTimer::timeout, [&] {
            auto *wizard = qobject_cast<frmOptions *>(QApplication::activeModalWidget());
            if (!wizard || !wizard->isVisible())
                return;
            timer.stop();
            if (!QTest::qWaitFor([wizard] { return QApplication::activeWindow() == wizard; }))
                return wizard->reject();
            for (int i = 0; i < 3; ++i)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            auto *box = wizard->findChild<QLineEdit *>("TBBeobachteterwert1");
            reached = wizard->intCurrentPage == 3 && QApplication::focusWidget() == box;
            QTest::keyClick(box, Qt::Key_W, Qt::AltModifier);
            text = box->text();
            wizard->reject();
        });
        timer.start();
        QTest::mouseClick(m_main->findChild<QPushButton *>("BtnKonfidenzintervall"), Qt::LeftButton);
        QVERIFY(reached);
        QCOMPARE(text, QString("0"));
    }

    // The walks are only worth their time if they reach the interesting
    // places: runs that fail and runs that succeed for every kind, both
    // ways out of the result window, and reports of several blocks.
    void coverage()
    {
        if (m_seedsRun < kDefaultSeeds)
            QSKIP("only with the full set of seeds");
        const Coverage &c = m_coverage;
        qInfo("%d steps, %d openings, %d cancelled, %d runs (%d with failing fields, %d messages), "
              "%d back to the wizard, %d closed, %d notes, %d Enter, %d access keys, up to %d blocks, "
              "%d raw scores replaced by the MS analysis, %d Enter right after Zurück",
              c.steps, c.openings, c.cancels, c.runs, c.failedRuns, c.messages, c.backToWizard, c.closes,
              c.notes, c.enterKeys, c.accessKeys, c.longestReport, c.rawScoreReplaced, c.enterAfterBack);
        QVERIFY(c.steps >= 1000);
        QVERIFY(c.enterAfterBack > 0);
        for (int kind = 0; kind < 4; ++kind) {
            QVERIFY2(c.runsByKind[kind] > 0, kKindNames[kind]);
            QVERIFY2(c.failedRunsByKind[kind] > 0, kKindNames[kind]);
        }
        QVERIFY(c.cancels > 0);
        QVERIFY(c.backToWizard > 0);
        QVERIFY(c.closes > 0);
        QVERIFY(c.notes > 0);
        QVERIFY(c.longestReport >= 3);
        QVERIFY(c.rawScoreReplaced > 0);
    }
};

QTEST_MAIN(TestRandomSessions)
#include "tst_randomsessions.moc"
