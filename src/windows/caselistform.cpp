#include "caselistform.h"

#include "caseheaderdialog.h"
#include "caselistmodel.h"
#include "caselistreport.h"
#include "changeplotview.h"
#include "formsupport.h"
#include "safefile.h"
#include "statistikmodule.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QEventLoop>
#include <QProgressDialog>
#include <QShortcut>
#include <QThread>
#include <QTimer>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <atomic>
#include <cmath>
#include <memory>

using ClinicalSignificance::Kriterium;
using ClinicalSignificance::Richtung;

namespace {


bool readNumber(const QLineEdit *field, double *value)
{
    QString text = field->text();
    if (!StatistikModule::IsNumber(text))
        return false;
    *value = StatistikModule::ParseNumber(text);
    return true;
}

QString fieldName(const QLineEdit *field)
{
    QString name = field->accessibleName();
    name.remove(QLatin1Char('&'));
    if (name.endsWith(QLatin1Char(':')))
        name.chop(1);
    return name;
}

QByteArray digest(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// The next (or previous) widget outside `inside` that Tab would reach.
QWidget *neighbourOutside(QWidget *inside, bool forward)
{
    QWidget *w = inside;
    for (;;) {
        w = forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (!w || w == inside)
            return nullptr;
        if (!inside->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
            return w;
    }
}

} // namespace

CaseListForm::CaseListForm(const HelpLink &help, QWidget *parent)
    : QDialog(parent)
    , m_help(help)
{
    setObjectName(QStringLiteral("CaseListForm"));
    // A working window beside the analyses: no modality, resizable, with
    // minimise and maximise boxes.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    m_model = new CaseListModel(this);
    buildForm();

    FormSupport::onHelpKey(this, [this] { m_help.topic(helpTopic()); });

    connect(m_model, &CaseListModel::resultsChanged, this, &CaseListForm::refresh);
    connect(m_model, &CaseListModel::cellEdited, this, [this] { setModified(true); });
    updateGrenze();
    refresh();
    updateTitle();
    resize(1180, 680);
}

void CaseListForm::buildForm()
{
    auto button = [this](const QString &caption, const char *name, const QString &tip) {
        return FormSupport::rowButton(this, caption, name, tip);
    };
    QPushButton *newButton = button(QStringLiteral("&Neu"), "BtnNeu", QStringLiteral("Eine leere Fallliste beginnen"));
    QPushButton *openButton = button(QStringLiteral("Ö&ffnen …"), "BtnOeffnen", QStringLiteral("Eine Falldatei (CSV) öffnen"));
    QPushButton *saveButton = button(QStringLiteral("&Speichern"), "BtnSpeichern", QStringLiteral("Die Fallliste speichern"));
    QPushButton *saveAsButton = button(QStringLiteral("Speichern &unter …"), "BtnSpeichernUnter",
                                       QStringLiteral("Die Fallliste unter einem neuen Namen speichern"));
    QPushButton *addButton = button(QStringLiteral("Zeile &hinzufügen"), "BtnZeileHinzufuegen",
                                    QStringLiteral("Eine leere Zeile unter der markierten einfügen"));
    QPushButton *removeButton = button(QStringLiteral("Zeile &entfernen"), "BtnZeileEntfernen",
                                       QStringLiteral("Die markierten Zeilen entfernen"));
    QPushButton *exportButton = button(QStringLiteral("Ergebnisse e&xportieren …"), "BtnExportieren",
                                       QStringLiteral("Die Ergebnisse als CSV-Tabelle speichern, wie zentu-cli stapel sie schreibt"));
    QPushButton *reportButton = button(QStringLiteral("&Bericht …"), "BtnBericht",
                                       QStringLiteral("Tabelle, Diagramm und Methode als PDF, ODT oder HTML speichern"));
    QPushButton *helpButton = button(QStringLiteral("Hilfe (F1)"), "BtnHelp", QStringLiteral("Hilfe (F1)"));
    QPushButton *closeButton = button(QStringLiteral("S&chließen"), "BtnSchliessen", QString());

    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {newButton, openButton, saveButton, saveAsButton, addButton, removeButton, exportButton,
                           reportButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(helpButton);
    buttons->addWidget(closeButton);

    m_table = new QTableView(this);
    m_table->setObjectName(QStringLiteral("TabelleFaelle"));
    m_table->setAccessibleName(QStringLiteral("Fälle"));
    m_table->setModel(m_model);
    m_table->setItemDelegate(new FormSupport::LiveDelegate(m_table));
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
    m_table->verticalHeader()->setDefaultSectionSize(m_table->fontMetrics().height() + 8);
    m_table->horizontalHeader()->setDefaultSectionSize(m_table->fontMetrics().horizontalAdvance(QStringLiteral("00000000")));
    m_table->setWordWrap(false);
    // Columns fitted to the first rows of a list, so that a long list opens
    // as fast as a short one.
    m_table->horizontalHeader()->setResizeContentsPrecision(100);
    // Tab moves from cell to cell; Ctrl+Tab leaves the table.
    m_table->setTabKeyNavigation(true);

    // Clinical significance after Jacobson and Truax.
    auto *panel = new QGroupBox(QStringLiteral("Klinische Signifikanz (RCI-Zeilen)"), this);
    auto *form = new QFormLayout(panel);
    auto addRow = [&](const QString &caption, QWidget *field) {
        auto *label = new QLabel(caption, panel);
        label->setBuddy(field);
        form->addRow(label, field);
    };
    m_richtung = new QComboBox(panel);
    m_richtung->setObjectName(QStringLiteral("ComboRichtung"));
    m_richtung->addItem(QStringLiteral("hoch: hohe Werte sind günstig"));
    m_richtung->addItem(QStringLiteral("niedrig: niedrige Werte sind günstig"));
    addRow(QStringLiteral("&Richtung:"), m_richtung);

    auto lineEdit = [&](const char *name) {
        auto *edit = new QLineEdit(panel);
        edit->setObjectName(QLatin1String(name));
        edit->setMaximumWidth(edit->fontMetrics().horizontalAdvance(QStringLiteral("0000000,000")));
        return edit;
    };
    m_entered = new QRadioButton(QStringLiteral("&Grenzwert:"), panel);
    m_entered->setObjectName(QStringLiteral("OptionGrenzwertEingeben"));
    m_grenzwert = lineEdit("TBGrenzwert");
    m_grenzwert->setAccessibleName(QStringLiteral("Grenzwert"));
    form->addRow(m_entered, m_grenzwert);
    m_fromNorms = new QRadioButton(QStringLiteral("aus Normen, &Kriterium:"), panel);
    m_fromNorms->setObjectName(QStringLiteral("OptionGrenzwertAusNormen"));
    m_kriterium = new QComboBox(panel);
    m_kriterium->setObjectName(QStringLiteral("ComboKriterium"));
    m_kriterium->setAccessibleName(QStringLiteral("Kriterium"));
    m_kriterium->addItem(QStringLiteral("a: 2 SD vom klinischen Mittelwert"));
    m_kriterium->addItem(QStringLiteral("b: 2 SD vom funktionalen Mittelwert"));
    m_kriterium->addItem(QStringLiteral("c: zwischen beiden Mittelwerten"));
    m_kriterium->setCurrentIndex(2);
    form->addRow(m_fromNorms, m_kriterium);
    m_entered->setChecked(true);
    m_mKlinisch = lineEdit("TBMKlinisch");
    addRow(QStringLiteral("M k&linisch:"), m_mKlinisch);
    m_sdKlinisch = lineEdit("TBSDKlinisch");
    addRow(QStringLiteral("SD kl&inisch:"), m_sdKlinisch);
    m_mGesund = lineEdit("TBMFunktional");
    addRow(QStringLiteral("M funktion&al:"), m_mGesund);
    m_sdGesund = lineEdit("TBSDFunktional");
    addRow(QStringLiteral("SD funkti&onal:"), m_sdGesund);
    FormSupport::nameFieldsAfterLabels(panel);
    m_grenzeInfo = new QLabel(panel);
    m_grenzeInfo->setObjectName(QStringLiteral("LGrenzwert"));
    m_grenzeInfo->setWordWrap(true);
    m_grenzeInfo->setTextFormat(Qt::PlainText);
    form->addRow(m_grenzeInfo);

    m_plot = new ChangePlotView(this);
    m_plot->setObjectName(QStringLiteral("Veraenderungsdiagramm"));
    m_plot->setSelectionModel(m_table->selectionModel());

    auto *side = new QWidget(this);
    auto *sideLayout = new QVBoxLayout(side);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(panel);
    sideLayout->addWidget(m_plot, 1);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_table);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({660, 500});
    splitter->setChildrenCollapsible(false);

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("LStatus"));
    m_status->setTextFormat(Qt::PlainText);
    // What the file will be written as: its encoding, line ends, delimiter.
    m_format = new QLabel(this);
    m_format->setObjectName(QStringLiteral("LDateiformat"));
    m_format->setTextFormat(Qt::PlainText);
    auto *statusLine = new QHBoxLayout;
    statusLine->addWidget(m_status, 1);
    statusLine->addWidget(m_format);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(buttons);
    outer->addWidget(splitter, 1);
    outer->addLayout(statusLine);

    // Tab moves from cell to cell; Ctrl+Tab and Ctrl+Shift+Tab leave the
    // table (also from a cell being edited), as in other Qt programs.
    auto leaveTable = [this](bool forward) {
        if (QWidget *next = neighbourOutside(m_table, forward))
            next->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    };
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Tab)}) {
        auto *shortcut = new QShortcut(keys, m_table, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [leaveTable] { leaveTable(true); });
    }
    for (const QKeySequence &keys : {QKeySequence(Qt::CTRL | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab)}) {
        auto *shortcut = new QShortcut(keys, m_table, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(shortcut, &QShortcut::activated, this, [leaveTable] { leaveTable(false); });
    }

    setTabOrder(m_table, m_richtung);
    setTabOrder(m_richtung, m_entered);
    setTabOrder(m_entered, m_grenzwert);
    setTabOrder(m_grenzwert, m_fromNorms);
    setTabOrder(m_fromNorms, m_kriterium);
    setTabOrder(m_kriterium, m_mKlinisch);
    setTabOrder(m_mKlinisch, m_sdKlinisch);
    setTabOrder(m_sdKlinisch, m_mGesund);
    setTabOrder(m_mGesund, m_sdGesund);

    connect(newButton, &QPushButton::clicked, this, &CaseListForm::newList);
    connect(openButton, &QPushButton::clicked, this, &CaseListForm::open);
    connect(saveButton, &QPushButton::clicked, this, &CaseListForm::save);
    connect(saveAsButton, &QPushButton::clicked, this, &CaseListForm::saveAs);
    connect(addButton, &QPushButton::clicked, this, &CaseListForm::addRow);
    connect(removeButton, &QPushButton::clicked, this, &CaseListForm::removeSelectedRows);
    connect(exportButton, &QPushButton::clicked, this, &CaseListForm::exportDialog);
    connect(reportButton, &QPushButton::clicked, this, &CaseListForm::reportDialog);
    connect(helpButton, &QPushButton::clicked, this, [this] { m_help.topic(helpTopic()); });
    connect(closeButton, &QPushButton::clicked, this, &CaseListForm::reject);

    connect(m_richtung, &QComboBox::currentIndexChanged, this, &CaseListForm::updateGrenze);
    connect(m_kriterium, &QComboBox::currentIndexChanged, this, &CaseListForm::updateGrenze);
    connect(m_entered, &QRadioButton::toggled, this, &CaseListForm::updateGrenze);
    for (QLineEdit *edit : {m_grenzwert, m_mKlinisch, m_sdKlinisch, m_mGesund, m_sdGesund})
        connect(edit, &QLineEdit::textChanged, this, &CaseListForm::updateGrenze);
}

