#pragma once

#include "helplink.h"

#include "normconvert.h"

#include <QDialog>
#include <QString>


class NormCurveWidget;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableWidget;

// "Normwerte umrechnen": one score on any scale into every other scale and its
// percentile rank, with the confidence interval when a reliability is given.
// The table follows every keystroke; faults in the entries are named in the
// window itself, never in a message box.
//
// The window knows nothing of the main window: help goes through the
// help link it is given, with the name of its topic.
class NormConverterForm : public QDialog
{
    Q_OBJECT

public:
    explicit NormConverterForm(const HelpLink &help, QWidget *parent = nullptr);

    // The topic that "Hilfe" and F1 open.
    static QString helpTopic() { return QStringLiteral("Normwerte.htm"); }

    // The entries as the engine takes them, and its answer; the result is
    // refused (not ok) while any entry is at fault or the value is empty.
    const NormConvert::Input &input() const { return m_input; }
    const NormConvert::Result &result() const { return m_result; }
    // The messages shown in the window, one per fault (or the request for a
    // value); empty when the table holds a result.
    QStringList messages() const { return m_messages; }

    // The table as tab-separated text (empty without a result); "Kopieren"
    // puts it on the clipboard.
    QString clipboardText() const;

protected:
    void hideEvent(QHideEvent *event) override;

private:
    void buildForm();
    void scaleChanged();
    void recompute();
    void showResult();
    void copyTable();

    HelpLink m_helpLink;
    NormConvert::Input m_input;
    NormConvert::Result m_result;
    QStringList m_messages;
    // The raw scale's mean and SD as the user typed them, kept while another
    // scale shows its own figures in the disabled fields.
    QString m_rawMean;
    QString m_rawSd;
    int m_lastScale = -1;

    QComboBox *m_scale = nullptr;
    QLineEdit *m_value = nullptr;
    QLineEdit *m_mean = nullptr;
    QLineEdit *m_sd = nullptr;
    QLineEdit *m_reliability = nullptr;
    QComboBox *m_level = nullptr;
    QRadioButton *m_twoSided = nullptr;
    QRadioButton *m_oneSided = nullptr;
    QLabel *m_message = nullptr;
    QTableWidget *m_table = nullptr;
    NormCurveWidget *m_curve = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_help = nullptr;
    QPushButton *m_close = nullptr;
};
