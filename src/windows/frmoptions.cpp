#include "frmoptions.h"
#include "ui_frmoptions.h"

#include "ctooltip.h"
#include "ergebnisform.h"
#include "formsupport.h"
#include "kinds.h"

namespace {

// The caption a field has once the field rules of the analysis have run
// ("Reliabilität 1:" becomes "Reliabilität:" where there is only one).
QString caption(int wType, Calculation::Field field)
{
    return Kinds::captions(static_cast<Calculation::Kind>(wType))[field];
}

} // namespace

frmOptions::frmOptions(const HelpLink &help, QWidget *parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::frmOptions>())
    , m_help(help)
{
    ui->setupUi(this);

    // A fixed dialog frame without any window box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setFixedSize(410, 397);
    // Window-modal rather than application-modal, so that help windows
    // opened from the wizard stay usable.
    setWindowModality(Qt::WindowModal);

    FramePropertyPages = {ui->FramePropertyPages_0, ui->FramePropertyPages_1,
                          ui->FramePropertyPages_2, ui->FramePropertyPages_3};

    // A screen reader names each field by its caption; the captions change
    // with the kind of analysis, so every relabelling goes through
    // FormSupport::setCaption.
    FormSupport::nameFieldsAfterLabels(this);

    for (int i = 0; i < ui->ComboSicherheitswahrscheinlichkeit->count(); ++i) {
        QComboBox *combo = ui->ComboSicherheitswahrscheinlichkeit;
        combo->setItemData(i, combo->itemText(i).toInt());
    }

    // Enter presses the default button (Weiter, on the values page
    // Berechnen) whichever button holds the focus; Space presses the
    // focused one. A focused auto-default button would take Enter over.
    for (QPushButton *button : findChildren<QPushButton *>())
        button->setAutoDefault(false);

    connect(ui->cmdNext, &QPushButton::clicked, this, &frmOptions::goNext);
    connect(ui->cmdPrev, &QPushButton::clicked, this, &frmOptions::goBack);
    connect(ui->cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->cmdFinish, &QPushButton::clicked, this, &frmOptions::calculate);
    connect(ui->BtnHelp, &QPushButton::clicked, this, [this] {
        m_help.topic(helpTopic(intCurrentPage, WType));
    });

    FormSupport::onHelpKey(this, [this] { m_help.context(m_helpContextId); });

    for (QLineEdit *box : findChildren<QLineEdit *>())
        box->installEventFilter(this);
}

frmOptions::~frmOptions() = default;

bool frmOptions::eventFilter(QObject *watched, QEvent *event)
{
    // Alt+W on the values page, where Weiter is disabled, must not type a "w".
    if (FormSupport::isUnclaimedAltKey(event))
        return true;
    return QDialog::eventFilter(watched, event);
}

void frmOptions::setVisible(bool visible)
{
    // The set-up needs WType, which the caller sets between construction and
    // showing, so it runs right before the dialog first appears.
    if (visible && !m_loaded) {
        m_loaded = true;
        Load();
        FormSupport::centreOnScreen(this);
    }
    QDialog::setVisible(visible);
}

QString frmOptions::helpTopic(int page, int wType)
{
    return Kinds::pageTopic(static_cast<Calculation::Kind>(wType), page);
}

