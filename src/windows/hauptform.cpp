#include "hauptform.h"
#include "ui_hauptform.h"

#include "formsupport.h"
#include "frmoptions.h"
#include "extras.h"
#include "zentu_version.h"
#include "normconverterform.h"
#include "caselistform.h"
#include "profileform.h"
#include "controlsampleform.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPointer>
#include <QPixmap>
#include <QScreen>
#include <QWindow>
#include <QStringList>

// The picture and icons live in a resource of this static library, which the
// linker would drop unless something refers to it.
static void initZentuResources()
{
    Q_INIT_RESOURCE(zentu);
}

// A PNG of the program's resources, read by Qt's own PNG reader alone. Left
// to guess, the image reader first asks every image format plug-in whether it
// reads PNG, and so loads them all (with Qt Svg and the JPEG library) at
// start. An "@2x" in the name gives the image a device pixel ratio of 2.
static QImage readPng(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

HauptForm::HauptForm(const QString &programFolder, QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::HauptForm>())
{
    initZentuResources();
    ui->setupUi(this);

    // Minimise and close, but no maximise box; the size is fixed.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowCloseButtonHint);
    setFixedSize(475, 421);

    // Every drawn size up to 128 pixels, so that a scaled screen gets its
    // icon from a bigger drawing rather than from an enlarged small one. The
    // 256-pixel drawing stays out: an X11 window hands every size to the
    // window manager at start (a quarter megabyte twice for that one alone),
    // and desktops take their large icon from the installed icon theme.
    QIcon icon;
    for (const char *size : {"16", "32", "48", "64", "128"})
        icon.addPixmap(QPixmap::fromImage(readPng(QStringLiteral(":/zentu/icons/zentu-%1.png").arg(QLatin1String(size)))));
    setWindowIcon(icon);

    updatePicture();
    ui->LCopyright->setText(QStringLiteral("© 2026 Zentu-Entwicklerteam\nAlle Rechte vorbehalten."));

    // Help is decided once, at start; a file added or removed later is not
    // noticed.
    const QString folder = programFolder.isEmpty() ? QCoreApplication::applicationDirPath()
                                                   : programFolder;
    strHelpFile = folder + QStringLiteral("/Zentu.qch");
    blnHelpAvailable = QFileInfo::exists(strHelpFile);

    ui->LVersion->setText(versionText(ZENTU_VERSION_MAJOR, ZENTU_VERSION_MINOR));

    connect(ui->BtnKonfidenzintervall, &QPushButton::clicked, this, [this] { openWizard(Calculation::KI); });
    connect(ui->BtnKritischeDifferenzEinePerson, &QPushButton::clicked, this, [this] { openWizard(Calculation::KD1P); });
    connect(ui->BtnKritischeDifferenzZweiPersonen, &QPushButton::clicked, this, [this] { openWizard(Calculation::KD2P); });
    connect(ui->BtnRCI, &QPushButton::clicked, this, [this] { openWizard(Calculation::RCI); });
    connect(ui->BtnHelp, &QPushButton::clicked, this,
            [this] { ShowHelp(QStringLiteral("Allgemein.htm")); });
    connect(ui->BtnNormwerte, &QPushButton::clicked, this, &HauptForm::openNormConverter);
    connect(ui->BtnFallliste, &QPushButton::clicked, this, &HauptForm::openCaseList);
    connect(ui->BtnTestprofil, &QPushButton::clicked, this, &HauptForm::openProfile);
    connect(ui->BtnKontrollgruppe, &QPushButton::clicked, this, &HauptForm::openControlSample);

    FormSupport::onHelpKey(this, [this] { ShowHelpContext(helpContextId()); });

    ui->BtnKonfidenzintervall->setFocus();
    FormSupport::centreOnScreen(this);
}

HauptForm::~HauptForm() = default;

void HauptForm::updatePicture()
{
    // The picture comes in two resolutions; the "@2x" file carries a device
    // pixel ratio of 2 by its name and shows at the small one's size. At
    // ratio 1 and 2 a file is shown pixel for pixel; at any other ratio the
    // large drawing is resampled once, smoothly, to the screen's pixels
    // rather than stretched by the label at each paint.
    const qreal ratio = devicePixelRatioF();
    const QPixmap current = ui->Image1->pixmap();
    if (!current.isNull() && qFuzzyCompare(current.devicePixelRatio(), ratio))
        return;
    QPixmap picture = QPixmap::fromImage(readPng(ratio > 1 ? QStringLiteral(":/zentu/zentu@2x.png")
                                                           : QStringLiteral(":/zentu/zentu.png")));
    if (ratio > 1 && !qFuzzyCompare(ratio, picture.devicePixelRatio())) {
        const QSize pixels = (picture.deviceIndependentSize() * ratio).toSize();
        picture = picture.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        picture.setDevicePixelRatio(ratio);
    }
    ui->Image1->setPixmap(picture);
}

void HauptForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updatePicture();
    // A window moved to a screen with another scale gets the picture anew.
    if (QWindow *window = windowHandle(); window && !m_watchingScreen) {
        m_watchingScreen = true;
        connect(window, &QWindow::screenChanged, this, &HauptForm::updatePicture);
    }
}

QString HauptForm::versionText(int major, int minor)
{
    return QStringLiteral("Version %1.%2").arg(major).arg(minor);
}

QString HauptForm::helpMissingText() const
{
    // Without a web site of our own the last line says how to get the file
    // back: which package brings it, and where the program looked for it.
    const QString homepage = QStringLiteral(ZENTU_HOMEPAGE_URL);
    const QString remedy = homepage.isEmpty()
        ? QStringLiteral("Bitte installieren Sie das Paket „zentu“ erneut "
                         "(apt install --reinstall zentu); gesucht wurde: %1").arg(strHelpFile)
        : QStringLiteral("Bitte installieren Sie das Programm erneut oder besuchen Sie %1.").arg(homepage);
    return QStringList{
        QStringLiteral("Die Hilfe ist nicht verfügbar."),
        QStringLiteral("Die Hilfedatei Zentu.qch wurde nicht gefunden; vermutlich wurde sie gelöscht."),
        remedy,
    }.join(QLatin1Char('\n'));
}

