#include "officewriter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>

#include <zlib.h>

#include <algorithm>
#include <cmath>

namespace OfficeWriter {

namespace {

using ReportFile::Picture;
using ReportFile::Source;

// The document as the office formats see it: paragraphs (headings among
// them) and tables, in order.
struct Span {
    QString text;
    bool bold = false;
    bool italic = false;
    bool lineBreak = false;
    int picture = -1; // index into the source's pictures
};

struct Paragraph {
    int heading = 0;          // 1 to 6, or 0 for body text
    bool pageBreak = false;   // on a new page
    bool afterTable = false;  // room above it
    bool right = false;
    bool centre = false;
    QList<Span> spans;
    bool isEmpty() const { return spans.isEmpty(); }
};

struct Table {
    QList<QList<QList<Paragraph>>> rows; // row, cell, the cell's paragraphs
    int columns = 0;
    bool headerRow = false;   // the first row is bold throughout
};

struct Item {
    bool isTable = false;
    Paragraph paragraph;
    Table table;
};

int pictureIndex(const QList<Picture> &pictures, const QString &name)
{
    for (int i = 0; i < pictures.size(); ++i) {
        if (pictures.at(i).name == name)
            return i;
    }
    return -1;
}

Paragraph paragraphOf(const QTextBlock &block, const QList<Picture> &pictures)
{
    Paragraph p;
    const QTextBlockFormat format = block.blockFormat();
    p.heading = std::clamp(format.headingLevel(), 0, 6);
    p.pageBreak = format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore;
    const Qt::Alignment align = format.alignment() & Qt::AlignHorizontal_Mask;
    p.right = align & (Qt::AlignRight | Qt::AlignTrailing);
    p.centre = align & Qt::AlignHCenter;
    // A list item keeps its mark as text: the reports' lists are short, and
    // the text reads the same in every word processor.
    if (QTextList *list = block.textList()) {
        const QTextListFormat::Style style = list->format().style();
        const bool numbered = style == QTextListFormat::ListDecimal || style == QTextListFormat::ListLowerAlpha
            || style == QTextListFormat::ListUpperAlpha || style == QTextListFormat::ListLowerRoman
            || style == QTextListFormat::ListUpperRoman;
        p.spans << Span{numbered ? list->itemText(block) + QLatin1Char(' ') : QStringLiteral("• "), false, false, false, -1};
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        const QTextCharFormat chars = fragment.charFormat();
        if (chars.isImageFormat()) {
            const int index = pictureIndex(pictures, chars.toImageFormat().name());
            if (index >= 0) {
                Span span;
                span.picture = index;
                p.spans << span;
            }
            continue;
        }
        const bool bold = chars.fontWeight() >= QFont::DemiBold;
        const bool italic = chars.fontItalic();
        QString text = fragment.text();
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
        const QStringList lines = text.split(QChar::LineSeparator);
        for (int i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                Span br;
                br.lineBreak = true;
                p.spans << br;
            }
            if (!lines.at(i).isEmpty())
                p.spans << Span{lines.at(i), bold, italic, false, -1};
        }
    }
    return p;
}

void collect(QTextFrame *frame, const QList<Picture> &pictures, QList<Item> *items, bool *pendingBreak)
{
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame *child = it.currentFrame()) {
            auto *qtable = qobject_cast<QTextTable *>(child);
            if (!qtable) {
                collect(child, pictures, items, pendingBreak);
                continue;
            }
            Item item;
            item.isTable = true;
            item.table.columns = qtable->columns();
            item.table.headerRow = qtable->rows() > 1;
            for (int r = 0; r < qtable->rows(); ++r) {
                QList<QList<Paragraph>> row;
                for (int c = 0; c < qtable->columns(); ++c) {
                    const QTextTableCell cell = qtable->cellAt(r, c);
                    QList<Paragraph> paragraphs;
                    for (auto ci = cell.begin(); !ci.atEnd(); ++ci) {
                        if (ci.currentBlock().isValid())
                            paragraphs << paragraphOf(ci.currentBlock(), pictures);
                    }
                    if (r == 0) {
                        for (const Paragraph &p : paragraphs) {
                            for (const Span &s : p.spans)
                                item.table.headerRow = item.table.headerRow && (s.bold || s.lineBreak);
                        }
                    }
                    row << paragraphs;
                }
                item.table.rows << row;
            }
            items->append(item);
            *pendingBreak = false;
            continue;
        }
        const QTextBlock block = it.currentBlock();
        if (!block.isValid())
            continue;
        Paragraph p = paragraphOf(block, pictures);
        // Qt keeps empty blocks around tables; a page break on one moves on.
        if (p.isEmpty()) {
            *pendingBreak = *pendingBreak || p.pageBreak;
            continue;
        }
        p.pageBreak = p.pageBreak || *pendingBreak;
        *pendingBreak = false;
        p.afterTable = !items->isEmpty() && items->last().isTable;
        Item item;
        item.paragraph = p;
        items->append(item);
    }
}

QList<Item> itemsOf(const QTextDocument &document, const QList<Picture> &pictures)
{
    QList<Item> items;
    bool pendingBreak = false;
    collect(document.rootFrame(), pictures, &items, &pendingBreak);
    return items;
}

