#pragma once

#include "helplink.h"
#include "session.h"

#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

namespace Ui {
class ErgebnisForm;
}


// The result window: the report of all runs since the wizard was opened,
// under the title of the latest one. It computes nothing; the wizard fills
// it, shows it and reads blnBack once it is hidden again.
class ErgebnisForm : public QDialog
{
    Q_OBJECT

public:
    explicit ErgebnisForm(const HelpLink &help, QWidget *parent = nullptr);
    ~ErgebnisForm() override;

    // True after "Werte ändern", false after "Schliessen" (or Esc).
    bool blnBack = false;
    // Analysis kind of the latest run; picks the help topic.
    int WType = 0;

    int helpContextId() const { return m_helpContextId; }
    void setHelpContextId(int id) { m_helpContextId = id; }

    void setTitle(const QString &title);
    // Appends after whatever the text box holds, user edits included.
    void appendText(const QString &text);

    // The runs behind the text: the chart shows the latest, the report all.
    void setRuns(const QList<Calculation::Run> &runs);
    const QList<Calculation::Run> &runs() const { return m_runs; }

    // Asks for the file to export to; empty when the user cancels. The
    // default shows a file dialog; tests put their own answer here.
    using SaveFileQuestion = std::function<QString(QWidget *parent, const QString &suggestion)>;
    static void setSaveFileQuestion(SaveFileQuestion question);

    // The interpretation topic of an analysis kind; empty for other values.
    static QString helpTopic(int wType);

    void setVisible(bool visible) override;

public slots:
    // Esc and a close request from the window manager act as "Schliessen".
    void reject() override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void goBackToWizard();
    void copyReport();
    void printReport();
    void exportReport();

    std::unique_ptr<Ui::ErgebnisForm> ui;
    HelpLink m_help;
    int m_helpContextId = 0;
    bool m_shownOnce = false;
    QList<Calculation::Run> m_runs;
};