void frmOptions::Load()
{
    intCalcNumber = 1;
    const Kinds::KindInfo &kind = Kinds::info(static_cast<Calculation::Kind>(WType));
    intFirstPage = static_cast<qint16>(kind.firstPage);
    intLastPage = static_cast<qint16>(FramePropertyPages.size() - 1);
    for (int i = 0; i <= intLastPage; ++i)
        FramePropertyPages[i]->hide();

    switch (WType) {
    case Calculation::KI:
        SingleObservedValue();
        SingleReliability();
        DisableKorrelation();
        DisableMSAnalyse();
        break;
    case Calculation::KD1P:
        ui->OptionAequivalenzhyptohese->setText(QStringLiteral("messfehlerkritisch"));
        ui->OptionRegressionshypothese->setText(QStringLiteral("valenzkritisch"));
        break;
    case Calculation::KD2P:
        SingleReliability();
        DisableKorrelation();
        DisableMSAnalyse();
        break;
    case Calculation::RCI:
        SingleReliability();
        DisableKorrelation();
        DisableMSAnalyse();
        break;
    default:
        break;
    }

    m_helpContextId = kind.helpIdBase;

    QComboBox *level = ui->ComboSicherheitswahrscheinlichkeit;
    level->setCurrentIndex(level->findText(QStringLiteral("95")));

    // The balloon for the Stanine hint: an information balloon, whose title,
    // text and field come on arrival at the values page.
    objTip = std::make_unique<CTooltip>();
    objTip->setStyle(1);
    objTip->setIcon(1);

    intCurrentPage = intFirstPage;
    FramePropertyPages[intCurrentPage]->show();
}

void frmOptions::SingleObservedValue()
{
    FormSupport::setCaption(ui->LBeobachteterwert1, caption(WType, Calculation::Beobachteterwert1));
    ui->LBeobachteterwert2->setEnabled(false);
    ui->TBBeobachteterwert2->setEnabled(false);
}

void frmOptions::SingleReliability()
{
    FormSupport::setCaption(ui->LReliabilitaet1, caption(WType, Calculation::Reliabilitaet1));
    ui->LReliabilitaet2->setEnabled(false);
    ui->TBReliabilitaet2->setEnabled(false);
}

void frmOptions::DisableKorrelation()
{
    ui->LKorrelation->setEnabled(false);
    ui->TBKorrelation->setEnabled(false);
    ui->TBKorrelation->setText(QStringLiteral("0"));
}

void frmOptions::DisableMSAnalyse()
{
    ui->OptionMSAnalyse->setEnabled(false);
}

void frmOptions::UpdateButtons()
{
    ui->cmdPrev->setEnabled(intCurrentPage > intFirstPage);
    ui->cmdNext->setEnabled(intCurrentPage < intLastPage);
    ui->cmdFinish->setEnabled(intCurrentPage == intLastPage);
}

void frmOptions::goNext()
{
    if (intCurrentPage >= intLastPage)
        return;
    FramePropertyPages[intCurrentPage]->hide();

    if (intCurrentPage == 1 && WType == Calculation::RCI)
        applyTimeLabels();
    else if (intCurrentPage == 0 && WType == Calculation::KD1P)
        applyMethodRule();

    ++intCurrentPage;
    m_helpContextId += 10;
    if (intCurrentPage == intLastPage)
        applyArrivalRules();
    UpdateButtons();
    // Show the page first, so that the focus lands on a visible control.
    FramePropertyPages[intCurrentPage]->show();

    switch (intCurrentPage) {
    case 1:
        ui->OptionEinseitig->setFocus();
        break;
    case 2:
        ui->OptionIQ->setFocus();
        break;
    case 3:
        ui->cmdFinish->setDefault(true);
        ui->TBBeobachteterwert1->setFocus();
        // As when tabbing into a field: typing replaces the preset "0"
        // instead of making it "0110".
        ui->TBBeobachteterwert1->selectAll();
        break;
    default:
        break;
    }
}

void frmOptions::goBack()
{
    if (intCurrentPage <= intFirstPage)
        return;
    // Zurück by its access key leaves the focus where it was; if that was on
    // the page being hidden, the toolkit would hand it to the next button in
    // tab order ("Abbruch"). It goes to the shown page instead.
    // The same when Zurück itself held the focus and is disabled on the
    // first page.
    const bool focusOnPage = FramePropertyPages[intCurrentPage]->isAncestorOf(focusWidget());
    const bool focusOnPrev = focusWidget() == ui->cmdPrev;
    FramePropertyPages[intCurrentPage]->hide();
    --intCurrentPage;
    m_helpContextId -= 10;
    UpdateButtons();
    FramePropertyPages[intCurrentPage]->show();
    if (intCurrentPage == 2)
        ui->cmdNext->setDefault(true);
    if (focusOnPage || (focusOnPrev && !ui->cmdPrev->isEnabled()))
        focusPage(intCurrentPage);
}