// Text as XML character data: escaped, without control characters.
QString xml(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 || c == QLatin1Char('\n'))
            clean += c;
    }
    return clean.toHtmlEscaped();
}

// The widths of a table's columns as shares of the whole, by the longest
// text in each column: a title by its longest word (titles may wrap), a cell
// by its whole text up to a length where wrapping is better; each with room
// for the cell's padding.
QList<double> columnShares(const Table &table)
{
    QList<double> lengths(table.columns, 3);
    for (int r = 0; r < table.rows.size(); ++r) {
        const auto &row = table.rows.at(r);
        for (int c = 0; c < row.size() && c < table.columns; ++c) {
            QString text;
            for (const Paragraph &p : row.at(c)) {
                for (const Span &s : p.spans)
                    text += s.lineBreak ? QStringLiteral(" ") : s.text;
            }
            double length = text.size();
            if (r == 0 && table.headerRow) {
                length = 0;
                for (const QString &word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                    length = std::max(length, double(word.size()));
            }
            lengths[c] = std::max(lengths[c], std::min(length, 40.0));
        }
    }
    double sum = 0;
    for (double &l : lengths) {
        l += 2; // the padding, about two letters
        sum += l;
    }
    for (double &l : lengths)
        l /= sum;
    return lengths;
}

struct Part {
    QString name;
    QByteArray data;
    bool stored = false;
};

void putLe16(QByteArray *out, quint32 value)
{
    out->append(char(value & 0xFF));
    out->append(char((value >> 8) & 0xFF));
}

void putLe32(QByteArray *out, quint32 value)
{
    putLe16(out, value & 0xFFFF);
    putLe16(out, value >> 16);
}

// Raw deflate (no zlib header), as a zip entry holds it; empty when zlib
// fails.
QByteArray deflated(const QByteArray &data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    QByteArray out(qsizetype(deflateBound(&stream, uLong(data.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = uInt(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    const int result = deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return result == Z_STREAM_END ? out : QByteArray();
}

// The parts as a zip, in the order given: each stored or deflated, with
// its CRC-32, names in UTF-8 (flagged where not ASCII), the time stamp
// 1 January 1980 (so that the same report packs to the same bytes). Empty
// when a part could not be packed or the zip would need the 64-bit
// extensions.
QByteArray zipped(const QList<Part> &parts)
{
    constexpr quint32 DosDate = (0 << 9) | (1 << 5) | 1; // 1980-01-01, 00:00
    constexpr quint32 Utf8Names = 1 << 11;
    QByteArray out, directory;
    for (const Part &part : parts) {
        if (part.data.size() > 0x7FFFFFFF || out.size() > 0x7FFFFFFF)
            return {};
        const QByteArray name = part.name.toUtf8();
        const QByteArray data = part.stored ? part.data : deflated(part.data);
        if (!part.stored && data.isEmpty())
            return {};
        const quint32 crc = quint32(crc32(crc32(0, nullptr, 0), reinterpret_cast<const Bytef *>(part.data.constData()),
                                          uInt(part.data.size())));
        const quint32 method = part.stored ? 0 : 8;
        const quint32 offset = quint32(out.size());
        // What the local header and the central directory's entry share.
        QByteArray common;
        putLe16(&common, 20); // version needed: 2.0
        const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return uchar(c) < 0x80; });
        putLe16(&common, ascii ? 0 : Utf8Names);
        putLe16(&common, method);
        putLe16(&common, 0); // time
        putLe16(&common, DosDate);
        putLe32(&common, crc);
        putLe32(&common, quint32(data.size()));
        putLe32(&common, quint32(part.data.size()));
        putLe16(&common, quint32(name.size()));
        putLe16(&common, 0); // extra field

        putLe32(&out, 0x04034B50);
        out += common;
        out += name;
        out += data;

        putLe32(&directory, 0x02014B50);
        putLe16(&directory, 20); // made by: MS-DOS attributes, version 2.0
        directory += common;
        putLe16(&directory, 0); // comment
        putLe16(&directory, 0); // disk
        putLe16(&directory, 0); // internal attributes
        putLe32(&directory, 0); // external attributes
        putLe32(&directory, offset);
        directory += name;
    }
    if (parts.size() > 0xFFFF || out.size() + directory.size() > 0x7FFFFFFF)
        return {};
    const quint32 directoryAt = quint32(out.size());
    out += directory;
    putLe32(&out, 0x06054B50);
    putLe16(&out, 0); // this disk
    putLe16(&out, 0); // the directory's disk
    putLe16(&out, quint32(parts.size()));
    putLe16(&out, quint32(parts.size()));
    putLe32(&out, quint32(directory.size()));
    putLe32(&out, directoryAt);
    putLe16(&out, 0); // comment
    return out;
}

// ---------------------------------------------------------------- DOCX

const char *const WordNamespaces =
    " xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""
    " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\""
    " xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\""
    " xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\""
    " xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"";

constexpr int TwipsPerCm = 567;
constexpr long EmuPerPixel = 9525; // at 96 dpi

QString wordText(const QString &text)
{
    return QStringLiteral("<w:t xml:space=\"preserve\">") + xml(text) + QStringLiteral("</w:t>");
}

QString wordSpans(const QList<Span> &spans, const QList<Picture> &pictures, bool inHeading)
{
    QString out;
    for (const Span &s : spans) {
        if (s.lineBreak) {
            out += QStringLiteral("<w:r><w:br/></w:r>");
        } else if (s.picture >= 0) {
            const Picture &pic = pictures.at(s.picture);
            const long cx = std::lround(pic.size.width() * EmuPerPixel);
            const long cy = std::lround(pic.size.height() * EmuPerPixel);
            const QString id = QString::number(s.picture + 1);
            const QString descr = xml(pic.description);
            out += QStringLiteral(
                       "<w:r><w:drawing><wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
                       "<wp:extent cx=\"%1\" cy=\"%2\"/><wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/>"
                       "<wp:docPr id=\"%3\" name=\"Grafik %3\" descr=\"%4\"/>"
                       "<wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/></wp:cNvGraphicFramePr>"
                       "<a:graphic><a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
                       "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"%3\" name=\"%5\" descr=\"%4\"/><pic:cNvPicPr/></pic:nvPicPr>"
                       "<pic:blipFill><a:blip r:embed=\"rIdBild%3\"><a:extLst><a:ext uri=\"{96DAC541-7B7A-43D3-8B79-37D633B846F1}\">"
                       "<asvg:svgBlip xmlns:asvg=\"http://schemas.microsoft.com/office/drawing/2016/SVG/main\" "
                       "r:embed=\"rIdVektor%3\"/></a:ext></a:extLst></a:blip><a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
                       "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"%1\" cy=\"%2\"/></a:xfrm>"
                       "<a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr></pic:pic>"
                       "</a:graphicData></a:graphic></wp:inline></w:drawing></w:r>")
                       .arg(cx)
                       .arg(cy)
                       .arg(id, descr, xml(pic.name));
        } else {
            QString props;
            if (s.bold && !inHeading)
                props += QStringLiteral("<w:b/>");
            if (s.italic)
                props += QStringLiteral("<w:i/>");
            out += QStringLiteral("<w:r>") + (props.isEmpty() ? QString() : QStringLiteral("<w:rPr>") + props + QStringLiteral("</w:rPr>"))
                + wordText(s.text) + QStringLiteral("</w:r>");
        }
    }
    return out;
}

QString wordParagraph(const Paragraph &p, const QList<Picture> &pictures, const QString &style = {})
{
    QString props;
    if (p.heading > 0)
        props += QStringLiteral("<w:pStyle w:val=\"Heading%1\"/>").arg(p.heading);
    else if (!style.isEmpty())
        props += QStringLiteral("<w:pStyle w:val=\"%1\"/>").arg(style);
    if (p.pageBreak)
        props += QStringLiteral("<w:pageBreakBefore/>");
    if (p.afterTable)
        props += QStringLiteral("<w:spacing w:before=\"160\"/>");
    if (p.right)
        props += QStringLiteral("<w:jc w:val=\"right\"/>");
    else if (p.centre)
        props += QStringLiteral("<w:jc w:val=\"center\"/>");
    return QStringLiteral("<w:p>") + (props.isEmpty() ? QString() : QStringLiteral("<w:pPr>") + props + QStringLiteral("</w:pPr>"))
        + wordSpans(p.spans, pictures, p.heading > 0) + QStringLiteral("</w:p>");
}

QString wordTable(const Table &table, const QList<Picture> &pictures, int textWidth)
{
    const QList<double> shares = columnShares(table);
    QString out = QStringLiteral(
        "<w:tbl><w:tblPr><w:tblW w:w=\"0\" w:type=\"auto\"/><w:tblBorders>"
        "<w:top w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"808080\"/>"
        "<w:left w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"808080\"/>"
        "<w:bottom w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"808080\"/>"
        "<w:right w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"808080\"/>"
        "<w:insideH w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"808080\"/>"
        "<w:insideV w:val=\"single\" w:sz=\"4\" w:space=\"0\" w:color=\"808080\"/></w:tblBorders>"
        "<w:tblCellMar><w:left w:w=\"57\" w:type=\"dxa\"/><w:right w:w=\"57\" w:type=\"dxa\"/></w:tblCellMar>"
        "<w:tblLook w:val=\"0020\" w:firstRow=\"1\" w:lastRow=\"0\" w:firstColumn=\"0\" w:lastColumn=\"0\" "
        "w:noHBand=\"1\" w:noVBand=\"1\"/></w:tblPr><w:tblGrid>");
    QList<int> widths;
    for (double share : shares)
        widths << int(share * textWidth);
    for (int w : widths)
        out += QStringLiteral("<w:gridCol w:w=\"%1\"/>").arg(w);
    out += QStringLiteral("</w:tblGrid>");
    for (int r = 0; r < table.rows.size(); ++r) {
        out += QStringLiteral("<w:tr>");
        if (r == 0 && table.headerRow)
            out += QStringLiteral("<w:trPr><w:tblHeader/></w:trPr>");
        for (int c = 0; c < table.columns; ++c) {
            out += QStringLiteral("<w:tc><w:tcPr><w:tcW w:w=\"%1\" w:type=\"dxa\"/></w:tcPr>").arg(widths.value(c));
            const QList<Paragraph> cell = table.rows.at(r).value(c);
            if (cell.isEmpty())
                out += QStringLiteral("<w:p><w:pPr><w:pStyle w:val=\"TableContents\"/></w:pPr></w:p>");
            for (const Paragraph &p : cell)
                out += wordParagraph(p, pictures, QStringLiteral("TableContents"));
            out += QStringLiteral("</w:tc>");
        }
        out += QStringLiteral("</w:tr>");
    }
    return out + QStringLiteral("</w:tbl>");
}

QByteArray wordStyles()
{
    QString headings;
    const int sizes[] = {32, 26, 22, 20, 20, 20}; // half points
    for (int level = 1; level <= 6; ++level) {
        headings += QStringLiteral(
                        "<w:style w:type=\"paragraph\" w:styleId=\"Heading%1\"><w:name w:val=\"heading %1\"/>"
                        "<w:basedOn w:val=\"Normal\"/><w:next w:val=\"Normal\"/><w:uiPriority w:val=\"9\"/><w:qFormat/>"
                        "<w:pPr><w:keepNext/><w:keepLines/><w:spacing w:before=\"240\" w:after=\"120\"/>"
                        "<w:outlineLvl w:val=\"%2\"/></w:pPr><w:rPr><w:b/><w:bCs/><w:sz w:val=\"%3\"/>"
                        "<w:szCs w:val=\"%3\"/></w:rPr></w:style>")
                        .arg(level)
                        .arg(level - 1)
                        .arg(sizes[level - 1]);
    }
    const QString styles = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<w:styles xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
        "<w:docDefaults><w:rPrDefault><w:rPr><w:rFonts w:ascii=\"Arial\" w:hAnsi=\"Arial\" w:eastAsia=\"Arial\" "
        "w:cs=\"Arial\"/><w:sz w:val=\"20\"/><w:szCs w:val=\"20\"/><w:lang w:val=\"de-DE\" w:eastAsia=\"de-DE\" "
        "w:bidi=\"ar-SA\"/></w:rPr></w:rPrDefault><w:pPrDefault><w:pPr><w:spacing w:after=\"120\" w:line=\"264\" "
        "w:lineRule=\"auto\"/></w:pPr></w:pPrDefault></w:docDefaults>"
        "<w:style w:type=\"paragraph\" w:default=\"1\" w:styleId=\"Normal\"><w:name w:val=\"Normal\"/><w:qFormat/></w:style>"
        "%1"
        "<w:style w:type=\"paragraph\" w:customStyle=\"1\" w:styleId=\"TableContents\"><w:name w:val=\"Table Contents\"/>"
        "<w:basedOn w:val=\"Normal\"/><w:pPr><w:spacing w:before=\"20\" w:after=\"20\"/></w:pPr>"
        "<w:rPr><w:sz w:val=\"18\"/><w:szCs w:val=\"18\"/></w:rPr></w:style>"
        "<w:style w:type=\"paragraph\" w:styleId=\"Footer\"><w:name w:val=\"footer\"/><w:basedOn w:val=\"Normal\"/>"
        "<w:pPr><w:spacing w:after=\"0\"/></w:pPr><w:rPr><w:sz w:val=\"16\"/><w:szCs w:val=\"16\"/></w:rPr></w:style>"
        "<w:style w:type=\"character\" w:default=\"1\" w:styleId=\"DefaultParagraphFont\"><w:name w:val=\"Default "
        "Paragraph Font\"/><w:uiPriority w:val=\"1\"/><w:semiHidden/></w:style>"
        "<w:style w:type=\"table\" w:default=\"1\" w:styleId=\"TableNormal\"><w:name w:val=\"Normal Table\"/>"
        "<w:semiHidden/><w:tblPr><w:tblInd w:w=\"0\" w:type=\"dxa\"/><w:tblCellMar><w:top w:w=\"0\" w:type=\"dxa\"/>"
        "<w:left w:w=\"108\" w:type=\"dxa\"/><w:bottom w:w=\"0\" w:type=\"dxa\"/><w:right w:w=\"108\" w:type=\"dxa\"/>"
        "</w:tblCellMar></w:tblPr></w:style>"
        "</w:styles>")
                               .arg(headings);
    return styles.toUtf8();
}

QByteArray wordFooter(const QString &footer, int textWidth)
{
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
               "<w:ftr xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\">"
               "<w:p><w:pPr><w:pStyle w:val=\"Footer\"/><w:tabs><w:tab w:val=\"right\" w:pos=\"%1\"/></w:tabs></w:pPr>"
               "%2<w:r><w:tab/></w:r><w:r><w:t xml:space=\"preserve\">Seite </w:t></w:r>"
               "<w:fldSimple w:instr=\" PAGE \"><w:r><w:t>1</w:t></w:r></w:fldSimple>"
               "<w:r><w:t xml:space=\"preserve\"> von </w:t></w:r>"
               "<w:fldSimple w:instr=\" NUMPAGES \"><w:r><w:t>1</w:t></w:r></w:fldSimple></w:p></w:ftr>")
        .arg(textWidth)
        .arg(footer.isEmpty() ? QString() : QStringLiteral("<w:r>") + wordText(footer) + QStringLiteral("</w:r>"))
        .toUtf8();
}

// ---------------------------------------------------------------- ODT

const char *const OdfNamespaces =
    " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
    " xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\""
    " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
    " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
    " xmlns:draw=\"urn:oasis:names:tc:opendocument:xmlns:drawing:1.0\""
    " xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\""
    " xmlns:xlink=\"http://www.w3.org/1999/xlink\""
    " xmlns:dc=\"http://purl.org/dc/elements/1.1/\""
    " xmlns:meta=\"urn:oasis:names:tc:opendocument:xmlns:meta:1.0\""
    " xmlns:svg=\"urn:oasis:names:tc:opendocument:xmlns:svg-compatible:1.0\""
    " office:version=\"1.2\"";

// Runs of blanks as ODF keeps them: the first as it is, the rest counted.
QString odfText(const QString &text)
{
    QString out;
    int blanks = 0;
    auto flush = [&] {
        if (blanks > 0)
            out += blanks == 1 ? QStringLiteral("<text:s/>") : QStringLiteral("<text:s text:c=\"%1\"/>").arg(blanks);
        blanks = 0;
    };
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char(' ') && i > 0 && text.at(i - 1) == QLatin1Char(' ')) {
            ++blanks;
            continue;
        }
        flush();
        out += xml(QString(c));
    }
    flush();
    return out;
}

