#pragma once

#include <QPushButton>
#include <QStyledItemDelegate>
#include <QRadioButton>
#include <QString>

#include <functional>

class QColor;
class QLabel;
class QWidget;

// Small pieces that the three windows share: the program font, placing a
// window on the screen, the plain message box, and buttons whose captions
// wrap over several lines.
namespace FormSupport {

// The forms are laid out for 8.25-point "MS Sans Serif". Linux has no such
// font, so the name is mapped to a narrow sans serif in which every caption
// fits its control at the forms' fixed pixel sizes. Also darkens the text of
// disabled controls so that it stays readable.
void installProgramFont();

// The contrast ratio of two colours after WCAG 2 (1 to 21).
double contrastRatio(const QColor &a, const QColor &b);

// The title of the program's message boxes.
QString applicationTitle();

// A message box with only an OK button and no icon, modal over `parent`'s
// window. Returns when the user has closed it.
void showMessage(QWidget *parent, const QString &text);

// A question with buttons of its own captions (with access keys), modal over
// `parent`'s window: the index of the button pressed; Esc and the close box
// give `escapeIndex`.
int ask(QWidget *parent, const QString &text, const QStringList &buttons, int defaultIndex, int escapeIndex);

// The program stores nothing of its own, and nothing of Qt's either: the
// file dialogs would keep the folders they saw (whose names may carry
// patients' names) in the user's settings. Their settings go to a folder of
// this run, removed when the program ends; the dialogs are Qt's own, since a
// desktop's dialog keeps a list of recent files. Call once, before any window.
void storeNothing();

// The folder a file dialog starts in when no file of the window names one:
// the last folder used while the program runs, else the documents folder
// where there is one, else the home folder. Never stored anywhere.
QString startFolder();
void rememberFolder(const QString &filePath);

// The file dialogs of a list kept as CSV (case list, test profile), with the
// filter "CSV-Dateien (*.csv *.txt)". To open: starting at `current`, else in
// startFolder(). To save: starting at `suggestion`, ".csv" added to a name
// without an extension. Empty when the user cancels.
QString askCsvFileToOpen(QWidget *parent, const QString &title, const QString &current);
QString askCsvFileToSave(QWidget *parent, const QString &title, const QString &suggestion);

// The question before changes are lost: `text` with "&Speichern" (the
// default), "&Verwerfen" and "&Abbrechen". QMessageBox::Save, Discard or
// Cancel.
int askToSaveChanges(QWidget *parent, const QString &text);

// An Alt+letter key press that no access key took (the button it names is
// disabled, or there is none). A text box would type the letter; the forms
// drop such keys instead.
bool isUnclaimedAltKey(const QEvent *event);

// Called when `window` becomes active: if a modal dialog above it blocks it,
// the dialog takes the activation (and the keyboard) instead.
void handActivationToModal(QWidget *window);

// Called on a window state change of a dialog: a dialog is never minimised
// or maximised. Window managers that ignore the dialog's hints still offer
// those boxes; minimising the dialog would hide the whole program behind it.
void keepDialogNormal(QWidget *dialog);

// F1 in `window` (while it is the active window) calls `help`.
void onHelpKey(QWidget *window, std::function<void()> help);

// Moves a top-level window so that it is centred on its screen.
void centreOnScreen(QWidget *window);

// The name a screen reader gives a field after its label's caption: without
// the access-key mark and without the trailing colon and blanks
// ("Wert Zeitpunkt 1: " names "Wert Zeitpunkt 1").
QString accessibleCaption(const QString &caption);

// Names every field of `form` that has a label (QLabel::buddy) after that
// label's caption.
void nameFieldsAfterLabels(QWidget *form);

// Gives `label` a new caption and renames its field to match, so that a
// screen reader says what the user sees.
void setCaption(QLabel *label, const QString &caption);

// The save dialog of a report: PDF, DOCX, ODT, HTML or text, the file name's
// extension following the chosen format. Empty when the user cancels.
QString askReportFile(QWidget *parent, const QString &suggestion);

// Hands every keystroke in a table cell to the model, so that the results
// follow the typing; the editor keeps its text and cursor while the row is
// redrawn.
class LiveDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
};

// A button of a working window's button row: its object name, tool tip,
// and no auto-default, so that Enter in a table or field does not press it.
QPushButton *rowButton(QWidget *parent, const QString &caption, const char *name, const QString &tip);

} // namespace FormSupport

// A push button whose caption wraps onto several lines, centred, like the
// large analysis buttons of the main window. The caption (with its access
// key) stays the button's text(); only the painting differs.
class WrapButton : public QPushButton
{
    Q_OBJECT
public:
    explicit WrapButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    QSize sizeHint() const override;
};

// An option button whose caption wraps onto a second line when it is wider
// than the button.
class WrapRadioButton : public QRadioButton
{
    Q_OBJECT
public:
    explicit WrapRadioButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;
};
