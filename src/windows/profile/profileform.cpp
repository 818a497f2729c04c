#include "profileform.h"

#include "caseheaderdialog.h"
#include "extras.h"
#include "formsupport.h"
#include "profilechartview.h"
#include "profilereport.h"
#include "report.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>

using Profile::Korrektur;
using Profile::Skala;

namespace {

const Skala Scales[] = {Skala::WP, Skala::IQ, Skala::T, Skala::SW, Skala::Stanine, Skala::Sten, Skala::Centil,
                        Skala::Rohwert};
const Korrektur Corrections[] = {Korrektur::Keine, Korrektur::Bonferroni, Korrektur::Holm};
const int InputColumns = 3; // name, score, reliability; the results follow

QString cellText(const QTableWidget *table, int row, int column)
{
    const QTableWidgetItem *item = table->item(row, column);
    return item ? item->text() : QString();
}

void setCell(QTableWidget *table, int row, int column, const QString &text, bool editable = true)
{
    QTableWidgetItem *item = table->item(row, column);
    if (!item) {
        item = new QTableWidgetItem;
        if (!editable)
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table->setItem(row, column, item);
    }
    if (item->text() != text)
        item->setText(text);
}

QTableWidget *makeTable(QWidget *parent, const char *name, const QString &accessibleName)
{
    auto *table = new QTableWidget(parent);
    table->setObjectName(QLatin1String(name));
    table->setAccessibleName(accessibleName);
    table->verticalHeader()->setDefaultSectionSize(table->fontMetrics().height() + 8);
    table->setWordWrap(false);
    table->setTabKeyNavigation(true);
    return table;
}

} // namespace

ProfileForm::ProfileForm(const HelpLink &help, QWidget *parent)
    : QDialog(parent)
    , m_help(help)
{
    setObjectName(QStringLiteral("ProfileForm"));
    // A working window beside the analyses, like the case list.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint
                   | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    buildForm();
    FormSupport::onHelpKey(this, [this] { m_help.topic(helpTopic()); });
    m_updating = true;
    for (int i = 0; i < 2; ++i)
        insertSubtest(i);
    m_updating = false;
    recompute();
    updateTitle();
    resize(1200, 720);
}