// A picture's file name without its extension.
QString pictureStem(const Picture &picture)
{
    QString stem = picture.name;
    if (stem.endsWith(QLatin1String(".png"), Qt::CaseInsensitive))
        stem.chop(4);
    return stem;
}

QString cm(double pixels)
{
    return QString::number(pixels / 96 * 2.54, 'f', 3) + QStringLiteral("cm");
}

QString odfSpans(const QList<Span> &spans, const QList<Picture> &pictures, bool inHeading)
{
    QString out;
    for (const Span &s : spans) {
        if (s.lineBreak) {
            out += QStringLiteral("<text:line-break/>");
        } else if (s.picture >= 0) {
            const Picture &pic = pictures.at(s.picture);
            out += QStringLiteral("<draw:frame draw:style-name=\"Bild\" draw:name=\"Grafik %1\" text:anchor-type=\"as-char\" "
                                  "svg:width=\"%2\" svg:height=\"%3\" draw:z-index=\"0\">"
                                  "<draw:image xlink:href=\"Pictures/%4.svg\" xlink:type=\"simple\" xlink:show=\"embed\" "
                                  "xlink:actuate=\"onLoad\" draw:mime-type=\"image/svg+xml\"/>"
                                  "<draw:image xlink:href=\"Pictures/%4.png\" xlink:type=\"simple\" xlink:show=\"embed\" "
                                  "xlink:actuate=\"onLoad\" draw:mime-type=\"image/png\"/>"
                                  "<svg:desc>%5</svg:desc></draw:frame>")
                       .arg(s.picture + 1)
                       .arg(cm(pic.size.width()), cm(pic.size.height()), xml(pictureStem(pic)), xml(pic.description));
        } else {
            const bool bold = s.bold && !inHeading;
            const QString style = bold && s.italic ? QStringLiteral("Fettkursiv")
                : bold                            ? QStringLiteral("Fett")
                : s.italic                        ? QStringLiteral("Kursiv")
                                                  : QString();
            out += style.isEmpty() ? odfText(s.text)
                                   : QStringLiteral("<text:span text:style-name=\"%1\">%2</text:span>").arg(style, odfText(s.text));
        }
    }
    return out;
}