QString CaseListForm::grenzeMessage() const
{
    return m_grenzeMessages.join(QLatin1Char(' '));
}

void CaseListForm::updateGrenze()
{
    const Richtung richtung = m_richtung->currentIndex() == 0 ? Richtung::Hoch : Richtung::Niedrig;
    const bool entered = m_entered->isChecked();
    m_grenzwert->setEnabled(entered);
    m_kriterium->setEnabled(!entered);
    const auto kriterium = static_cast<Kriterium>(m_kriterium->currentIndex());
    const bool needsKlinisch = !entered && kriterium != Kriterium::B;
    const bool needsGesund = !entered && kriterium != Kriterium::A;
    m_mKlinisch->setEnabled(needsKlinisch);
    m_sdKlinisch->setEnabled(needsKlinisch);
    m_mGesund->setEnabled(needsGesund);
    m_sdGesund->setEnabled(needsGesund);

    QStringList messages;
    m_grenzeWarning.clear();
    ClinicalSignificance::Grenze grenze;
    grenze.richtung = richtung;
    auto read = [&](QLineEdit *field, double *value, bool sd) {
        if (field->text().trimmed().isEmpty()) {
            messages << QStringLiteral("Bitte füllen Sie das Feld „%1“ aus.").arg(fieldName(field));
            return;
        }
        if (!readNumber(field, value))
            messages << QStringLiteral("Im Feld „%1“ steht keine Zahl.").arg(fieldName(field));
        else if (sd && !(*value > 0))
            messages << QStringLiteral("Die Standardabweichung im Feld „%1“ muss größer als 0 sein.").arg(fieldName(field));
    };
    const QString direction = richtung == Richtung::Hoch ? QStringLiteral("hohe Werte sind günstig")
                                                         : QStringLiteral("niedrige Werte sind günstig");
    QString info;
    if (entered) {
        double value = ClinicalSignificance::None;
        if (!m_grenzwert->text().trimmed().isEmpty())
            read(m_grenzwert, &value, false);
        if (messages.isEmpty() && std::isfinite(value)) {
            grenze.wert = value;
            m_grenzeText = QStringLiteral("Grenzwert %1, eingegeben; %2.").arg(StatistikModule::FormatValue(value), direction);
        } else if (messages.isEmpty()) {
            info = QStringLiteral("Ohne Grenzwert bleiben RCI-Zeilen ohne Kategorie, außer sie nennen ihren eigenen "
                                  "(Spalten grenzwert und richtung).");
        }
    } else {
        ClinicalSignificance::Normen normen;
        if (needsKlinisch) {
            read(m_mKlinisch, &normen.mKlinisch, false);
            read(m_sdKlinisch, &normen.sdKlinisch, true);
        }
        if (needsGesund) {
            read(m_mGesund, &normen.mGesund, false);
            read(m_sdGesund, &normen.sdGesund, true);
        }
        if (messages.isEmpty()) {
            grenze.wert = ClinicalSignificance::cutOff(kriterium, richtung, normen);
            QStringList samples;
            if (needsKlinisch)
                samples << QStringLiteral("klinische Normstichprobe M %1, SD %2")
                               .arg(StatistikModule::FormatValue(normen.mKlinisch),
                                    StatistikModule::FormatValue(normen.sdKlinisch));
            if (needsGesund)
                samples << QStringLiteral("funktionale Normstichprobe M %1, SD %2")
                               .arg(StatistikModule::FormatValue(normen.mGesund),
                                    StatistikModule::FormatValue(normen.sdGesund));
            m_grenzeText = QStringLiteral("Grenzwert %1 nach Kriterium %2 (%3); %4.")
                               .arg(StatistikModule::FormatValue(grenze.wert),
                                    ClinicalSignificance::kriteriumName(kriterium), samples.join(QStringLiteral("; ")),
                                    direction);
            if (!std::isfinite(grenze.wert))
                messages << QStringLiteral("Aus diesen Normen lässt sich kein Grenzwert berechnen.");
            else
                m_grenzeWarning = ClinicalSignificance::contradiction(richtung, normen);
        }
    }
    if (!grenze.valid())
        m_grenzeText.clear();
    m_grenze = grenze.valid() ? grenze : ClinicalSignificance::Grenze{ClinicalSignificance::None, richtung};
    m_grenzeMessages = messages;
    m_grenzeInfo->setText(!messages.isEmpty() ? messages.join(QLatin1Char('\n'))
                          : grenze.valid()   ? m_grenzeText
                                + (m_grenzeWarning.isEmpty() ? QString() : QStringLiteral("\nAchtung: ") + m_grenzeWarning)
                                             : info);
    m_model->setGrenze(m_grenze);
}