void ProfileForm::buildForm()
{
    auto button = [this](const QString &caption, const char *name, const QString &tip) {
        return FormSupport::rowButton(this, caption, name, tip);
    };
    QPushButton *newButton = button(QStringLiteral("&Neu"), "BtnNeu", QStringLiteral("Ein leeres Profil beginnen"));
    QPushButton *openButton = button(QStringLiteral("Ö&ffnen …"), "BtnOeffnen", QStringLiteral("Ein Profil (CSV) öffnen"));
    QPushButton *saveButton = button(QStringLiteral("&Speichern"), "BtnSpeichern", QStringLiteral("Das Profil speichern"));
    QPushButton *saveAsButton = button(QStringLiteral("Speichern &unter …"), "BtnSpeichernUnter",
                                       QStringLiteral("Das Profil unter einem neuen Namen speichern"));
    QPushButton *copyButton = button(QStringLiteral("&Kopieren"), "BtnKopieren",
                                     QStringLiteral("Den Bericht in die Zwischenablage kopieren"));
    QPushButton *printButton = button(QStringLiteral("&Drucken …"), "BtnDrucken", QStringLiteral("Den Bericht drucken"));
    QPushButton *reportButton = button(QStringLiteral("&Bericht …"), "BtnBericht",
                                       QStringLiteral("Den Bericht als PDF, ODT, HTML oder Text speichern"));
    QPushButton *helpButton = button(QStringLiteral("Hilfe (F1)"), "BtnHelp", QStringLiteral("Hilfe (F1)"));
    QPushButton *closeButton = button(QStringLiteral("S&chließen"), "BtnSchliessen", QString());
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {newButton, openButton, saveButton, saveAsButton, copyButton, printButton, reportButton})
        buttons->addWidget(b);
    buttons->addStretch(1);
    buttons->addWidget(helpButton);
    buttons->addWidget(closeButton);

    // The settings in one row.
    auto *settings = new QHBoxLayout;
    auto label = [&](const QString &caption, QWidget *buddy) {
        auto *l = new QLabel(caption, this);
        l->setBuddy(buddy);
        settings->addWidget(l);
        settings->addWidget(buddy);
    };
    m_scale = new QComboBox(this);
    m_scale->setObjectName(QStringLiteral("ComboSkala"));
    for (Skala s : Scales) {
        const double mean = Profile::scaleMean(s);
        m_scale->addItem(std::isnan(mean) ? Profile::skalaName(s)
                                          : QStringLiteral("%1 (%2/%3)")
                                                .arg(Profile::skalaName(s), Profile::formatZahl(mean, mean == 5.5 ? 1 : 0),
                                                     Profile::formatZahl(Profile::scaleSd(s), 0)));
    }
    label(QStringLiteral("Ska&la:"), m_scale);
    m_mean = new QLineEdit(this);
    m_mean->setObjectName(QStringLiteral("TBMittelwert"));
    m_mean->setMaximumWidth(m_mean->fontMetrics().horizontalAdvance(QStringLiteral("0000000,00")));
    label(QStringLiteral("&Mittelwert:"), m_mean);
    m_sd = new QLineEdit(this);
    m_sd->setObjectName(QStringLiteral("TBSD"));
    m_sd->setMaximumWidth(m_sd->fontMetrics().horizontalAdvance(QStringLiteral("0000000,00")));
    label(QStringLiteral("Standard&abweichung:"), m_sd);
    settings->addSpacing(12);
    m_level = new QComboBox(this);
    m_level->setObjectName(QStringLiteral("ComboSicherheitswahrscheinlichkeit"));
    m_level->addItems({QStringLiteral("99"), QStringLiteral("95"), QStringLiteral("90"), QStringLiteral("80")});
    m_level->setCurrentIndex(1);
    label(QStringLiteral("Sicherheits&wahrscheinlichkeit (%):"), m_level);
    m_twoSided = new QRadioButton(QStringLiteral("&zweiseitig"), this);
    m_twoSided->setObjectName(QStringLiteral("OptionZweiseitig"));
    m_oneSided = new QRadioButton(QStringLiteral("einse&itig"), this);
    m_oneSided->setObjectName(QStringLiteral("OptionEinseitig"));
    m_twoSided->setChecked(true);
    settings->addWidget(m_twoSided);
    settings->addWidget(m_oneSided);
    settings->addSpacing(12);
    m_correction = new QComboBox(this);
    m_correction->setObjectName(QStringLiteral("ComboKorrektur"));
    m_correction->addItems({QStringLiteral("keine"), QStringLiteral("Bonferroni"), QStringLiteral("Holm")});
    m_correction->setCurrentIndex(1);
    label(QStringLiteral("Korrektu&r:"), m_correction);
    settings->addStretch(1);
    FormSupport::nameFieldsAfterLabels(this);

    // The subtests with their results, and the buttons for their rows.
    m_subtests = makeTable(this, "TabelleUntertests", QStringLiteral("Untertests"));
    m_subtests->setItemDelegate(new FormSupport::LiveDelegate(m_subtests));
    m_subtests->horizontalHeader()->setDefaultSectionSize(
        m_subtests->fontMetrics().horizontalAdvance(QStringLiteral("Wert 000,00")));
    m_subtests->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                | QAbstractItemView::AnyKeyPressed);
    QPushButton *addButton = button(QStringLiteral("Zeile &hinzufügen"), "BtnZeileHinzufuegen",
                                    QStringLiteral("Einen Untertest unter dem markierten einfügen"));
    QPushButton *removeButton = button(QStringLiteral("Zeile &entfernen"), "BtnZeileEntfernen",
                                       QStringLiteral("Die markierten Untertests entfernen"));
    QPushButton *upButton = button(QStringLiteral("Nach &oben"), "BtnNachOben",
                                   QStringLiteral("Den markierten Untertest eine Zeile höher setzen"));
    QPushButton *downButton = button(QStringLiteral("Nach un&ten"), "BtnNachUnten",
                                     QStringLiteral("Den markierten Untertest eine Zeile tiefer setzen"));
    auto *rowButtons = new QHBoxLayout;
    for (QPushButton *b : {addButton, removeButton, upButton, downButton})
        rowButtons->addWidget(b);
    rowButtons->addStretch(1);
    auto *hint = new QLabel(QStringLiteral("Strg+V fügt Zeilen aus einer Tabellenkalkulation ein "
                                           "(Spalten Untertest, Wert, Reliabilität)."),
                            this);
    hint->setObjectName(QStringLiteral("LHinweisEinfuegen"));
    rowButtons->addWidget(hint);
    auto *subtestPage = new QWidget(this);
    auto *subtestLayout = new QVBoxLayout(subtestPage);
    subtestLayout->addWidget(m_subtests, 1);
    subtestLayout->addLayout(rowButtons);

    m_pairs = makeTable(this, "TabellePaare", QStringLiteral("Paarvergleiche"));
    m_pairs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_pairs->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_pairs->verticalHeader()->hide();

    m_correlations = makeTable(this, "TabelleKorrelationen", QStringLiteral("Korrelationen der Untertests"));
    m_correlations->setItemDelegate(new FormSupport::LiveDelegate(m_correlations));
    m_correlations->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                    | QAbstractItemView::AnyKeyPressed);
    m_correlations->horizontalHeader()->setDefaultSectionSize(
        m_correlations->fontMetrics().horizontalAdvance(QStringLiteral("Untertest 00")));
    auto *correlationPage = new QWidget(this);
    auto *correlationLayout = new QVBoxLayout(correlationPage);
    auto *correlationHint = new QLabel(
        QStringLiteral("Freiwillig, für die Basisraten: die Korrelationen der Untertests in der Normstichprobe. "
                       "Ein Dreieck genügt; leere Felder auf der Diagonale gelten als 1. Strg+V fügt eine Matrix "
                       "aus einer Tabellenkalkulation ein."),
        this);
    correlationHint->setObjectName(QStringLiteral("LHinweisKorrelationen"));
    correlationHint->setWordWrap(true);
    correlationLayout->addWidget(correlationHint);
    correlationLayout->addWidget(m_correlations, 1);

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("Register"));
    m_tabs->addTab(subtestPage, QStringLiteral("Untertests"));
    m_tabs->addTab(m_pairs, QStringLiteral("&Paare"));
    m_tabs->addTab(correlationPage, QStringLiteral("Korrelationen"));

    m_chart = new ProfileChartView(this);
    m_chart->setObjectName(QStringLiteral("Profilgrafik"));
    auto *scroll = new QScrollArea(this);
    scroll->setWidget(m_chart);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFocusPolicy(Qt::NoFocus);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->addWidget(m_tabs);
    splitter->addWidget(scroll);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    splitter->setSizes({720, 480});
    splitter->setChildrenCollapsible(false);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("TBErgebnis"));
    m_text->setAccessibleName(QStringLiteral("Ergebnis"));
    m_text->setReadOnly(true);
    m_text->setFixedHeight(m_text->fontMetrics().height() * 7 + 12);

    auto *outer = new QVBoxLayout(this);
    outer->addLayout(buttons);
    outer->addLayout(settings);
    outer->addWidget(splitter, 1);
    outer->addWidget(m_text);

    m_subtests->installEventFilter(this);
    m_correlations->installEventFilter(this);

    connect(newButton, &QPushButton::clicked, this, &ProfileForm::newProfile);
    connect(openButton, &QPushButton::clicked, this, &ProfileForm::open);
    connect(saveButton, &QPushButton::clicked, this, &ProfileForm::save);
    connect(saveAsButton, &QPushButton::clicked, this, &ProfileForm::saveAs);
    connect(copyButton, &QPushButton::clicked, this, &ProfileForm::copyReport);
    connect(printButton, &QPushButton::clicked, this, &ProfileForm::printReport);
    connect(reportButton, &QPushButton::clicked, this, &ProfileForm::reportDialog);
    connect(helpButton, &QPushButton::clicked, this, [this] { m_help.topic(helpTopic()); });
    connect(closeButton, &QPushButton::clicked, this, &ProfileForm::reject);
    connect(addButton, &QPushButton::clicked, this, &ProfileForm::addRow);
    connect(removeButton, &QPushButton::clicked, this, &ProfileForm::removeRows);
    connect(upButton, &QPushButton::clicked, this, [this] { moveRow(-1); });
    connect(downButton, &QPushButton::clicked, this, [this] { moveRow(1); });

    connect(m_subtests, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!m_updating && item->column() < InputColumns)
            edited();
    });
    connect(m_correlations, &QTableWidget::itemChanged, this, [this] {
        if (!m_updating)
            edited();
    });
    connect(m_scale, &QComboBox::currentIndexChanged, this, &ProfileForm::updateScale);
    for (QLineEdit *edit : {m_mean, m_sd})
        connect(edit, &QLineEdit::textChanged, this, &ProfileForm::recompute);
    connect(m_level, &QComboBox::currentIndexChanged, this, &ProfileForm::recompute);
    connect(m_twoSided, &QRadioButton::toggled, this, &ProfileForm::recompute);
    connect(m_correction, &QComboBox::currentIndexChanged, this, &ProfileForm::recompute);
    updateScale();
}