QString odfParagraph(const Paragraph &p, const QList<Picture> &pictures, bool inTable)
{
    if (p.heading > 0) {
        const QString style = p.pageBreak ? QStringLiteral("Ueberschrift%1Seite").arg(p.heading)
                                          : QStringLiteral("Heading_20_%1").arg(p.heading);
        return QStringLiteral("<text:h text:style-name=\"%1\" text:outline-level=\"%2\">%3</text:h>")
            .arg(style)
            .arg(p.heading)
            .arg(odfSpans(p.spans, pictures, true));
    }
    QString style = inTable ? QStringLiteral("Table_20_Contents") : QStringLiteral("Text_20_body");
    if (p.right)
        style = inTable ? QStringLiteral("ZelleRechts") : QStringLiteral("TextRechts");
    else if (p.centre)
        style = QStringLiteral("Mitte");
    if (p.pageBreak)
        style = QStringLiteral("TextSeite");
    else if (p.afterTable && style == QLatin1String("Text_20_body"))
        style = QStringLiteral("NachTabelle");
    return QStringLiteral("<text:p text:style-name=\"%1\">%2</text:p>").arg(style, odfSpans(p.spans, pictures, false));
}

QString odfAutomaticStyles()
{
    QString out = QStringLiteral(
        "<style:style style:name=\"Fett\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\"/></style:style>"
        "<style:style style:name=\"Kursiv\" style:family=\"text\"><style:text-properties fo:font-style=\"italic\"/></style:style>"
        "<style:style style:name=\"Fettkursiv\" style:family=\"text\"><style:text-properties fo:font-weight=\"bold\" "
        "fo:font-style=\"italic\"/></style:style>"
        "<style:style style:name=\"TextRechts\" style:family=\"paragraph\" style:parent-style-name=\"Text_20_body\">"
        "<style:paragraph-properties fo:text-align=\"end\"/></style:style>"
        "<style:style style:name=\"ZelleRechts\" style:family=\"paragraph\" style:parent-style-name=\"Table_20_Contents\">"
        "<style:paragraph-properties fo:text-align=\"end\"/></style:style>"
        "<style:style style:name=\"Mitte\" style:family=\"paragraph\" style:parent-style-name=\"Text_20_body\">"
        "<style:paragraph-properties fo:text-align=\"center\"/></style:style>"
        "<style:style style:name=\"TextSeite\" style:family=\"paragraph\" style:parent-style-name=\"Text_20_body\">"
        "<style:paragraph-properties fo:break-before=\"page\"/></style:style>"
        "<style:style style:name=\"NachTabelle\" style:family=\"paragraph\" style:parent-style-name=\"Text_20_body\">"
        "<style:paragraph-properties fo:margin-top=\"0.28cm\"/></style:style>"
        "<style:style style:name=\"Zelle\" style:family=\"table-cell\"><style:table-cell-properties "
        "fo:padding=\"0.08cm\" fo:border=\"0.5pt solid #808080\"/></style:style>"
        "<style:style style:name=\"Bild\" style:family=\"graphic\"><style:graphic-properties "
        "style:vertical-pos=\"top\" style:vertical-rel=\"baseline\" fo:border=\"none\"/></style:style>");
    for (int level = 1; level <= 6; ++level) {
        out += QStringLiteral("<style:style style:name=\"Ueberschrift%1Seite\" style:family=\"paragraph\" "
                              "style:parent-style-name=\"Heading_20_%1\"><style:paragraph-properties "
                              "fo:break-before=\"page\"/></style:style>")
                   .arg(level);
    }
    return out;
}