void CaseListForm::refresh()
{
    m_plot->setData(m_model->plotData());
    const CaseList &list = m_model->list();
    int ok = 0, refused = 0;
    for (int i = 0; i < list.rowCount(); ++i) {
        const auto state = list.result(i).state;
        ok += state == CaseList::RowResult::Ok;
        refused += state == CaseList::RowResult::Refused;
    }
    m_status->setText(QStringLiteral("%1 Zeilen: %2 berechnet, %3 mit Meldung, %4 leer")
                          .arg(list.rowCount())
                          .arg(ok)
                          .arg(refused)
                          .arg(list.rowCount() - ok - refused));
    const QString delimiter = list.delimiter() == ';'    ? QStringLiteral("Semikolon")
                              : list.delimiter() == ',' ? QStringLiteral("Komma")
                                                        : QStringLiteral("Tabulator");
    m_format->setText(QStringLiteral("Datei: %1%2, Zeilenende %3, %4")
                          .arg(Csv::encodingName(list.encoding()),
                               list.hasByteOrderMark() ? QStringLiteral(" mit BOM") : QString(),
                               list.lineEnd() == "\r\n" ? QStringLiteral("CR LF (Windows)") : QStringLiteral("LF"),
                               delimiter));
}

void CaseListForm::fitColumns()
{
    m_table->resizeColumnsToContents();
    const int widest = m_table->fontMetrics().horizontalAdvance(QStringLiteral("Differenz 25,00, kritisch 16,10 (nicht"));
    for (int c = 0; c < m_model->columnCount(); ++c)
        m_table->setColumnWidth(c, std::min(m_table->columnWidth(c), widest));
}