void frmOptions::focusPage(int page)
{
    // The selected option of the page, where tabbing into the page would go.
    for (QRadioButton *option : FramePropertyPages[page]->findChildren<QRadioButton *>()) {
        if (option->isChecked() && option->isEnabled()) {
            option->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

bool frmOptions::event(QEvent *event)
{
    // Under the result window the wizard is blocked; a click on it must not
    // leave the keyboard with a window that ignores it.
    if (event->type() == QEvent::WindowActivate)
        FormSupport::handActivationToModal(this);
    else if (event->type() == QEvent::WindowStateChange)
        FormSupport::keepDialogNormal(this);
    return QDialog::event(event);
}

void frmOptions::applyMethodRule()
{
    // The estimation method ("valenzkritisch") and the combined analysis use
    // the correlation; every method uses both reliabilities.
    const bool correlation = !ui->OptionAequivalenzhyptohese->isChecked();
    ui->LKorrelation->setEnabled(correlation);
    ui->TBKorrelation->setEnabled(correlation);
    ui->LReliabilitaet1->setEnabled(true);
    ui->TBReliabilitaet1->setEnabled(true);
    ui->LReliabilitaet2->setEnabled(true);
    ui->TBReliabilitaet2->setEnabled(true);
    // The combined analysis has no raw-score variant.
    const bool combined = ui->OptionMSAnalyse->isChecked();
    ui->OptionRohwert->setEnabled(!combined);
    if (combined && ui->OptionRohwert->isChecked())
        ui->OptionIQ->setChecked(true);
}

void frmOptions::applyTimeLabels()
{
    for (Calculation::Field field : {Calculation::Beobachteterwert1, Calculation::Beobachteterwert2,
                                     Calculation::Standardabweichung})
        FormSupport::setCaption(valueLabel(field), caption(Calculation::RCI, field));
}

void frmOptions::applyArrivalRules()
{
    // Raw scores need the test's own norm figures; the other scales have
    // fixed ones. KD2P and RCI compare within one scale and need no mean.
    const auto kind = static_cast<Calculation::Kind>(WType);
    const Calculation::Method method = collectInput().method;
    const bool meanEditable = Kinds::editsField(kind, method, selectedScoreKind(), Calculation::Mittelwert);
    const bool sdEditable = Kinds::editsField(kind, method, selectedScoreKind(), Calculation::Standardabweichung);
    ui->LMittelwert->setEnabled(meanEditable);
    ui->TBMittelwert->setEnabled(meanEditable);
    ui->LStandardabweichung->setEnabled(sdEditable);
    ui->TBStandardabweichung->setEnabled(sdEditable);

    QString mean;
    QString sd;
    if (Calculation::scorePreset(selectedScoreKind(), &mean, &sd)) {
        ui->TBMittelwert->setText(mean);
        ui->TBStandardabweichung->setText(sd);
    }
    updateStanineHint();
}

void frmOptions::updateStanineHint()
{
    // The Stanine balloon on the first reliability field is removed and,
    // for Stanine scores, attached anew, so there is never more than one.
    if (!objTip)
        return;
    objTip->Destroy();
    // A screen reader does not see the balloon; the field describes the
    // hint for as long as the balloon is attached to it.
    ui->TBReliabilitaet1->setAccessibleDescription(QString());
    if (!ui->OptionStaine->isChecked())
        return;
    const QString title = QStringLiteral("Hinweis");
    const QStringList lines{
        QStringLiteral("Stanine-Werte sind eine nicht lineare Transformation der Rohwerte."),
        QStringLiteral("Die Reliabilität, die Sie hier eingeben, muss anhand von Stanine-Werten "
                       "geschätzt worden sein."),
        QStringLiteral("Ist dies nicht der Fall, ist die Reliabilitätsschätzung nicht korrekt."),
        QStringLiteral("Verwenden sie in einem solchen Fall Rohwerte zur Berechnung des "
                       "Konfidenzintervalls, wenn dies möglich ist."),
    };
    objTip->setTitle(title);
    objTip->setTipText(lines.join(QStringLiteral("\r\n")));
    objTip->Create(ui->TBReliabilitaet1);
    ui->TBReliabilitaet1->setAccessibleDescription(title + QStringLiteral(": ")
                                                   + lines.join(QLatin1Char(' ')));
}

Calculation::ScoreKind frmOptions::selectedScoreKind() const
{
    using Calculation::ScoreKind;
    const std::pair<const QRadioButton *, ScoreKind> options[] = {
        {ui->OptionRohwert, ScoreKind::Rohwert},   {ui->OptionStaine, ScoreKind::Stanine},
        {ui->OptionTWert, ScoreKind::TWert},       {ui->OptionStandardwert, ScoreKind::Standardwert},
        {ui->OptionIQ, ScoreKind::IQ},             {ui->OptionCentilwerte, ScoreKind::Centil},
        {ui->OptionSten, ScoreKind::Sten},
    };
    for (const auto &option : options) {
        if (option.first->isChecked())
            return option.second;
    }
    return ScoreKind::None;
}

std::array<QLineEdit *, Calculation::FieldCount> frmOptions::valueBoxes() const
{
    return {ui->TBBeobachteterwert1, ui->TBBeobachteterwert2, ui->TBReliabilitaet1,
            ui->TBReliabilitaet2,    ui->TBMittelwert,        ui->TBStandardabweichung,
            ui->TBKorrelation};
}

QLabel *frmOptions::valueLabel(Calculation::Field field) const
{
    const std::array<QLabel *, Calculation::FieldCount> labels = {
        ui->LBeobachteterwert1, ui->LBeobachteterwert2, ui->LReliabilitaet1,
        ui->LReliabilitaet2,    ui->LMittelwert,        ui->LStandardabweichung,
        ui->LKorrelation};
    return labels[field];
}

Calculation::Input frmOptions::collectInput() const
{
    using namespace Calculation;
    Input input;
    input.WType = WType;
    const std::array<QLineEdit *, FieldCount> boxes = valueBoxes();
    for (int i = 0; i < FieldCount; ++i) {
        input.texts[i] = boxes[i]->text();
        input.captions[i] = valueLabel(Field(i))->text();
    }
    input.level = ui->ComboSicherheitswahrscheinlichkeit->currentText();
    input.twoSided = ui->OptionZweiseitig->isChecked();
    if (ui->OptionAequivalenzhyptohese->isChecked())
        input.method = Method::Aequivalenz;
    else if (ui->OptionRegressionshypothese->isChecked())
        input.method = Method::Regression;
    else
        input.method = Method::MSAnalyse;
    input.scoreKind = selectedScoreKind();
    return input;
}

ErgebnisForm *frmOptions::ensureResultWindow()
{
    if (!m_result)
        m_result = new ErgebnisForm(m_help, this);
    return m_result;
}

void frmOptions::calculate()
{
    blnInputError = false;
    const Calculation::Result result = m_session.run(collectInput(), intCalcNumber);
    if (!result.ok()) {
        // One box per field that holds no number; the run then ends with
        // nothing changed.
        blnInputError = true;
        for (const QString &message : result.messages)
            FormSupport::showMessage(this, message);
        // Straight to the first field to mend, its text selected for retyping.
        if (result.firstFailedField >= 0) {
            QLineEdit *field = valueBoxes()[result.firstFailedField];
            field->setFocus(Qt::OtherFocusReason);
            field->selectAll();
        }
        return;
    }

    ErgebnisForm *resultForm = ensureResultWindow();
    resultForm->setTitle(result.title);
    resultForm->WType = WType;
    resultForm->appendText(QString(result.block).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    resultForm->setRuns(m_session.runs());
    ++intCalcNumber;
    resultForm->setHelpContextId(m_helpContextId + 10);
    resultForm->exec();
    if (resultForm->blnBack)
        activateWindow(); // back to the entries, keyboard included
    else
        done(QDialog::Accepted);
}