QString odfTable(const Table &table, const QList<Picture> &pictures, int number)
{
    const QString name = QStringLiteral("Tabelle%1").arg(number);
    QString styles = QStringLiteral("<style:style style:name=\"%1\" style:family=\"table\"><style:table-properties "
                                    "table:align=\"margins\"/></style:style>")
                         .arg(name);
    QString body = QStringLiteral("<table:table table:name=\"%1\" table:style-name=\"%1\">").arg(name);
    const QList<double> shares = columnShares(table);
    for (int c = 0; c < table.columns; ++c) {
        styles += QStringLiteral("<style:style style:name=\"%1.%2\" style:family=\"table-column\">"
                                 "<style:table-column-properties style:rel-column-width=\"%3*\"/></style:style>")
                      .arg(name)
                      .arg(c)
                      .arg(std::max(1, int(std::lround(shares.at(c) * 10000))));
        body += QStringLiteral("<table:table-column table:style-name=\"%1.%2\"/>").arg(name).arg(c);
    }
    for (int r = 0; r < table.rows.size(); ++r) {
        if (r == 0 && table.headerRow)
            body += QStringLiteral("<table:table-header-rows>");
        body += QStringLiteral("<table:table-row>");
        for (int c = 0; c < table.columns; ++c) {
            body += QStringLiteral("<table:table-cell table:style-name=\"Zelle\" office:value-type=\"string\">");
            const QList<Paragraph> cell = table.rows.at(r).value(c);
            if (cell.isEmpty())
                body += QStringLiteral("<text:p text:style-name=\"Table_20_Contents\"/>");
            for (const Paragraph &p : cell)
                body += odfParagraph(p, pictures, true);
            body += QStringLiteral("</table:table-cell>");
        }
        body += QStringLiteral("</table:table-row>");
        if (r == 0 && table.headerRow)
            body += QStringLiteral("</table:table-header-rows>");
    }
    return styles + QLatin1Char('\x1f') + body + QStringLiteral("</table:table>");
}

