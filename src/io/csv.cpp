#include "csv.h"

#include <QIODevice>

#include <algorithm>
#include <cstring>
#include <iterator>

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

// Windows-1252 from 0x80 to 0x9F. The five bytes it leaves free stand for
// the control characters of the same number, as Windows reads them, so that
// every byte reads back as itself.
constexpr char16_t Cp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// UTF-8 checked piece by piece: a sequence may be cut between two pieces.
class Utf8Check
{
public:
    bool feed(const char *data, qsizetype size)
    {
        const auto *p = reinterpret_cast<const unsigned char *>(data);
        const auto *end = p + size;
        while (p < end) {
            if (m_need == 0) {
                // Plain ASCII eight bytes at a time.
                while (end - p >= 8) {
                    quint64 word;
                    std::memcpy(&word, p, 8);
                    if (word & 0x8080808080808080ULL)
                        break;
                    p += 8;
                }
                if (p == end)
                    break;
            }
            const unsigned char b = *p++;
            if (m_need == 0) {
                if (b < 0x80)
                    continue;
                m_low = 0x80;
                m_high = 0xBF;
                if (b >= 0xC2 && b <= 0xDF) {
                    m_need = 1;
                } else if (b >= 0xE0 && b <= 0xEF) {
                    m_need = 2;
                    if (b == 0xE0)
                        m_low = 0xA0;
                    else if (b == 0xED)
                        m_high = 0x9F; // no surrogates
                } else if (b >= 0xF0 && b <= 0xF4) {
                    m_need = 3;
                    if (b == 0xF0)
                        m_low = 0x90;
                    else if (b == 0xF4)
                        m_high = 0x8F;
                } else {
                    return m_ok = false;
                }
            } else {
                if (b < m_low || b > m_high)
                    return m_ok = false;
                --m_need;
                m_low = 0x80;
                m_high = 0xBF;
            }
        }
        return m_ok;
    }
    bool complete() const { return m_ok && m_need == 0; }

private:
    int m_need = 0;
    unsigned char m_low = 0x80, m_high = 0xBF;
    bool m_ok = true;
};

} // namespace

QString encodingName(Encoding encoding)
{
    return encoding == Encoding::Windows1252 ? QStringLiteral("Windows-1252") : QStringLiteral("UTF-8");
}

bool isValidUtf8(const char *data, qsizetype size)
{
    Utf8Check check;
    return check.feed(data, size) && check.complete();
}

Encoding detectEncoding(QIODevice *device)
{
    if (!device)
        return Encoding::Utf8;
    Utf8Check check;
    if (device->isSequential()) {
        const QByteArray head = device->peek(ChunkSize);
        return check.feed(head.constData(), head.size()) ? Encoding::Utf8 : Encoding::Windows1252;
    }
    const qint64 start = device->pos();
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    bool valid = true;
    for (;;) {
        const qint64 got = device->read(chunk.data(), chunk.size());
        if (got <= 0)
            break;
        if (!check.feed(chunk.constData(), got)) {
            valid = false;
            break;
        }
    }
    device->seek(start);
    return valid && check.complete() ? Encoding::Utf8 : Encoding::Windows1252;
}

QString decode(const char *data, qsizetype size, Encoding encoding)
{
    if (encoding == Encoding::Utf8)
        return QString::fromUtf8(data, size);
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < size; ++i) {
        const auto b = static_cast<unsigned char>(data[i]);
        out[i] = b >= 0x80 && b < 0xA0 ? QChar(Cp1252High[b - 0x80]) : QChar(char16_t(b));
    }
    return text;
}

QByteArray encode(const QString &text, Encoding encoding, bool *lossless)
{
    if (encoding == Encoding::Utf8)
        return text.toUtf8();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char *out = bytes.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        char byte = '?';
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            byte = char(u);
        } else {
            const auto *hit = std::find(std::begin(Cp1252High), std::end(Cp1252High), u);
            if (hit != std::end(Cp1252High))
                byte = char(0x80 + (hit - std::begin(Cp1252High)));
            else if (lossless)
                *lossless = false;
        }
        *out++ = byte;
    }
    return bytes;
}

