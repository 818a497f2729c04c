#pragma once

// Helpers shared by the desktop-program tests: the program's start-up, a main
// window without help and the wizard over it, finding controls by name, and
// answering modal windows from a timer while the code under test sits in
// their exec().

#include "ctooltip.h"
#include "formsupport.h"
#include "frmoptions.h"
#include "hauptform.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace GuiTest {

// What the program sets up before its first window: the name that titles its
// message boxes, and the font its forms are laid out for.
inline void startLikeTheProgram()
{
    QApplication::setApplicationName(QStringLiteral("Zentu"));
    FormSupport::installProgramFont();
}

// The control `name` of `window`. A missing one means the form itself has
// changed: the run stops here rather than crash later on a null pointer.
template <class T = QWidget>
T *control(const QObject *window, const QString &name)
{
    T *widget = window->findChild<T *>(name);
    if (!widget)
        qFatal("no control %s", qPrintable(name));
    return widget;
}

// Shows `window` and waits until it is the active window; false when the
// platform never makes it so (callers decide whether that fails the test).
inline bool showActive(QWidget *window)
{
    window->show();
    QApplication::setActiveWindow(window);
    return QTest::qWaitForWindowActive(window);
}

// Clicks Weiter or Zurück until the wizard shows `page`.
inline void toPage(frmOptions *wizard, int page)
{
    while (wizard->intCurrentPage < page)
        control<QPushButton>(wizard, QStringLiteral("cmdNext"))->click();
    while (wizard->intCurrentPage > page)
        control<QPushButton>(wizard, QStringLiteral("cmdPrev"))->click();
}

// The Stanine balloons that exist, shown or not.
inline QList<TipWindow *> tipWindows()
{
    QList<TipWindow *> found;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *tip = qobject_cast<TipWindow *>(w))
            found << tip;
    }
    return found;
}

// A main window shown for the whole test case, in a program folder of its
// own that holds no help file, so that Help answers with its message and
// never opens a viewer. Call showMainWindow() from initTestCase() and delete
// m_main in cleanupTestCase().
class MainWindowFixture
{
protected:
    bool showMainWindow()
    {
        startLikeTheProgram();
        if (!m_folder.isValid())
            return false;
        m_main = new HauptForm(m_folder.path());
        m_main->show();
        return true;
    }

    QTemporaryDir m_folder;
    HauptForm *m_main = nullptr;
};

// One opening of the wizard at a time over that main window, driven through
// its controls' object names. The test deletes m_wizard after each test.
class WizardFixture : public MainWindowFixture
{
protected:
    // Tests of focus and keys need the wizard to hold the keyboard; the others
    // need not wait for the window system.
    enum class Activation { ShowOnly, WaitUntilActive };

    frmOptions *openWizard(int wType, Activation activation)
    {
        m_wizard = new frmOptions(m_main->helpLink(), m_main);
        m_wizard->WType = wType;
        if (activation == Activation::ShowOnly)
            m_wizard->show();
        else if (!showActive(m_wizard))
            qWarning("wizard did not become active");
        return m_wizard;
    }

    template <class T = QWidget>
    T *control(const QString &name) const
    {
        return GuiTest::control<T>(m_wizard, name);
    }

    void next() { control<QPushButton>(QStringLiteral("cmdNext"))->click(); }
    void back() { control<QPushButton>(QStringLiteral("cmdPrev"))->click(); }
    void toPage(int page) { GuiTest::toPage(m_wizard, page); }

    QPointer<frmOptions> m_wizard;
};

// Calls `action` once, with the first modal window of type T that becomes
// visible. Arm it before the call that opens the window.
template <class T>
void whenModal(std::function<void(T *)> action)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action] {
        T *window = qobject_cast<T *>(QApplication::activeModalWidget());
        if (!window || !window->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        action(window);
    });
    timer->start();
}

// Records every message box that shows while it lives and answers it with its
// OK button (or, lacking one, closes it).
class MessageBoxes
{
public:
    struct Box {
        QString title;
        QString text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        int buttonCount = 0;
        bool hasOk = false;
        QPointer<QWidget> parent;
    };

    MessageBoxes()
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    QList<Box> boxes;

    QStringList texts() const
    {
        QStringList list;
        for (const Box &box : boxes)
            list << box.text;
        return list;
    }

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        Box seen;
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        seen.buttonCount = box->buttons().size();
        seen.hasOk = box->button(QMessageBox::Ok) != nullptr;
        seen.parent = box->parentWidget();
        boxes << seen;
        if (QAbstractButton *ok = box->button(QMessageBox::Ok))
            ok->click();
        else
            box->reject();
    }

    QTimer m_timer;
};