QByteArray odfStyles(const QString &footer, bool landscape)
{
    QString headings;
    const char *sizes[] = {"16pt", "13pt", "11pt", "10pt", "10pt", "10pt"};
    for (int level = 1; level <= 6; ++level) {
        headings += QStringLiteral("<style:style style:name=\"Heading_20_%1\" style:display-name=\"Heading %1\" "
                                   "style:family=\"paragraph\" style:parent-style-name=\"Heading\" "
                                   "style:next-style-name=\"Text_20_body\" style:default-outline-level=\"%1\" "
                                   "style:class=\"text\"><style:text-properties fo:font-size=\"%2\" "
                                   "fo:font-weight=\"bold\"/></style:style>")
                        .arg(level)
                        .arg(QLatin1String(sizes[level - 1]));
    }
    const QString width = landscape ? QStringLiteral("29.7cm") : QStringLiteral("21cm");
    const QString height = landscape ? QStringLiteral("21cm") : QStringLiteral("29.7cm");
    const QString tab = landscape ? QStringLiteral("25.7cm") : QStringLiteral("17cm");
    return (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-styles") + QLatin1String(OdfNamespaces)
            + QStringLiteral(
                "><office:font-face-decls><style:font-face style:name=\"Liberation Sans\" "
                "svg:font-family=\"&apos;Liberation Sans&apos;\" style:font-family-generic=\"swiss\" "
                "style:font-pitch=\"variable\"/></office:font-face-decls><office:styles>"
                "<style:default-style style:family=\"paragraph\"><style:text-properties style:font-name=\"Liberation Sans\" "
                "fo:font-size=\"10pt\" fo:language=\"de\" fo:country=\"DE\"/></style:default-style>"
                "<style:style style:name=\"Standard\" style:family=\"paragraph\" style:class=\"text\"/>"
                "<style:style style:name=\"Text_20_body\" style:display-name=\"Text body\" style:family=\"paragraph\" "
                "style:parent-style-name=\"Standard\" style:class=\"text\"><style:paragraph-properties "
                "fo:margin-top=\"0cm\" fo:margin-bottom=\"0.21cm\" fo:line-height=\"115%\"/></style:style>"
                "<style:style style:name=\"Heading\" style:family=\"paragraph\" style:parent-style-name=\"Standard\" "
                "style:next-style-name=\"Text_20_body\" style:class=\"text\"><style:paragraph-properties "
                "fo:margin-top=\"0.42cm\" fo:margin-bottom=\"0.21cm\" fo:keep-with-next=\"always\"/></style:style>")
            + headings
            + QStringLiteral(
                "<style:style style:name=\"Table_20_Contents\" style:display-name=\"Table Contents\" "
                "style:family=\"paragraph\" style:parent-style-name=\"Standard\" style:class=\"extra\">"
                "<style:text-properties fo:font-size=\"9pt\"/></style:style>"
                "<style:style style:name=\"Footer\" style:family=\"paragraph\" style:parent-style-name=\"Standard\" "
                "style:class=\"extra\"><style:paragraph-properties><style:tab-stops><style:tab-stop "
                "style:position=\"%1\" style:type=\"right\"/></style:tab-stops></style:paragraph-properties>"
                "<style:text-properties fo:font-size=\"8pt\"/></style:style>"
                "</office:styles><office:automatic-styles><style:page-layout style:name=\"Seite\">"
                "<style:page-layout-properties fo:page-width=\"%2\" fo:page-height=\"%3\" "
                "style:print-orientation=\"%4\" fo:margin-top=\"2cm\" fo:margin-bottom=\"1.2cm\" "
                "fo:margin-left=\"2cm\" fo:margin-right=\"2cm\"/><style:footer-style><style:header-footer-properties "
                "fo:min-height=\"0cm\" fo:margin-top=\"0.4cm\"/></style:footer-style></style:page-layout>"
                "</office:automatic-styles><office:master-styles><style:master-page style:name=\"Standard\" "
                "style:page-layout-name=\"Seite\"><style:footer><text:p text:style-name=\"Footer\">%5<text:tab/>"
                "Seite <text:page-number text:select-page=\"current\">1</text:page-number> von "
                "<text:page-count>1</text:page-count></text:p></style:footer></style:master-page>"
                "</office:master-styles></office:document-styles>")
                  .arg(tab, width, height, landscape ? QStringLiteral("landscape") : QStringLiteral("portrait"),
                       odfText(footer)))
        .toUtf8();
}

} // namespace