void HauptForm::ShowHelp(const QString &strHtmlFilename)
{
    if (!blnHelpAvailable) {
        // Over the window whose help button asked: the modal one if any, else
        // the active one (the norm converter is not modal).
        QWidget *caller = QApplication::activeModalWidget();
        if (!caller)
            caller = QApplication::activeWindow();
        FormSupport::showMessage(caller ? caller : this, helpMissingText());
        return;
    }
    if (HelpViewer *help = ensureHelpSystem())
        help->showTopic(strHtmlFilename);
}

void HauptForm::ShowHelpContext(int contextId)
{
    if (!blnHelpAvailable || contextId == 0)
        return;
    if (HelpViewer *help = ensureHelpSystem())
        help->showContext(contextId);
}

void HauptForm::openWizard(int wType)
{
    // A fresh wizard for every opening: nothing carries over, and the result
    // window, a child of the wizard, goes with it.
    frmOptions wizard(helpLink(), this);
    wizard.WType = wType;
    wizard.exec();
    // When the result window and the wizard close one right after the other,
    // a window manager may leave no window focused; the main window takes
    // the keyboard back.
    activateWindow();
}

HelpLink HauptForm::helpLink()
{
    QPointer<HauptForm> self(this);
    return {[self](const QString &topic) {
                if (self)
                    self->ShowHelp(topic);
            },
            [self](int contextId) {
                if (self)
                    self->ShowHelpContext(contextId);
            }};
}

void HauptForm::openNormConverter()
{
    // One converter that keeps its entries while the program runs; opening
    // it again brings it to the front. It reaches help through the help link
    // alone.
    if (!m_normConverter) {
        m_normConverter = new NormConverterForm(helpLink(), this);
        // Beside the main window where the screen has room, so that both
        // stay in view.
        m_normConverter->adjustSize();
        if (QScreen *screen = this->screen()) {
            const QSize frame = m_normConverter->size() + (frameGeometry().size() - size());
            m_normConverter->move(
                HelpViewer::placeBeside(frameGeometry(), frame, screen->availableGeometry()).topLeft());
        }
    }
    m_normConverter->show();
    m_normConverter->raise();
    m_normConverter->activateWindow();
}

void HauptForm::openControlSample()
{
    // One window that keeps its entries while the program runs, like the
    // norm converter.
    if (!m_controlSample) {
        m_controlSample = new ControlSampleForm(helpLink(), this);
        m_controlSample->adjustSize();
        if (QScreen *screen = this->screen()) {
            const QSize frame = m_controlSample->size() + (frameGeometry().size() - size());
            m_controlSample->move(
                HelpViewer::placeBeside(frameGeometry(), frame, screen->availableGeometry()).topLeft());
        }
    }
    m_controlSample->show();
    m_controlSample->raise();
    m_controlSample->activateWindow();
}

CaseListForm *HauptForm::caseList() const
{
    return m_caseList;
}

void HauptForm::openCaseList()
{
    // One case list at a time; closing it ends it (after asking about unsaved
    // edits), so the next opening starts with an empty list.
    if (!m_caseList) {
        m_caseList = new CaseListForm(helpLink(), this);
        m_caseList->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_caseList->show();
    m_caseList->raise();
    m_caseList->activateWindow();
}

ProfileForm *HauptForm::profile() const
{
    return m_profile;
}

void HauptForm::openProfile()
{
    // One profile at a time, like the case list.
    if (!m_profile) {
        m_profile = new ProfileForm(helpLink(), this);
        m_profile->setAttribute(Qt::WA_DeleteOnClose);
    }
    m_profile->show();
    m_profile->raise();
    m_profile->activateWindow();
}

HelpViewer *HauptForm::ensureHelpSystem()
{
    // The help engine costs a moment to set up, and its libraries memory:
    // only when help is asked for.
    if (!m_help) {
        QString error;
        const ZentuExtras *extras = Extras::get(&error);
        if (!extras) {
            QWidget *caller = QApplication::activeModalWidget();
            FormSupport::showMessage(caller ? caller : this,
                                     QStringLiteral("Die Hilfe kann nicht geöffnet werden, der Programmteil "
                                                    "dafür fehlt:\n") + error);
            return nullptr;
        }
        m_help = extras->createHelpViewer(strHelpFile, this);
    }
    return m_help;
}

bool HauptForm::event(QEvent *event)
{
    // A click on the main window while a dialog is open over it activates
    // it on some window systems; the dialog takes the keyboard back.
    if (event->type() == QEvent::WindowActivate)
        FormSupport::handActivationToModal(this);
    return QWidget::event(event);
}

void HauptForm::closeEvent(QCloseEvent *event)
{
    // Unsaved edits in the case list are not lost silently: it asks first,
    // and the program stays when the user keeps the list.
    if (m_caseList && m_caseList->isVisible() && !m_caseList->maybeSave()) {
        event->ignore();
        return;
    }
    if (m_profile && m_profile->isVisible() && !m_profile->maybeSave()) {
        event->ignore();
        return;
    }
    // Only the program under its own name closes the help windows first; a
    // renamed copy skips that step. The program ends either way.
    if (QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() == QLatin1String("Zentu")
        && blnHelpAvailable && m_help)
        m_help->closeAll();
    event->accept();
    // Closing the main window ends the program, whatever else is open.
    QCoreApplication::quit();
}