void CaseListForm::setModified(bool modified)
{
    setWindowModified(modified);
}

void CaseListForm::updateTitle()
{
    const QString name = m_path.isEmpty() ? QStringLiteral("neue Liste") : QFileInfo(m_path).fileName();
    setWindowTitle(QStringLiteral("Fallliste – %1[*]").arg(name));
}

void CaseListForm::newList()
{
    if (!maybeSave())
        return;
    CaseList list;
    list.insertRows(0, 1);
    m_model->setList(list);
    fitColumns();
    m_path.clear();
    setModified(false);
    updateTitle();
}

void CaseListForm::open()
{
    if (!maybeSave())
        return;
    const QString path = FormSupport::askCsvFileToOpen(this, QStringLiteral("Fallliste öffnen"), m_path);
    if (!path.isEmpty())
        openFile(path);
}

bool CaseListForm::openFile(const QString &path)
{
    QFile file(path);
    QString error;
    CaseList list;
    QByteArray bytes;
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
    } else if (bytes = file.readAll(); file.error() != QFileDevice::NoError) {
        error = file.errorString();
    } else if (!list.read(bytes, &error)) {
        // error says why
    } else {
        m_model->setList(list);
        fitColumns();
        m_path = path;
        m_readDigest = digest(bytes);
        FormSupport::rememberFolder(path);
        setModified(false);
        updateTitle();
        refresh();
        return true;
    }
    FormSupport::showMessage(this, QStringLiteral("Die Datei %1 lässt sich nicht als Fallliste öffnen.\n%2")
                                       .arg(QDir::toNativeSeparators(path), error));
    return false;
}

