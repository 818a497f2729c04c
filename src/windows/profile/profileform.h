#pragma once

#include "helplink.h"
#include "profile.h"
#include "profilefile.h"

#include <QDialog>
#include <QString>

class ProfileChartView;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QRadioButton;
class QTabWidget;
class QTableWidget;

namespace ProfileReport {
struct Content;
}

// "Testprofil": many subtests of one person. The table takes name, score and
// reliability of each subtest (typed, or pasted from a spreadsheet with
// Ctrl+V) and shows beside them, with every keystroke, the interval, the
// percentile rank and the deviation from the person's own mean with its
// verdict; a second tab has every pair, a third the optional
// intercorrelations for the base rates. The chart and the result in words
// follow the same keystroke. Profiles are opened and saved as CSV files;
// the report is copied, printed or written like the result window's.
//
// The window knows nothing of the main window: help goes through the help
// link it is given.
class ProfileForm : public QDialog
{
    Q_OBJECT

public:
    explicit ProfileForm(const HelpLink &help, QWidget *parent = nullptr);

    static QString helpTopic() { return QStringLiteral("Testprofil.htm"); }

    // What the buttons do once a file name is chosen; each says what went
    // wrong in a message box and returns false.
    bool openFile(const QString &path);
    bool saveFile(const QString &path);
    bool writeReport(const QString &path);

    QString filePath() const { return m_path; }
    bool isModified() const { return isWindowModified(); }
    // Asks whether to save unsaved edits: true when the profile may go.
    bool maybeSave();

    // The profile as the controls hold it, and its result.
    Profile::Input input() const;
    const Profile::Result &result() const { return m_result; }
    ProfileReport::Content reportContent() const;

    QTableWidget *subtestTable() const { return m_subtests; }
    QTableWidget *pairTable() const { return m_pairs; }
    QTableWidget *correlationTable() const { return m_correlations; }

    // Pastes tab-separated text (as spreadsheets copy it) into `table` from
    // its current cell on, adding subtests as the rows need.
    void paste(QTableWidget *table, const QString &text);

public slots:
    void reject() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void newProfile();
    void open();
    bool save();
    bool saveAs();
    void copyReport();
    void printReport();
    void reportDialog();
    void addRow();
    void removeRows();
    void moveRow(int by);
    void insertSubtest(int row);
    void setInput(const Profile::Input &input);
    void recompute();
    void updateScale();
    void edited();
    void updateTitle();
    // The window now holds the file `path`, unchanged since read or saved.
    void takeFile(const QString &path, const ProfileFile::Format &format);

    HelpLink m_help;
    QTableWidget *m_subtests = nullptr;
    QTableWidget *m_pairs = nullptr;
    QTableWidget *m_correlations = nullptr;
    QTabWidget *m_tabs = nullptr;
    ProfileChartView *m_chart = nullptr;
    QPlainTextEdit *m_text = nullptr;
    QComboBox *m_scale = nullptr;
    QLineEdit *m_mean = nullptr;
    QLineEdit *m_sd = nullptr;
    QComboBox *m_level = nullptr;
    QRadioButton *m_twoSided = nullptr;
    QRadioButton *m_oneSided = nullptr;
    QComboBox *m_correction = nullptr;

    QString m_path;
    ProfileFile::Format m_format;
    Profile::Result m_result;
    bool m_updating = false;
};
