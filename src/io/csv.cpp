#include "csv.h"

#include <QIODevice>

namespace Csv {

bool isBlankRecord(const QStringList &cells)
{
    for (const QString &cell : cells) {
        if (!cell.trimmed().isEmpty())
            return false;
    }
    return true;
}

namespace {

constexpr qint64 ChunkSize = 64 * 1024;

} // namespace

Reader::Reader(QIODevice *device) : m_device(device) {}

bool Reader::fill()
{
    if (m_eof || !m_device)
        return false;
    if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    const qsizetype had = m_buffer.size();
    m_buffer.resize(had + ChunkSize);
    const qint64 got = m_device->read(m_buffer.data() + had, ChunkSize);
    if (got < 0)
        m_readError = true;
    m_buffer.resize(had + std::max<qint64>(got, 0));
    if (got <= 0)
        m_eof = true;
    return got > 0;
}

char Reader::detectDelimiter()
{
    // The whole header must be in the buffer: read on until a line end
    // outside quotes.
    qsizetype i = m_pos;
    bool quoted = false;
    int semicolons = 0, commas = 0, tabs = 0;
    for (;;) {
        if (i >= m_buffer.size()) {
            const qsizetype offset = i - m_pos;
            if (!fill())
                break;
            i = m_pos + offset;
        }
        const char c = m_buffer.at(i++);
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '\n')
            break;
        else if (c == ';')
            ++semicolons;
        else if (c == ',')
            ++commas;
        else if (c == '\t')
            ++tabs;
    }
    if (commas > semicolons && commas >= tabs)
        return ',';
    if (tabs > semicolons && tabs > commas)
        return '\t';
    return ';';
}

bool Reader::readHeader(QStringList *cells)
{
    if (!more())
        return false;
    while (m_buffer.size() - m_pos < 3 && fill()) {
    }
    if (m_buffer.mid(m_pos, 3) == QByteArray("\xEF\xBB\xBF")) {
        m_bom = true;
        m_pos += 3;
    }
    m_delimiter = detectDelimiter();
    return readRecord(cells);
}

bool Reader::readRecord(QStringList *cells)
{
    cells->clear();
    m_unterminated = false;
    if (!more())
        return false;
    m_recordLine = m_line;

    QByteArray cell;
    bool inQuotes = false;
    for (;;) {
        if (!more()) {
            m_unterminated = inQuotes;
            cells->append(QString::fromUtf8(cell));
            return true;
        }
        // Runs of plain bytes in one go.
        const char *data = m_buffer.constData();
        const qsizetype size = m_buffer.size();
        qsizetype start = m_pos;
        if (inQuotes) {
            while (m_pos < size && data[m_pos] != '"') {
                if (data[m_pos] == '\n')
                    ++m_line;
                ++m_pos;
            }
            cell.append(data + start, m_pos - start);
            if (m_pos == size)
                continue;
            ++m_pos; // the quote: doubled, or the end of the quoted part
            if (more() && m_buffer.at(m_pos) == '"') {
                cell.append('"');
                ++m_pos;
            } else {
                inQuotes = false;
            }
            continue;
        }
        while (m_pos < size) {
            const char c = data[m_pos];
            if (c == m_delimiter || c == '\n' || c == '\r' || c == '"')
                break;
            ++m_pos;
        }
        cell.append(data + start, m_pos - start);
        if (m_pos == size)
            continue;
        const char c = data[m_pos++];
        if (c == m_delimiter) {
            cells->append(QString::fromUtf8(cell));
            cell.clear();
        } else if (c == '\n') {
            ++m_line;
            cells->append(QString::fromUtf8(cell));
            return true;
        } else if (c == '\r') {
            // CR LF ends the record; a CR alone is part of the field.
            if (!more() || m_buffer.at(m_pos) != '\n')
                cell.append('\r');
        } else if (cell.isEmpty()) {
            inQuotes = true; // a quote opens a field only at its start
        } else {
            cell.append('"');
        }
    }
}

Writer::Writer(QIODevice *device, char delimiter, bool byteOrderMark) : m_device(device), m_delimiter(delimiter)
{
    if (byteOrderMark)
        m_buffer.append("\xEF\xBB\xBF");
}

Writer::~Writer()
{
    flush();
}

void Writer::append(const QString &cell)
{
    // Most cells are short ASCII needing no quotes: copied as they are,
    // without a UTF-8 conversion of their own.
    const qsizetype start = m_buffer.size();
    m_buffer.resize(start + cell.size());
    char *out = m_buffer.data() + start;
    bool plain = true;
    for (const QChar c : cell) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || u == char16_t(m_delimiter) || u == u'"' || u == u'\n' || u == u'\r') {
            plain = false;
            break;
        }
        *out++ = char(u);
    }
    if (plain)
        return;
    m_buffer.truncate(start);
    const QByteArray bytes = cell.toUtf8();
    bool quote = false;
    for (char c : bytes) {
        if (c == m_delimiter || c == '"' || c == '\n' || c == '\r') {
            quote = true;
            break;
        }
    }
    if (!quote) {
        m_buffer.append(bytes);
        return;
    }
    m_buffer.append('"');
    for (char c : bytes) {
        if (c == '"')
            m_buffer.append('"');
        m_buffer.append(c);
    }
    m_buffer.append('"');
}

void Writer::writeRecord(const QStringList &cells)
{
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            m_buffer.append(m_delimiter);
        append(cells.at(i));
    }
    m_buffer.append('\n');
    if (m_buffer.size() >= ChunkSize)
        flush();
}

bool Writer::flush()
{
    if (m_buffer.isEmpty())
        return m_ok;
    if (!m_device || m_device->write(m_buffer) != m_buffer.size())
        m_ok = false;
    m_buffer.clear();
    return m_ok;
}

} // namespace Csv
