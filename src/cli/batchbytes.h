#pragma once

// stapel's CSV table on the byte level: for a case file without quotes the
// rows are split in place, the settings of a row understood once for every
// row that has the same, the values read by std::from_chars and the figures
// written by std::to_chars, the passed-through cells copied as the file has
// them. The table is the one the row-by-row path writes, byte for byte; rows
// the byte path does not take (blank cells, unusual numbers, a cut-off, a
// kontrolle row) go through that path one by one.

#include "casefile.h"
#include "controlsample.h"
#include "csv.h"

class QFile;

namespace Cli::BatchBytes {

// The row-by-row path for one record: reads it as a case, runs it and
// writes its result row under `header` (the control columns at its end
// stay empty for other analyses). `nColumn` is the column n, or -1. False
// when the row was refused; a blank record is skipped and counts as accepted.
bool writeCaseRow(const CaseFile::Columns &columns, const QStringList &header, int nColumn,
                  const QStringList &cells, bool unterminatedQuote, Csv::Writer *table, QChar decimalMark);

// A record read as a case; with an unclosed quote (the rest of the file in
// one cell) it is refused, saying so.
CaseFile::CaseRow readCaseRow(const CaseFile::Columns &columns, const QStringList &cells, bool unterminatedQuote);

// A row with analyse kontrolle: its test of deficit, refused for a row with
// more cells than the header or with an unclosed quote.
ControlSample::DeficitResult controlCaseRow(const CaseFile::Columns &columns, int nColumn, const QStringList &cells,
                                            bool unterminatedQuote);

// Whether a file can take the byte path: a file on disk (not a pipe) with
// no quote character and no carriage return other than before a line feed.
// Reads it through from the start and puts it back where it was.
bool suitable(QFile *file);

// Writes the result rows of every record after the header (the first line)
// to the table, each ended by `lineEnd`, under `header` as writeCaseRow();
// `anyRefused` is set when a row was refused. False when the file could not
// be read.
bool run(QFile *file, const CaseFile::Columns &columns, const QStringList &header, int nColumn, Csv::Writer *table,
         char delimiter, Csv::Encoding encoding, QChar decimalMark, const QByteArray &lineEnd, bool *anyRefused);

// For tests: whether stapel uses the byte path where it can (by default it does).
void setEnabled(bool enabled);
bool enabled();
// For tests: how many bytes of the file a table takes at a time (0: the
// usual half megabyte).
void setPieceSize(qint64 bytes);

} // namespace Cli::BatchBytes