bool CaseListForm::save()
{
    return m_path.isEmpty() ? saveAs() : saveFile(m_path);
}

bool CaseListForm::saveAs()
{
    const QString path = FormSupport::askCsvFileToSave(
        this, QStringLiteral("Fallliste speichern"),
        m_path.isEmpty() ? QDir(FormSupport::startFolder()).filePath(QStringLiteral("faelle.csv")) : m_path);
    return !path.isEmpty() && saveFile(path);
}

bool CaseListForm::changedOnDisk() const
{
    if (m_path.isEmpty() || m_readDigest.isEmpty())
        return false;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return false; // gone: nothing of another program's to lose
    return digest(file.readAll()) != m_readDigest;
}

bool CaseListForm::saveFile(const QString &path)
{
    CaseList &list = m_model->list();
    // An edit the file's encoding cannot hold: say so before anything is
    // written, and offer UTF-8 instead of question marks.
    const QString missing = list.unencodable();
    if (!missing.isEmpty()
        && FormSupport::ask(this,
                            QStringLiteral("Die Datei ist in %1 gespeichert. Diese Zeichen aus Ihren Eingaben lassen "
                                           "sich darin nicht speichern: %2\n\nSoll die Fallliste stattdessen als UTF-8 "
                                           "gespeichert werden? Die übrigen Zellen bleiben dabei Zeichen für Zeichen "
                                           "erhalten.")
                                .arg(Csv::encodingName(list.encoding()), missing),
                            {QStringLiteral("Als &UTF-8 speichern"), QStringLiteral("&Abbrechen")}, 0, 1)
               != 0)
        return false;

    // Another program changed the file since it was read: its changes would
    // be lost without a word.
    const bool samePath = !m_path.isEmpty() && (path == m_path || SafeFile::sameFile(path, m_path));
    if (samePath && changedOnDisk()) {
        const int choice = FormSupport::ask(
            this,
            QStringLiteral("Die Datei %1 wurde nach dem Öffnen von einem anderen Programm geändert. Wenn Sie sie "
                           "überschreiben, gehen diese Änderungen verloren.")
                .arg(QDir::toNativeSeparators(path)),
            {QStringLiteral("Ü&berschreiben"), QStringLiteral("Unter anderem &Namen speichern …"), QStringLiteral("&Abbrechen")},
            2, 2);
        if (choice == 1)
            return saveAs();
        if (choice != 0)
            return false;
    }
    // A spreadsheet holding the file open leaves a lock file beside it.
    const QFileInfo info(path);
    const QString lock = info.dir().filePath(QStringLiteral(".~lock.") + info.fileName() + QLatin1Char('#'));
    if (QFileInfo::exists(lock)
        && FormSupport::ask(this,
                            QStringLiteral("Die Datei %1 ist offenbar in einem anderen Programm geöffnet (Sperrdatei "
                                           "%2). Speichert jenes Programm sie später, überschreibt es Ihre Änderungen.")
                                .arg(QDir::toNativeSeparators(path), QFileInfo(lock).fileName()),
                            {QStringLiteral("Trotzdem &speichern"), QStringLiteral("&Abbrechen")}, 1, 1)
               != 0)
        return false;

    if (!missing.isEmpty())
        list.setEncoding(Csv::Encoding::Utf8);
    const QByteArray bytes = list.toBytes();
    SafeFile target(path);
    if (target.open(QIODevice::WriteOnly) && target.write(bytes) == bytes.size() && target.commit()) {
        m_path = path;
        m_readDigest = digest(bytes);
        FormSupport::rememberFolder(path);
        setModified(false);
        updateTitle();
        refresh();
        return true;
    }
    FormSupport::showMessage(this, target.errorMessage() + QStringLiteral("\nDie bisherige Datei ist unverändert."));
    return false;
}

