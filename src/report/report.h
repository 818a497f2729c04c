#pragma once

#include "session.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <memory>

class QMimeData;
class QPagedPaintDevice;
class QTextDocument;

// The report of a session: title, date and program version, then every run
// with its result block, its chart, a table of its scores, the method with
// its literature and the settings. One HTML source feeds the document (print,
// PDF, ODT), the HTML file, the clipboard, and a plain-text form beside it.
namespace Report {

using Runs = QList<Calculation::Run>;

// "2.4", from the build.
QString programVersion();

// One line of a run's table of scores.
struct ScoreRow {
    QString name;
    QString value;       // as the result text prints it
    QString rank;        // percentile rank; empty where the scale has no norm
    QString p;           // p-value of a test statistic; empty elsewhere
    double rankValue = 0, pValue = 0; // unrounded, NaN where not given
};
QList<ScoreRow> scoreRows(const Calculation::Run &run);

// The method of a run in one paragraph, with its literature in short form.
QString methodText(const Calculation::Input &input);
// The settings the run used, as one line.
QString settingsText(const Calculation::Run &run);
// The full references the report cites.
QStringList references(const Runs &runs);

// How the charts get into the HTML: as names of the document's image
// resources, or embedded as data: URIs (for a file or the clipboard).
enum class Images { Resources, Embedded };
QString html(const Runs &runs, Images images, const QDateTime &created);
QString plainText(const Runs &runs, const QDateTime &created);

// The document with its charts as image resources.
std::unique_ptr<QTextDocument> document(const Runs &runs, const QDateTime &created);

// Prints onto a printer or PDF writer, page by page.
void print(QTextDocument *document, QPagedPaintDevice *device);

// Writes the report as PDF, ODT, HTML or text, chosen by the file name's
// extension (.pdf, .odt, .html or .htm, .txt). False for another extension or
// when the file cannot be written; `error` then says why, in German.
bool write(const QString &path, const Runs &runs, const QDateTime &created = QDateTime::currentDateTime(),
           QString *error = nullptr);

// The whole report for the clipboard: plain text and HTML with the charts.
QMimeData *mimeData(const Runs &runs, const QDateTime &created = QDateTime::currentDateTime());

} // namespace Report
