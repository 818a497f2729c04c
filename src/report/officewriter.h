#pragma once

#include "reportfile.h"

#include <QByteArray>

class QTextDocument;

// Word (Office Open XML) and OpenDocument text from a report's document:
// headings with the heading styles of the format (so that the user can
// restyle them and build a table of contents), paragraphs with their line
// breaks and bold words, tables as tables, the charts as pictures with their
// description as alt text (SVG, with a PNG for programs that draw no SVG),
// A4 pages with 2 cm margins and the footer
// with the case and "Seite 1 von 3". Each is a zip of a few XML parts,
// written here, deflated by zlib.
namespace OfficeWriter {

// The file's bytes, or empty when the zip could not be packed. `document`
// is the source's document with its charts as pictures; a picture's <img>
// name finds its chart in `source.pictures`.
QByteArray docx(const QTextDocument &document, const ReportFile::Source &source);
QByteArray odt(const QTextDocument &document, const ReportFile::Source &source);

} // namespace OfficeWriter