bool CaseListForm::refuseOwnFile(const QString &path)
{
    if (m_path.isEmpty() || !SafeFile::sameFile(path, m_path))
        return false;
    FormSupport::showMessage(this, QStringLiteral("Die Datei %1 ist die geöffnete Fallliste und wird nicht "
                                                  "überschrieben. Bitte wählen Sie einen anderen Namen.")
                                       .arg(QDir::toNativeSeparators(path)));
    return true;
}

void CaseListForm::exportDialog()
{
    QString suggestion = QDir(FormSupport::startFolder()).filePath(QStringLiteral("ergebnisse.csv"));
    if (!m_path.isEmpty())
        suggestion = QFileInfo(m_path).dir().filePath(QFileInfo(m_path).completeBaseName() + QStringLiteral("-ergebnisse.csv"));
    const QString path = FormSupport::askCsvFileToSave(this, QStringLiteral("Ergebnisse exportieren"), suggestion);
    if (!path.isEmpty())
        exportResults(path);
}

bool CaseListForm::exportResults(const QString &path)
{
    if (refuseOwnFile(path))
        return false;
    SafeFile target(path);
    if (target.open(QIODevice::WriteOnly) && m_model->list().writeResults(&target) && target.commit()) {
        FormSupport::rememberFolder(path);
        return true;
    }
    FormSupport::showMessage(this, target.errorMessage());
    return false;
}

void CaseListForm::reportDialog()
{
    if (!CaseHeaderDialog::ask(this))
        return;
    const QString pdf = QStringLiteral("PDF (*.pdf)");
    const QString odt = QStringLiteral("OpenDocument-Text (*.odt)");
    const QString docx = QStringLiteral("Word-Dokument (*.docx)");
    const QString html = QStringLiteral("HTML (*.html)");
    QString filter = pdf;
    const QString base = m_path.isEmpty() ? QDir(FormSupport::startFolder()).filePath(QStringLiteral("fallliste"))
                                          : QFileInfo(m_path).dir().filePath(QFileInfo(m_path).completeBaseName());
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Bericht speichern"), base + QStringLiteral(".pdf"),
                                                QStringList{pdf, docx, odt, html}.join(QStringLiteral(";;")), &filter);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += filter == odt ? QStringLiteral(".odt")
            : filter == docx  ? QStringLiteral(".docx")
            : filter == html  ? QStringLiteral(".html")
                              : QStringLiteral(".pdf");
    writeReport(path);
}

