#include "formsupport.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QStyleOptionButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace FormSupport {

void installProgramFont()
{
    // The narrow Liberation face is the one of the installed fonts in which
    // the longest one-line captions ("Standardwert-Wert (SW)", "T-Wert",
    // "Sicherheitswahrscheinlichkeit (%):") and the confidence list still fit
    // their controls; the others are fall-backs for machines without it.
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Liberation Sans Narrow"),
                                QStringLiteral("DejaVu Sans Condensed"),
                                QStringLiteral("Liberation Sans")});
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    QApplication::setFont(font);

    // Disabled fields still show values the user reads (the fixed norm
    // figures 100 and 15); the style's light grey falls far below a
    // contrast of 4.5:1. A darker grey stays readable and still tells
    // disabled from enabled, whose text is black on white.
    QPalette palette = QApplication::palette();
    const QColor disabledText(0x5c, 0x5c, 0x5c);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::WindowText, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    QApplication::setPalette(palette);
}

double contrastRatio(const QColor &a, const QColor &b)
{
    // Relative luminance and contrast as WCAG 2 defines them.
    auto luminance = [](const QColor &c) {
        auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    };
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QString applicationTitle()
{
    return QGuiApplication::applicationDisplayName();
}

void showMessage(QWidget *parent, const QString &text)
{
    QWidget *owner = parent ? parent->window() : nullptr;
    QMessageBox box(QMessageBox::NoIcon, applicationTitle(), text, QMessageBox::Ok, owner);
    // Window-modal, so that a help window opened earlier stays usable.
    if (owner)
        box.setWindowModality(Qt::WindowModal);
    box.exec();
    // The window that asked takes the keyboard back; without a window
    // manager that would do it, no window would have it.
    if (owner)
        owner->activateWindow();
}

int ask(QWidget *parent, const QString &text, const QStringList &buttons, int defaultIndex, int escapeIndex)
{
    QWidget *owner = parent ? parent->window() : nullptr;
    QMessageBox box(QMessageBox::Question, applicationTitle(), text, QMessageBox::NoButton, owner);
    QList<QPushButton *> pushed;
    for (const QString &caption : buttons)
        pushed << box.addButton(caption, QMessageBox::ActionRole);
    box.setDefaultButton(pushed.value(defaultIndex));
    box.setEscapeButton(pushed.value(escapeIndex));
    if (owner)
        box.setWindowModality(Qt::WindowModal);
    box.exec();
    if (owner)
        owner->activateWindow();
    const int index = int(pushed.indexOf(qobject_cast<QPushButton *>(box.clickedButton())));
    return index < 0 ? escapeIndex : index;
}

namespace {
QString &lastFolder()
{
    static QString folder;
    return folder;
}
} // namespace

void storeNothing()
{
    static QTemporaryDir settings;
    if (settings.isValid()) {
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    }
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
}

QString askReportFile(QWidget *parent, const QString &suggestion)
{
    QFileDialog dialog(parent, QStringLiteral("Bericht exportieren"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters({QStringLiteral("PDF-Dokument (*.pdf)"), QStringLiteral("Word-Dokument (*.docx)"),
                           QStringLiteral("OpenDocument-Text für LibreOffice und Word (*.odt)"),
                           QStringLiteral("Webseite (*.html)"), QStringLiteral("Text (*.txt)")});
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    // The file name follows the chosen format.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
        dialog.setDefaultSuffix(filter.section(QStringLiteral("*."), 1).chopped(1));
    });
    dialog.selectFile(suggestion);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QWidget *LiveDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        auto *self = const_cast<LiveDelegate *>(this);
        connect(edit, &QLineEdit::textEdited, self, [self, edit] { emit self->commitData(edit); });
    }
    return editor;
}

void LiveDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (edit && edit->text() == index.data(Qt::EditRole).toString())
        return;
    QStyledItemDelegate::setEditorData(editor, index);
}

QPushButton *rowButton(QWidget *parent, const QString &caption, const char *name, const QString &tip)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    b->setAutoDefault(false);
    return b;
}

QString startFolder()
{
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir())
        return lastFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir())
        return documents;
    return QDir::homePath();
}

namespace {

QString csvFilter()
{
    return QStringLiteral("CSV-Dateien (*.csv *.txt);;Alle Dateien (*)");
}

} // namespace

QString askCsvFileToOpen(QWidget *parent, const QString &title, const QString &current)
{
    return QFileDialog::getOpenFileName(parent, title, current.isEmpty() ? startFolder() : current, csvFilter());
}

QString askCsvFileToSave(QWidget *parent, const QString &title, const QString &suggestion)
{
    QString path = QFileDialog::getSaveFileName(parent, title, suggestion, csvFilter());
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".csv");
    return path;
}