QByteArray docx(const QTextDocument &document, const Source &source)
{
    const QList<Item> items = itemsOf(document, source.pictures);
    const int textWidth = (source.landscape ? 29.7 - 4 : 21 - 4) * TwipsPerCm;
    QString body;
    for (const Item &item : items)
        body += item.isTable ? wordTable(item.table, source.pictures, textWidth) : wordParagraph(item.paragraph, source.pictures);
    // Word wants a paragraph after the last table.
    if (!items.isEmpty() && items.last().isTable)
        body += QStringLiteral("<w:p/>");
    // A4 with 2 cm margins; the footer 1 cm above the paper's edge.
    const QString page = source.landscape
        ? QStringLiteral("<w:pgSz w:w=\"16838\" w:h=\"11906\" w:orient=\"landscape\"/>")
        : QStringLiteral("<w:pgSz w:w=\"11906\" w:h=\"16838\"/>");
    const QString documentXml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document")
        + QLatin1String(WordNamespaces) + QStringLiteral("><w:body>") + body
        + QStringLiteral("<w:sectPr><w:footerReference w:type=\"default\" r:id=\"rIdFuss\"/>") + page
        + QStringLiteral("<w:pgMar w:top=\"1134\" w:right=\"1134\" w:bottom=\"1134\" w:left=\"1134\" w:header=\"567\" "
                         "w:footer=\"567\" w:gutter=\"0\"/></w:sectPr></w:body></w:document>");

    QString relations = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rIdStile\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" "
        "Target=\"styles.xml\"/>"
        "<Relationship Id=\"rIdFuss\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/footer\" "
        "Target=\"footer1.xml\"/>");
    QList<Part> parts;
    for (int i = 0; i < source.pictures.size(); ++i) {
        relations += QStringLiteral("<Relationship Id=\"rIdBild%1\" "
                                    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                                    "Target=\"media/bild%1.png\"/>")
                         .arg(i + 1);
        relations += QStringLiteral("<Relationship Id=\"rIdVektor%1\" "
                                    "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/image\" "
                                    "Target=\"media/bild%1.svg\"/>")
                         .arg(i + 1);
        // The chart as vectors for the programs that read SVG, the PNG for the others.
        parts << Part{QStringLiteral("word/media/bild%1.png").arg(i + 1), source.pictures.at(i).png(), true};
        parts << Part{QStringLiteral("word/media/bild%1.svg").arg(i + 1), source.pictures.at(i).svg()};
    }
    relations += QStringLiteral("</Relationships>");

    const QByteArray contentTypes =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
        "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
        "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
        "<Default Extension=\"png\" ContentType=\"image/png\"/>"
        "<Default Extension=\"svg\" ContentType=\"image/svg+xml\"/>"
        "<Override PartName=\"/word/document.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>"
        "<Override PartName=\"/word/styles.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.styles+xml\"/>"
        "<Override PartName=\"/word/footer1.xml\" "
        "ContentType=\"application/vnd.openxmlformats-officedocument.wordprocessingml.footer+xml\"/>"
        "<Override PartName=\"/docProps/core.xml\" "
        "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/></Types>";
    const QByteArray packageRelations =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
        "<Relationship Id=\"rId1\" "
        "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
        "Target=\"word/document.xml\"/><Relationship Id=\"rId2\" "
        "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
        "Target=\"docProps/core.xml\"/></Relationships>";
    const QByteArray core =
        (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<cp:coreProperties "
                        "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                        "xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title>")
         + xml(source.title) + QStringLiteral("</dc:title></cp:coreProperties>"))
            .toUtf8();

    parts.prepend(Part{QStringLiteral("word/footer1.xml"), wordFooter(source.caseHeader.footer(), textWidth)});
    parts.prepend(Part{QStringLiteral("word/styles.xml"), wordStyles()});
    parts.prepend(Part{QStringLiteral("word/_rels/document.xml.rels"), relations.toUtf8()});
    parts.prepend(Part{QStringLiteral("word/document.xml"), documentXml.toUtf8()});
    parts.prepend(Part{QStringLiteral("docProps/core.xml"), core});
    parts.prepend(Part{QStringLiteral("_rels/.rels"), packageRelations});
    parts.prepend(Part{QStringLiteral("[Content_Types].xml"), contentTypes});
    return zipped(parts);
}