void ProfileForm::updateScale()
{
    const bool raw = Scales[m_scale->currentIndex()] == Skala::Rohwert;
    m_mean->setEnabled(raw);
    m_sd->setEnabled(raw);
    recompute();
}

Profile::Input ProfileForm::input() const
{
    Profile::Input in;
    in.skala = Scales[m_scale->currentIndex()];
    in.mittelwert = m_mean->text();
    in.sd = m_sd->text();
    in.niveau = m_level->currentText().toInt();
    in.zweiseitig = m_twoSided->isChecked();
    in.korrektur = Corrections[m_correction->currentIndex()];
    // Empty rows at the end are no subtests yet (a new profile starts with
    // two); an empty row between others is one the user has to fill, and
    // the messages count rows as the table does.
    QList<int> kept;
    for (int r = 0; r < m_subtests->rowCount(); ++r) {
        const Profile::Untertest u{cellText(m_subtests, r, 0), cellText(m_subtests, r, 1), cellText(m_subtests, r, 2)};
        in.untertests << u;
        kept << r;
    }
    while (!in.untertests.isEmpty()) {
        const Profile::Untertest &u = in.untertests.last();
        if (!(u.name.trimmed().isEmpty() && u.wert.trimmed().isEmpty() && u.rel.trimmed().isEmpty()))
            break;
        in.untertests.removeLast();
        kept.removeLast();
    }
    bool any = false;
    QList<QStringList> correlations;
    for (int i : kept) {
        QStringList row;
        for (int j : kept) {
            row << cellText(m_correlations, i, j);
            any = any || !row.last().trimmed().isEmpty();
        }
        correlations << row;
    }
    if (any)
        in.korrelationen = correlations;
    return in;
}