// A message box that nobody answers would hold a test in its exec() until the
// function timeout, two minutes later, and then say nothing about the box.
// Every test that includes this header runs with this watchdog instead: a
// message box still open GraceMs after it showed fails the running test at
// once, naming its text, and is closed so that the test can go on to its end.
// Tests answer the boxes they expect within milliseconds (MessageBoxes,
// whenModal or a timer of their own); the grace only covers a slow run.
class UnansweredBoxes : public QObject
{
public:
    static constexpr int GraceMs = 2000;

    // What is done with the text of an unanswered box; a test of the watchdog
    // itself puts its own handler in for a moment.
    static std::function<void(const QString &)> &onUnanswered()
    {
        static std::function<void(const QString &)> handler = [](const QString &text) {
            const QByteArray message = "a message box that the test did not expect: \"" + text.toUtf8() + '"';
            QTest::qFail(message.constData(), __FILE__, __LINE__);
        };
        return handler;
    }

    static void install() { new UnansweredBoxes(qApp); }

private:
    explicit UnansweredBoxes(QObject *parent) : QObject(parent)
    {
        m_timer.setInterval(50);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] { poll(); });
        m_timer.start();
    }

    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible()) {
            m_box = nullptr;
            return;
        }
        if (box != m_box) {
            m_box = box;
            m_since.start();
            return;
        }
        if (m_since.elapsed() < GraceMs)
            return;
        m_box = nullptr;
        const QString text = box->text();
        box->reject();
        onUnanswered()(text);
    }

    QTimer m_timer;
    QPointer<QMessageBox> m_box;
    QElapsedTimer m_since;
};

// The controls of `form` whose caption does not fit inside them at the
// program font, named with what they need. Captions that may wrap must fit
// in the control's height once wrapped.
inline QStringList overflowingCaptions(const QWidget *form)
{
    QStringList overflowing;
    auto check = [&](const QWidget *widget, QSize needed) {
        if (needed.width() > widget->width() || needed.height() > widget->height()) {
            overflowing << QStringLiteral("%1 needs %2x%3, has %4x%5")
                               .arg(widget->objectName())
                               .arg(needed.width()).arg(needed.height())
                               .arg(widget->width()).arg(widget->height());
        }
    };
    // Measured in fractions: two lines of 12.45 pixels take 25 pixels, not 26.
    auto wrapped = [](const QWidget *widget, const QString &text, int width) {
        const QFontMetricsF metrics(widget->font());
        return metrics.boundingRect(QRectF(0, 0, width, 10000), Qt::TextWordWrap | Qt::TextShowMnemonic, text)
                .size()
                .toSize();
    };
    for (const QLabel *label : form->findChildren<QLabel *>()) {
        if (label->text().isEmpty())
            continue;
        if (label->wordWrap())
            check(label, wrapped(label, label->text(), label->width()));
        else
            check(label, label->sizeHint());
    }
    for (const QRadioButton *option : form->findChildren<QRadioButton *>()) {
        const int textWidth = option->width() - (option->sizeHint().width()
                                                 - option->fontMetrics().horizontalAdvance(option->text()));
        if (option->inherits("WrapRadioButton"))
            check(option, QSize(0, wrapped(option, option->text(), textWidth).height()));
        else
            check(option, QSize(option->sizeHint().width(), 0));
    }
    for (const QPushButton *button : form->findChildren<QPushButton *>()) {
        QString caption = button->text();
        caption.remove(QLatin1Char('&'));
        if (button->inherits("WrapButton"))
            check(button, wrapped(button, caption, button->width() - 10) + QSize(0, 4));
        else
            check(button, QSize(button->fontMetrics().horizontalAdvance(caption) + 6,
                                button->fontMetrics().height()));
    }
    for (const QGroupBox *group : form->findChildren<QGroupBox *>())
        check(group, QSize(group->fontMetrics().horizontalAdvance(group->title()) + 8, 0));
    return overflowing;
}

} // namespace GuiTest

// Runs as soon as the test's application object exists.
inline void installUnansweredBoxWatchdog()
{
    GuiTest::UnansweredBoxes::install();
}
Q_COREAPP_STARTUP_FUNCTION(installUnansweredBoxWatchdog)