QByteArray odt(const QTextDocument &document, const Source &source)
{
    const QList<Item> items = itemsOf(document, source.pictures);
    QString tableStyles, body;
    int tables = 0;
    for (const Item &item : items) {
        if (item.isTable) {
            const QString both = odfTable(item.table, source.pictures, ++tables);
            tableStyles += both.section(QLatin1Char('\x1f'), 0, 0);
            body += both.section(QLatin1Char('\x1f'), 1);
        } else {
            body += odfParagraph(item.paragraph, source.pictures, false);
        }
    }
    const QByteArray content = (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-content")
                                + QLatin1String(OdfNamespaces) + QStringLiteral("><office:automatic-styles>")
                                + odfAutomaticStyles() + tableStyles
                                + QStringLiteral("</office:automatic-styles><office:body><office:text>") + body
                                + QStringLiteral("</office:text></office:body></office:document-content>"))
                                   .toUtf8();
    const QByteArray meta = (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<office:document-meta")
                             + QLatin1String(OdfNamespaces) + QStringLiteral("><office:meta><dc:title>") + xml(source.title)
                             + QStringLiteral("</dc:title><meta:generator>Zentu</meta:generator></office:meta>"
                                              "</office:document-meta>"))
                                .toUtf8();
    QString manifest = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<manifest:manifest xmlns:manifest=\"urn:oasis:names:tc:opendocument:xmlns:manifest:1.0\" manifest:version=\"1.2\">"
        "<manifest:file-entry manifest:full-path=\"/\" manifest:version=\"1.2\" "
        "manifest:media-type=\"application/vnd.oasis.opendocument.text\"/>"
        "<manifest:file-entry manifest:full-path=\"content.xml\" manifest:media-type=\"text/xml\"/>"
        "<manifest:file-entry manifest:full-path=\"styles.xml\" manifest:media-type=\"text/xml\"/>"
        "<manifest:file-entry manifest:full-path=\"meta.xml\" manifest:media-type=\"text/xml\"/>");
    QList<Part> parts;
    // The media type first and unpacked, so that it can be read at a fixed place.
    parts << Part{QStringLiteral("mimetype"), QByteArrayLiteral("application/vnd.oasis.opendocument.text"), true};
    parts << Part{QStringLiteral("content.xml"), content};
    parts << Part{QStringLiteral("styles.xml"), odfStyles(source.caseHeader.footer(), source.landscape)};
    parts << Part{QStringLiteral("meta.xml"), meta};
    // Each chart as SVG, and as PNG for readers without SVG.
    for (const Picture &pic : source.pictures) {
        const QString stem = QStringLiteral("Pictures/") + pictureStem(pic);
        manifest += QStringLiteral("<manifest:file-entry manifest:full-path=\"%1.svg\" manifest:media-type=\"image/svg+xml\"/>"
                                   "<manifest:file-entry manifest:full-path=\"%1.png\" manifest:media-type=\"image/png\"/>")
                        .arg(xml(stem));
        parts << Part{stem + QStringLiteral(".svg"), pic.svg()};
        parts << Part{stem + QStringLiteral(".png"), pic.png(), true};
    }
    manifest += QStringLiteral("</manifest:manifest>");
    parts << Part{QStringLiteral("META-INF/manifest.xml"), manifest.toUtf8()};
    return zipped(parts);
}

} // namespace OfficeWriter