CaseListReport::Content CaseListForm::reportContent() const
{
    CaseListReport::Content content;
    content.source = m_path.isEmpty() ? QString() : QFileInfo(m_path).fileName();
    const CaseList &list = m_model->list();
    // The file's columns that hold anything, then the results.
    QList<int> columns;
    for (int c = 0; c < list.columnCount(); ++c) {
        for (int r = 0; r < list.rowCount(); ++r) {
            if (!list.cell(r, c).trimmed().isEmpty()) {
                columns << c;
                break;
            }
        }
    }
    for (int c : columns)
        content.header << list.header().at(c);
    for (int c = 0; c < CaseListModel::ResultColumnCount; ++c)
        content.header << m_model->headerData(m_model->resultColumn(CaseListModel::ResultColumn(c)), Qt::Horizontal).toString();
    for (int r = 0; r < list.rowCount(); ++r) {
        if (list.result(r).state == CaseList::RowResult::Empty)
            continue;
        QStringList cells;
        for (int c : columns)
            cells << list.cell(r, c);
        for (int c = 0; c < CaseListModel::ResultColumnCount; ++c)
            cells << m_model->resultText(r, CaseListModel::ResultColumn(c));
        content.rows << cells;
        content.hasRci = content.hasRci || list.result(r).isRci();
    }
    content.plot = m_model->plotData();
    content.grenzwertText = m_grenzeText;
    return content;
}

bool CaseListForm::writeReport(const QString &path)
{
    if (refuseOwnFile(path))
        return false;
    // A long list takes a while to lay out: the report is written beside the
    // window, which stays responsive. Called off, the window is free at once
    // and the writing ends on its own without a file.
    auto cancelled = std::make_shared<std::atomic_bool>(false);
    auto outcome = std::make_shared<std::pair<bool, QString>>(false, QString());
    QThread *worker = QThread::create(
        [cancelled, outcome, path, content = reportContent(), created = QDateTime::currentDateTime(),
         caseHeader = CaseHeaderDialog::remembered()] {
            QString error;
            const bool ok = CaseListReport::write(path, content, created, caseHeader, &error,
                                                  [cancelled] { return cancelled->load(); });
            *outcome = {ok, error};
        });
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    // A program that ends meanwhile lets it clear up its temporary file.
    connect(qApp, &QCoreApplication::aboutToQuit, worker, [worker] { worker->wait(); });

    QEventLoop loop;
    QProgressDialog progress(QStringLiteral("Der Bericht wird geschrieben: %1").arg(QFileInfo(path).fileName()),
                             QStringLiteral("&Abbrechen"), 0, 0, this);
    progress.setWindowTitle(FormSupport::applicationTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    auto callOff = [cancelled, &loop] {
        cancelled->store(true);
        loop.quit();
    };
    connect(&progress, &QProgressDialog::canceled, &loop, callOff);
    connect(&progress, &QDialog::rejected, &loop, callOff);
    connect(worker, &QThread::finished, &loop, &QEventLoop::quit);
    // A short report is done before the dialog would flicker up.
    QTimer::singleShot(300, &progress, [&progress] { progress.show(); });
    worker->start();
    loop.exec();
    progress.hide();
    if (cancelled->load())
        return false;
    if (outcome->first) {
        FormSupport::rememberFolder(path);
        return true;
    }
    FormSupport::showMessage(this, outcome->second);
    return false;
}

void CaseListForm::addRow()
{
    const QModelIndex current = m_table->currentIndex();
    const int row = current.isValid() ? current.row() + 1 : m_model->rowCount();
    m_model->insertRows(row, 1);
    setModified(true);
    const QModelIndex first = m_model->index(row, 0);
    m_table->setCurrentIndex(first);
    m_table->scrollTo(first);
    m_table->setFocus();
}

void CaseListForm::removeSelectedRows()
{
    QList<int> rows;
    for (const QModelIndex &index : m_table->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty() && m_table->currentIndex().isValid())
        rows << m_table->currentIndex().row();
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        m_model->removeRows(row, 1);
    setModified(true);
}

bool CaseListForm::maybeSave()
{
    if (!isModified())
        return true;
    switch (FormSupport::askToSaveChanges(
        this, QStringLiteral("Die Fallliste wurde geändert. Möchten Sie die Änderungen speichern?"))) {
    case QMessageBox::Save: return save();
    case QMessageBox::Discard: return true;
    default: return false;
    }
}

void CaseListForm::reject()
{
    if (!maybeSave())
        return;
    // Edits given up are gone with the window; the next opening starts anew.
    setModified(false);
    QDialog::reject();
    deleteLater();
}
