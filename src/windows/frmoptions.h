#pragma once

#include "calculation.h"
#include "helplink.h"
#include "session.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>

namespace Ui {
class frmOptions;
}

class CTooltip;
class ErgebnisForm;
class QFrame;
class QLabel;
class QLineEdit;

// The input wizard: up to four pages (method, kind of interval and level,
// kind of score, values) for one analysis kind, and the calculation run
// behind "&Berechnen". One instance per opening.
class frmOptions : public QDialog
{
    Q_OBJECT

public:
    // `help` opens the help topics; `parent` owns the dialog.
    explicit frmOptions(const HelpLink &help, QWidget *parent = nullptr);
    ~frmOptions() override;

    // Analysis kind: 0 KI, 1 KD1P, 2 KD2P, 3 RCI. Set before the wizard is
    // shown; the wizard sets itself up for it when it is first shown.
    int WType = 0;

    qint16 intFirstPage = 0;
    qint16 intLastPage = 3;
    qint16 intCurrentPage = 0;
    // The number of the next result block.
    qint16 intCalcNumber = 1;
    bool blnInputError = false;

    // The four page containers, index 0 to 3.
    std::array<QFrame *, 4> FramePropertyPages{};

    // The balloon of the Stanine hint on the first reliability field; made
    // while loading, shown from an arrival at the values page with Stanine
    // scores until the next arrival.
    std::unique_ptr<CTooltip> objTip;

    // The completed runs of this opening, which the result window shows.
    const Calculation::Session &session() const { return m_session; }

    // The help topic of the page shown; F1 opens it.
    int helpContextId() const { return m_helpContextId; }

    // The result window of this opening, or null before the first completed
    // run. It is a child of the wizard and ends with it.
    ErgebnisForm *resultWindow() const { return m_result; }

    // The help topic of a page for an analysis kind; empty where none exists.
    static QString helpTopic(int page, int wType);

    // Field rules run while loading.
    void SingleObservedValue();
    void SingleReliability();
    void DisableKorrelation();
    void DisableMSAnalyse();

    // Enables Zurück, Weiter and Berechnen from the page indices.
    void UpdateButtons();

    void setVisible(bool visible) override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Load();
    void goNext();
    void goBack();
    void focusPage(int page);
    void calculate();

    void applyMethodRule();
    void applyTimeLabels();
    void applyArrivalRules();
    void updateStanineHint();

    Calculation::ScoreKind selectedScoreKind() const;
    std::array<QLineEdit *, Calculation::FieldCount> valueBoxes() const;
    QLabel *valueLabel(Calculation::Field field) const;
    Calculation::Input collectInput() const;
    ErgebnisForm *ensureResultWindow();

    std::unique_ptr<Ui::frmOptions> ui;
    HelpLink m_help;
    Calculation::Session m_session;
    ErgebnisForm *m_result = nullptr;
    int m_helpContextId = 0;
    bool m_loaded = false;
};