void ProfileForm::recompute()
{
    if (m_updating)
        return;
    const Profile::Input in = input();
    m_result = Profile::compute(in);
    m_updating = true;

    // Correlation headers name the subtests.
    QStringList names;
    for (int r = 0; r < m_subtests->rowCount(); ++r) {
        const QString name = cellText(m_subtests, r, 0).trimmed();
        names << (name.isEmpty() ? QStringLiteral("Zeile %1").arg(r + 1) : name);
    }
    m_correlations->setHorizontalHeaderLabels(names);
    m_correlations->setVerticalHeaderLabels(names);

    const Profile::Tabelle subtests = Profile::untertestTabelle(in, m_result);
    const QStringList header = QStringList{QStringLiteral("Untertest"), QStringLiteral("Wert"), QStringLiteral("Rel.")}
        + subtests.kopf.mid(InputColumns);
    if (m_subtests->columnCount() != header.size()) {
        m_subtests->setColumnCount(header.size());
        for (int r = 0; r < m_subtests->rowCount(); ++r) {
            for (int c = InputColumns; c < header.size(); ++c)
                setCell(m_subtests, r, c, QString(), false);
        }
    }
    m_subtests->setHorizontalHeaderLabels(header);
    // Row r has the results of subtest r; empty rows at the end have none.
    for (int r = 0; r < m_subtests->rowCount(); ++r) {
        const QStringList cells = m_result.ok() ? subtests.zeilen.value(r) : QStringList();
        for (int c = InputColumns; c < header.size(); ++c) {
            setCell(m_subtests, r, c, cells.value(c), false);
            QFont font = m_subtests->item(r, c)->font();
            font.setBold(c == header.size() - (m_result.mitKorrelationen ? 2 : 1) && !cells.value(c).isEmpty());
            m_subtests->item(r, c)->setFont(font);
        }
    }

    const Profile::Tabelle pairs = Profile::paarTabelle(in, m_result);
    m_pairs->setColumnCount(pairs.kopf.size());
    m_pairs->setHorizontalHeaderLabels(pairs.kopf);
    m_pairs->setRowCount(pairs.zeilen.size());
    for (int r = 0; r < pairs.zeilen.size(); ++r) {
        for (int c = 0; c < pairs.kopf.size(); ++c)
            setCell(m_pairs, r, c, pairs.zeilen[r].value(c), false);
    }

    for (int c = InputColumns; c < header.size(); ++c)
        m_subtests->resizeColumnToContents(c);
    m_pairs->resizeColumnsToContents();

    if (m_result.ok()) {
        m_chart->setChart(ProfileChart(in, m_result), int(m_result.untertests.size()));
        m_text->setPlainText(Profile::resultText(in, m_result));
    } else {
        m_chart->clear();
        m_text->setPlainText(m_result.meldungen.join(QLatin1Char('\n')));
    }
    for (const char *name : {"BtnKopieren", "BtnDrucken", "BtnBericht"}) {
        if (auto *b = findChild<QPushButton *>(QLatin1String(name)))
            b->setEnabled(m_result.ok());
    }
    m_updating = false;
}

