#include "ergebnisform.h"
#include "ui_ergebnisform.h"

#include "formsupport.h"
#include "kinds.h"

#include <QKeyEvent>
#include <QShortcut>
#include <QTextCursor>

ErgebnisForm::ErgebnisForm(const HelpLink &help, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::ErgebnisForm>())
    , m_help(help)
{
    ui->setupUi(this);

    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(738, 393);
    setWindowModality(Qt::WindowModal);

    QPalette titlePalette = ui->LTitle->palette();
    titlePalette.setColor(QPalette::WindowText, Qt::black);
    ui->LTitle->setPalette(titlePalette);

    ui->TBErgebnis->installEventFilter(this);
    ui->TBErgebnis->setFocus();

    connect(ui->BtnWerteAendern, &QPushButton::clicked, this, &ErgebnisForm::goBackToWizard);
    connect(ui->cmdOK, &QPushButton::clicked, this, &ErgebnisForm::reject);
    connect(ui->BtnHelp, &QPushButton::clicked, this, [this] {
        m_help.topic(helpTopic(WType));
    });

    auto *f1 = new QShortcut(QKeySequence::HelpContents, this);
    f1->setContext(Qt::WindowShortcut);
    connect(f1, &QShortcut::activated, this, [this] {
        m_help.context(m_helpContextId);
    });
}

ErgebnisForm::~ErgebnisForm() = default;

bool ErgebnisForm::event(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        FormSupport::keepDialogNormal(this);
    return QDialog::event(event);
}

QString ErgebnisForm::helpTopic(int wType)
{
    return Kinds::resultTopic(static_cast<Calculation::Kind>(wType));
}

void ErgebnisForm::setTitle(const QString &title)
{
    ui->LTitle->setText(title);
}

void ErgebnisForm::appendText(const QString &text)
{
    ui->TBErgebnis->moveCursor(QTextCursor::End);
    ui->TBErgebnis->insertPlainText(text);
}

void ErgebnisForm::setVisible(bool visible)
{
    if (visible && !m_shownOnce) {
        m_shownOnce = true;
        FormSupport::centreOnScreen(this);
    }
    QDialog::setVisible(visible);
}

void ErgebnisForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The newest block is at the end; bring it into view.
    ui->TBErgebnis->ensureCursorVisible();
}

void ErgebnisForm::goBackToWizard()
{
    blnBack = true;
    done(QDialog::Accepted);
}

void ErgebnisForm::reject()
{
    blnBack = false;
    QDialog::reject();
}

bool ErgebnisForm::eventFilter(QObject *watched, QEvent *event)
{
    // An Alt+letter that no button takes would type its letter into the report.
    if (watched == ui->TBErgebnis && FormSupport::isUnclaimedAltKey(event))
        return true;
    // In the report, as in any multi-line box of a dialog with a default
    // button, Enter presses that button; Ctrl+Enter starts a new line.
    if (watched == ui->TBErgebnis && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (key->modifiers() & Qt::ControlModifier)
                ui->TBErgebnis->insertPlainText(QStringLiteral("\n"));
            else
                ui->cmdOK->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