int askToSaveChanges(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Question, applicationTitle(), text,
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, parent);
    box.setDefaultButton(QMessageBox::Save);
    box.button(QMessageBox::Save)->setText(QStringLiteral("&Speichern"));
    box.button(QMessageBox::Discard)->setText(QStringLiteral("&Verwerfen"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Abbrechen"));
    return box.exec();
}

void rememberFolder(const QString &filePath)
{
    if (!filePath.isEmpty())
        lastFolder() = QFileInfo(filePath).absolutePath();
}

bool isUnclaimedAltKey(const QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    return (key->modifiers() & Qt::AltModifier) && !(key->modifiers() & Qt::ControlModifier)
        && !key->text().isEmpty();
}

void handActivationToModal(QWidget *window)
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == window)
        return;
    // Window-modal dialogs block only the windows they are owned by, directly
    // or through another dialog; a help window stays usable.
    QWidget *owner = modal->parentWidget();
    while (owner && owner->window() != window)
        owner = owner->parentWidget();
    if (!owner)
        return;
    // Not from inside the activation that is under way.
    QTimer::singleShot(0, modal, [modal] {
        modal->raise();
        modal->activateWindow();
    });
}

void keepDialogNormal(QWidget *dialog)
{
    if (!(dialog->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)))
        return;
    QTimer::singleShot(0, dialog, [dialog] {
        dialog->setWindowState(Qt::WindowNoState);
        dialog->raise();
        dialog->activateWindow();
    });
}

void onHelpKey(QWidget *window, std::function<void()> help)
{
    auto *f1 = new QShortcut(QKeySequence::HelpContents, window);
    f1->setContext(Qt::WindowShortcut);
    QObject::connect(f1, &QShortcut::activated, window, std::move(help));
}

void centreOnScreen(QWidget *window)
{
    QScreen *screen = window->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect available = screen->availableGeometry();
    const QSize size = window->frameGeometry().size();
    window->move(available.center() - QPoint(size.width() / 2, size.height() / 2));
}

QString accessibleCaption(const QString &caption)
{
    // "&" marks the access key and is not shown; "&&" shows one "&".
    QString name;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (++i == caption.size())
                break;
        }
        name += caption.at(i);
    }
    name = name.trimmed();
    while (name.endsWith(QLatin1Char(':')))
        name = name.chopped(1).trimmed();
    return name;
}

void nameFieldsAfterLabels(QWidget *form)
{
    for (QLabel *label : form->findChildren<QLabel *>()) {
        if (QWidget *field = label->buddy())
            field->setAccessibleName(accessibleCaption(label->text()));
    }
}

void setCaption(QLabel *label, const QString &caption)
{
    label->setText(caption);
    if (QWidget *field = label->buddy())
        field->setAccessibleName(accessibleCaption(caption));
}

} // namespace FormSupport

namespace {

int mnemonicFlag(const QWidget *widget, const QStyleOption &option)
{
    return widget->style()->styleHint(QStyle::SH_UnderlineShortcut, &option, widget)
            ? Qt::TextShowMnemonic
            : Qt::TextHideMnemonic;
}

} // namespace

WrapButton::WrapButton(QWidget *parent)
    : QPushButton(parent)
{
}

void WrapButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.text.clear();
    painter.drawControl(QStyle::CE_PushButton, option);

    QRect textRect = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    if (isDown() || isChecked()) {
        textRect.translate(style()->pixelMetric(QStyle::PM_ButtonShiftHorizontal, &option, this),
                           style()->pixelMetric(QStyle::PM_ButtonShiftVertical, &option, this));
    }
    const int flags = Qt::AlignCenter | Qt::TextWordWrap | mnemonicFlag(this, option);
    style()->drawItemText(&painter, textRect.adjusted(2, 0, -2, 0), flags, option.palette,
                          isEnabled(), caption, QPalette::ButtonText);
}

QSize WrapButton::sizeHint() const
{
    // The forms give every button its size; the hint only matters in layouts.
    return QPushButton::sizeHint().boundedTo(QSize(180, 80));
}

WrapRadioButton::WrapRadioButton(QWidget *parent)
    : QRadioButton(parent)
{
}

void WrapRadioButton::paintEvent(QPaintEvent *event)
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const QRect oneLine = style()->subElementRect(QStyle::SE_RadioButtonContents, &option, this);
    const int flags = Qt::AlignLeft | Qt::AlignVCenter | mnemonicFlag(this, option);
    if (fontMetrics().boundingRect(oneLine, flags, option.text).width() <= oneLine.width()) {
        QRadioButton::paintEvent(event);
        return;
    }

    QStylePainter painter(this);
    const QString caption = option.text;
    option.text.clear();
    option.state &= ~QStyle::State_HasFocus; // the focus frame goes round the text below
    painter.drawControl(QStyle::CE_RadioButton, option);

    const QRect textArea = oneLine.intersected(rect());
    const int wrapFlags = flags | Qt::TextWordWrap;
    style()->drawItemText(&painter, textArea, wrapFlags, option.palette, isEnabled(), caption,
                          QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = fontMetrics().boundingRect(textArea, wrapFlags, caption).adjusted(-1, 0, 1, 0)
                             .intersected(rect());
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

bool WrapRadioButton::hitButton(const QPoint &pos) const
{
    // The second line of a wrapped caption lies outside the one-line click
    // area that the style computes; the whole button takes the click.
    return rect().contains(pos);
}