void ProfileForm::edited()
{
    setWindowModified(true);
    recompute();
}

void ProfileForm::insertSubtest(int row)
{
    m_subtests->insertRow(row);
    if (m_subtests->columnCount() < InputColumns)
        m_subtests->setColumnCount(InputColumns);
    for (int c = 0; c < m_subtests->columnCount(); ++c)
        setCell(m_subtests, row, c, QString(), c < InputColumns);
    m_correlations->insertRow(row);
    m_correlations->insertColumn(row);
    for (int c = 0; c < m_correlations->columnCount(); ++c) {
        setCell(m_correlations, row, c, QString());
        setCell(m_correlations, c, row, QString());
    }
}

void ProfileForm::addRow()
{
    const int current = m_subtests->currentRow();
    const int row = current >= 0 ? current + 1 : m_subtests->rowCount();
    m_updating = true;
    insertSubtest(row);
    m_updating = false;
    edited();
    m_subtests->setCurrentCell(row, 0);
    m_subtests->setFocus();
}

void ProfileForm::removeRows()
{
    QList<int> rows;
    for (const QModelIndex &index : m_subtests->selectionModel()->selectedIndexes()) {
        if (!rows.contains(index.row()))
            rows << index.row();
    }
    if (rows.isEmpty() && m_subtests->currentRow() >= 0)
        rows << m_subtests->currentRow();
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    m_updating = true;
    for (int row : rows) {
        m_subtests->removeRow(row);
        m_correlations->removeRow(row);
        m_correlations->removeColumn(row);
    }
    m_updating = false;
    edited();
}

void ProfileForm::moveRow(int by)
{
    const int from = m_subtests->currentRow();
    const int to = from + by;
    if (from < 0 || to < 0 || to >= m_subtests->rowCount())
        return;
    m_updating = true;
    for (int c = 0; c < InputColumns; ++c) {
        const QString a = cellText(m_subtests, from, c);
        setCell(m_subtests, from, c, cellText(m_subtests, to, c));
        setCell(m_subtests, to, c, a);
    }
    // The correlations follow their subtest: swap its row and its column.
    const int k = m_correlations->rowCount();
    for (int c = 0; c < k; ++c) {
        const QString a = cellText(m_correlations, from, c);
        setCell(m_correlations, from, c, cellText(m_correlations, to, c));
        setCell(m_correlations, to, c, a);
    }
    for (int r = 0; r < k; ++r) {
        const QString a = cellText(m_correlations, r, from);
        setCell(m_correlations, r, from, cellText(m_correlations, r, to));
        setCell(m_correlations, r, to, a);
    }
    m_updating = false;
    edited();
    m_subtests->setCurrentCell(to, m_subtests->currentColumn());
}