QByteArray encodeField(const QString &cell, char delimiter, Encoding encoding, bool *lossless)
{
    const QByteArray bytes = encode(cell, encoding, lossless);
    bool quote = false;
    for (char c : bytes) {
        if (c == delimiter || c == '"' || c == '\n' || c == '\r') {
            quote = true;
            break;
        }
    }
    if (!quote)
        return bytes;
    QByteArray field;
    field.reserve(bytes.size() + 2);
    field.append('"');
    for (char c : bytes) {
        if (c == '"')
            field.append('"');
        field.append(c);
    }
    field.append('"');
    return field;
}

Reader::Reader(QIODevice *device, Encoding encoding) : m_device(device), m_encoding(encoding) {}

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

void Reader::endField(QByteArray *cell, QStringList *cells)
{
    cells->append(decode(cell->constData(), cell->size(), m_encoding));
    cell->clear();
    if (m_keepRaw) {
        m_rawCells.append(m_raw);
        m_raw.clear();
    }
}

bool Reader::readRecord(QStringList *cells)
{
    cells->clear();
    m_rawCells.clear();
    m_raw.clear();
    m_lineEnd.clear();
    m_unterminated = false;
    if (!more())
        return false;
    m_recordLine = m_line;

    QByteArray cell;
    bool inQuotes = false;
    bool crBeforeLf = false;
    for (;;) {
        if (!more()) {
            m_unterminated = inQuotes;
            endField(&cell, cells);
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
            if (m_keepRaw)
                m_raw.append(data + start, m_pos - start);
            if (m_pos == size)
                continue;
            ++m_pos; // the quote: doubled, or the end of the quoted part
            if (m_keepRaw)
                m_raw.append('"');
            if (more() && m_buffer.at(m_pos) == '"') {
                cell.append('"');
                if (m_keepRaw)
                    m_raw.append('"');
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
        if (m_keepRaw)
            m_raw.append(data + start, m_pos - start);
        if (m_pos == size)
            continue;
        const char c = data[m_pos++];
        if (c == m_delimiter) {
            endField(&cell, cells);
        } else if (c == '\n') {
            ++m_line;
            endField(&cell, cells);
            m_lineEnd = crBeforeLf ? QByteArrayLiteral("\r\n") : QByteArrayLiteral("\n");
            return true;
        } else if (c == '\r') {
            // CR LF ends the record; a CR alone is part of the field.
            if (more() && m_buffer.at(m_pos) == '\n') {
                crBeforeLf = true;
            } else {
                cell.append('\r');
                if (m_keepRaw)
                    m_raw.append('\r');
            }
        } else {
            // A quote opens a field only at its start.
            if (cell.isEmpty())
                inQuotes = true;
            else
                cell.append('"');
            if (m_keepRaw)
                m_raw.append('"');
        }
    }
}

Writer::Writer(QIODevice *device, char delimiter, bool byteOrderMark, Encoding encoding, const QByteArray &lineEnd)
    : m_device(device), m_delimiter(delimiter), m_encoding(encoding), m_lineEnd(lineEnd)
{
    if (byteOrderMark && encoding == Encoding::Utf8)
        m_buffer.append("\xEF\xBB\xBF");
}

Writer::~Writer()
{
    flush();
}

void Writer::append(const QString &cell)
{
    // Most cells are short ASCII needing no quotes: copied as they are,
    // without a conversion of their own.
    const qsizetype start = m_buffer.size();
    m_buffer.resize(start + cell.size());
    char *out = m_buffer.data() + start;
    for (const QChar c : cell) {
        const char16_t u = c.unicode();
        if (u >= 0x80 || u == char16_t(m_delimiter) || u == u'"' || u == u'\n' || u == u'\r') {
            m_buffer.truncate(start);
            m_buffer.append(encodeField(cell, m_delimiter, m_encoding));
            return;
        }
        *out++ = char(u);
    }
}

void Writer::writeRecord(const QStringList &cells)
{
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            m_buffer.append(m_delimiter);
        append(cells.at(i));
    }
    m_buffer.append(m_lineEnd);
    if (m_buffer.size() >= ChunkSize)
        flush();
}

void Writer::writeBytes(const QByteArray &bytes)
{
    if (bytes.size() >= ChunkSize) {
        // A large block goes to the device as it is, after what is buffered.
        if (flush() && (!m_device || m_device->write(bytes) != bytes.size()))
            m_ok = false;
        return;
    }
    m_buffer.append(bytes);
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