void ProfileForm::paste(QTableWidget *table, const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    if (lines.isEmpty())
        return;
    const bool subtests = table == m_subtests;
    const int top = std::max(0, table->currentRow());
    const int left = std::max(0, table->currentColumn());
    const int lastColumn = subtests ? InputColumns - 1 : m_correlations->columnCount() - 1;
    m_updating = true;
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const int row = top + i;
        if (row >= table->rowCount()) {
            if (!subtests)
                break;
            insertSubtest(row);
        }
        const QStringList cells = line.split(QLatin1Char('\t'));
        for (int j = 0; j < cells.size() && left + j <= lastColumn; ++j)
            setCell(table, row, left + j, cells[j].trimmed());
    }
    m_updating = false;
    edited();
}

bool ProfileForm::eventFilter(QObject *watched, QEvent *event)
{
    auto *table = qobject_cast<QTableWidget *>(watched);
    // While a cell is edited its editor has the keys; these reach the table only between edits.
    if (table && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->matches(QKeySequence::Paste)) {
            paste(table, QApplication::clipboard()->text());
            return true;
        }
        if (key->key() == Qt::Key_Delete) {
            // Empties the marked cells that take input.
            m_updating = true;
            for (QTableWidgetItem *item : table->selectedItems()) {
                if (item->flags() & Qt::ItemIsEditable)
                    item->setText(QString());
            }
            m_updating = false;
            edited();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void ProfileForm::setInput(const Profile::Input &in)
{
    m_updating = true;
    m_subtests->setRowCount(0);
    m_correlations->setRowCount(0);
    m_correlations->setColumnCount(0);
    for (int i = 0; i < in.untertests.size(); ++i) {
        insertSubtest(i);
        setCell(m_subtests, i, 0, in.untertests[i].name);
        setCell(m_subtests, i, 1, in.untertests[i].wert);
        setCell(m_subtests, i, 2, in.untertests[i].rel);
    }
    for (int i = 0; i < in.korrelationen.size(); ++i) {
        for (int j = 0; j < in.korrelationen[i].size(); ++j)
            setCell(m_correlations, i, j, in.korrelationen[i][j]);
    }
    m_updating = false;
    recompute();
    m_subtests->resizeColumnToContents(0);
    m_subtests->setColumnWidth(0, std::max(m_subtests->columnWidth(0),
                                           m_subtests->fontMetrics().horizontalAdvance(QStringLiteral("Untertest 000"))));
}

void ProfileForm::updateTitle()
{
    const QString name = m_path.isEmpty() ? QStringLiteral("neues Profil") : QFileInfo(m_path).fileName();
    setWindowTitle(QStringLiteral("Testprofil – %1[*]").arg(name));
}

void ProfileForm::newProfile()
{
    if (!maybeSave())
        return;
    Profile::Input empty;
    empty.untertests = {{}, {}};
    setInput(empty);
    m_path.clear();
    m_format = {};
    setWindowModified(false);
    updateTitle();
}

void ProfileForm::open()
{
    if (!maybeSave())
        return;
    const QString path = FormSupport::askCsvFileToOpen(this, QStringLiteral("Testprofil öffnen"), m_path);
    if (!path.isEmpty())
        openFile(path);
}

bool ProfileForm::openFile(const QString &path)
{
    Profile::Input in;
    ProfileFile::Format format;
    QString error;
    if (!ProfileFile::load(path, &in, &format, &error)) {
        FormSupport::showMessage(this, error);
        return false;
    }
    setInput(in);
    takeFile(path, format);
    return true;
}

void ProfileForm::takeFile(const QString &path, const ProfileFile::Format &format)
{
    m_path = path;
    m_format = format;
    FormSupport::rememberFolder(path);
    setWindowModified(false);
    updateTitle();
}

bool ProfileForm::save()
{
    return m_path.isEmpty() ? saveAs() : saveFile(m_path);
}

bool ProfileForm::saveAs()
{
    const QString path = FormSupport::askCsvFileToSave(
        this, QStringLiteral("Testprofil speichern"),
        m_path.isEmpty() ? QDir(FormSupport::startFolder()).filePath(QStringLiteral("profil.csv")) : m_path);
    return !path.isEmpty() && saveFile(path);
}

bool ProfileForm::saveFile(const QString &path)
{
    // A character the file's encoding cannot hold: said before saving, with
    // UTF-8 offered instead of question marks.
    ProfileFile::Format format = m_format;
    const QString missing = ProfileFile::unencodable(input(), format);
    if (!missing.isEmpty()) {
        if (FormSupport::ask(this,
                             QStringLiteral("Die Datei ist in %1 gespeichert. Diese Zeichen lassen sich darin nicht "
                                            "speichern: %2\n\nSoll das Testprofil stattdessen als UTF-8 gespeichert "
                                            "werden?")
                                 .arg(Csv::encodingName(format.encoding), missing),
                             {QStringLiteral("Als &UTF-8 speichern"), QStringLiteral("&Abbrechen")}, 0, 1)
            != 0)
            return false;
        format.encoding = Csv::Encoding::Utf8;
        format.byteOrderMark = true;
    }
    QString error;
    if (!ProfileFile::save(path, input(), format, &error)) {
        FormSupport::showMessage(this, error);
        return false;
    }
    takeFile(path, format);
    return true;
}

ProfileReport::Content ProfileForm::reportContent() const
{
    return {input(), m_result, m_path.isEmpty() ? QString() : QFileInfo(m_path).fileName()};
}

void ProfileForm::copyReport()
{
    if (m_result.ok())
        QGuiApplication::clipboard()->setMimeData(ProfileReport::mimeData(reportContent()));
}

void ProfileForm::printReport()
{
    if (!m_result.ok())
        return;
    if (!CaseHeaderDialog::ask(this))
        return;
    Extras::printPreview(
        ProfileReport::source(reportContent(), QDateTime::currentDateTime(), CaseHeaderDialog::remembered()),
        QStringLiteral("Zentu – Testprofil"), QStringLiteral("Druckvorschau: Testprofil"), this);
    activateWindow();
}

void ProfileForm::reportDialog()
{
    if (!CaseHeaderDialog::ask(this))
        return;
    const QString pdf = QStringLiteral("PDF (*.pdf)");
    const QString odt = QStringLiteral("OpenDocument-Text (*.odt)");
    const QString docx = QStringLiteral("Word-Dokument (*.docx)");
    const QString html = QStringLiteral("HTML (*.html)");
    const QString txt = QStringLiteral("Text (*.txt)");
    QString filter = pdf;
    const QString base = m_path.isEmpty() ? QDir(FormSupport::startFolder()).filePath(QStringLiteral("testprofil"))
                                          : QFileInfo(m_path).dir().filePath(QFileInfo(m_path).completeBaseName());
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Bericht speichern"), base + QStringLiteral(".pdf"),
                                                QStringList{pdf, odt, docx, html, txt}.join(QStringLiteral(";;")), &filter);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += filter == odt    ? QStringLiteral(".odt")
            : filter == docx ? QStringLiteral(".docx")
            : filter == html ? QStringLiteral(".html")
            : filter == txt  ? QStringLiteral(".txt")
                             : QStringLiteral(".pdf");
    writeReport(path);
}

bool ProfileForm::writeReport(const QString &path)
{
    QString error;
    if (ProfileReport::write(path, reportContent(), QDateTime::currentDateTime(), CaseHeaderDialog::remembered(), &error)) {
        FormSupport::rememberFolder(path);
        return true;
    }
    FormSupport::showMessage(this, error);
    return false;
}

bool ProfileForm::maybeSave()
{
    if (!isModified())
        return true;
    switch (FormSupport::askToSaveChanges(
        this, QStringLiteral("Das Testprofil wurde geändert. Möchten Sie die Änderungen speichern?"))) {
    case QMessageBox::Save: return save();
    case QMessageBox::Discard: return true;
    default: return false;
    }
}

void ProfileForm::reject()
{
    if (!maybeSave())
        return;
    setWindowModified(false);
    QDialog::reject();
    deleteLater();
}
