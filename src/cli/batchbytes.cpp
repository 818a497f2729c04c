#include "batchbytes.h"

#include "commands.h"
#include "resultjson.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QLocale>

#include <array>
#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <vector>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define ZENTU_ZERO_UPPER 1
#endif

namespace Cli::BatchBytes {

using namespace Calculation;

namespace {

bool g_enabled = true;

// On processors with AVX-512 glibc's string functions (memcpy, memchr,
// memcmp) use the wide vector registers and leave their upper halves marked
// as in use. After every call of libm's AVX code (exp, fma: a few for each
// row) the first SSE instruction of this code then stalls on them, which
// made up half the time of a row on such a processor. VZEROUPPER marks them
// unused again; it exists only with AVX, so that is asked for once.
#ifdef ZENTU_ZERO_UPPER
__attribute__((target("avx"))) void zeroUpperAvx()
{
    _mm256_zeroupper();
}

bool hasAvx()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx");
}
#endif

constexpr qint64 BlockSize = 1 << 20; // for the check of the whole file
constexpr qint64 PieceSize = 1 << 19;  // what a table takes at a time
qint64 g_pieceSize = PieceSize;

enum Column { Analyse, Methode, Seitigkeit, Niveau, Skala, FirstValue };
constexpr int ValueCount = FieldCount; // wert1 ... korrelation, in Field order

struct Cell {
    const char *data = nullptr;
    qsizetype size = 0;
};

// A growing byte buffer whose appends stay inline.
class Bytes
{
public:
    void append(const char *data, size_t size)
    {
        if (size_t(m_capacity - m_size) < size)
            grow(size);
        char *to = m_data.get() + m_size;
        // Most cells are a few bytes: copied in two overlapping words
        // rather than by a call.
        if (size >= 8 && size <= 16) {
            std::memcpy(to, data, 8);
            std::memcpy(to + size - 8, data + size - 8, 8);
        } else if (size >= 4 && size < 8) {
            std::memcpy(to, data, 4);
            std::memcpy(to + size - 4, data + size - 4, 4);
        } else if (size < 4) {
            for (size_t i = 0; i < size; ++i)
                to[i] = data[i];
        } else {
            std::memcpy(to, data, size);
        }
        m_size += size;
    }
    void append(const char *text) { append(text, std::strlen(text)); }
    void append(const QByteArray &bytes) { append(bytes.constData(), size_t(bytes.size())); }
    void push_back(char c)
    {
        if (m_size == m_capacity)
            grow(1);
        m_data[m_size++] = c;
    }
    const char *data() const { return m_data.get(); }
    size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    void clear() { m_size = 0; }

private:
    void grow(size_t more)
    {
        const size_t capacity = std::max(2 * m_capacity, m_size + more + 256);
        std::unique_ptr<char[]> data(new char[capacity]);
        if (m_size)
            std::memcpy(data.get(), m_data.get(), m_size);
        m_data = std::move(data);
        m_capacity = capacity;
    }

    std::unique_ptr<char[]> m_data;
    size_t m_size = 0;
    size_t m_capacity = 0;
};

// The number text the number check reads without the locale: an optional
// minus sign, digits without a leading zero, at most one decimal mark
// (point or comma) between digits. The check takes either mark and rounds
// to the nearest double as std::from_chars does, so the value is the same;
// anything else is left to the row-by-row path.
bool readNumber(const Cell &cell, double *value)
{
    const qsizetype n = cell.size;
    if (n == 0 || n > 40)
        return false;
    char buffer[48];
    qsizetype i = 0;
    if (cell.data[0] == '-') {
        buffer[0] = '-';
        i = 1;
    }
    const qsizetype firstDigit = i;
    qsizetype markAt = -1;
    unsigned long long mantissa = 0; // the digits as an integer, while there are at most 19
    for (; i < n; ++i) {
        const char c = cell.data[i];
        if (c >= '0' && c <= '9') {
            buffer[i] = c;
            mantissa = mantissa * 10 + unsigned(c - '0');
        } else if ((c == '.' || c == ',') && markAt < 0) {
            markAt = i;
            buffer[i] = '.';
        } else {
            return false;
        }
    }
    const qsizetype intDigits = (markAt < 0 ? n : markAt) - firstDigit;
    if (intDigits == 0 || markAt == n - 1)
        return false;
    if (intDigits > 1 && buffer[firstDigit] == '0')
        return false;
    // Up to 15 digits: the digits as an integer and a power of ten are both
    // exact doubles, and one division rounds as from_chars does.
    const qsizetype digits = n - firstDigit - (markAt < 0 ? 0 : 1);
    if (digits <= 15) {
        static constexpr double Powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8,
                                            1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        const double magnitude = double(mantissa) / Powers[markAt < 0 ? 0 : n - 1 - markAt];
        *value = firstDigit ? -magnitude : magnitude;
        return true;
    }
    const auto result = std::from_chars(buffer, buffer + n, *value);
    return result.ec == std::errc() && result.ptr == buffer + n && std::isfinite(*value);
}

// Two decimals the quick way: the value times 100, rounded to an integer.
// That product is off the exact one by half a unit in its last place at
// most, so wherever it does not lie next to a half the integer is the one
// the exact decimal rounding gives; near a half (and for large values) false.
bool fixedTwo(double value, char *out, qsizetype *size)
{
    const double scaled = std::fabs(value * 100);
    if (!(scaled < 1e9))
        return false;
    const auto whole = static_cast<long long>(scaled);
    const double fraction = scaled - double(whole);
    if (fraction > 0.5 - 1e-6 && fraction < 0.5 + 1e-6)
        return false;
    unsigned long long u = static_cast<unsigned long long>(whole) + (fraction > 0.5 ? 1 : 0);
    const bool negative = value < 0 && u > 0; // what rounds to 0 prints as "0.00"
    static constexpr char Pairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                    "8081828384858687888990919293949596979899";
    char digits[24];
    char *d = digits + sizeof digits;
    const unsigned cents = unsigned(u % 100);
    *--d = Pairs[2 * cents + 1];
    *--d = Pairs[2 * cents];
    *--d = '.';
    u /= 100;
    do {
        *--d = char('0' + u % 10);
        u /= 10;
    } while (u > 0);
    if (negative)
        *--d = '-';
    const qsizetype length = digits + sizeof digits - d;
    std::memcpy(out, d, size_t(length));
    char *p = out + length;
    *size = p - out;
    return true;
}

// A figure as the table prints it (CaseFile::resultRow): two decimals, p
// values to four significant digits, "-0.00" without its sign, the decimal
// mark swapped in; nothing for NaN and infinities.
void appendNumber(Bytes *out, double value, bool significant, char mark)
{
    if (!std::isfinite(value))
        return;
    char buffer[400];
    char *text = buffer;
    qsizetype size = 0;
    if (significant || !fixedTwo(value, buffer, &size)) {
        const auto result = significant
            ? std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 4)
            : std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 2);
        size = result.ptr - buffer;
        if (!significant && size == 5 && std::memcmp(buffer, "-0.00", 5) == 0) {
            ++text;
            --size;
        }
    }
    if (mark != '.') {
        for (qsizetype i = 0; i < size; ++i) {
            if (text[i] == '.')
                text[i] = mark;
        }
    }
    out->append(text, size_t(size));
}

bool isPValue(const char *key)
{
    return qstrcmp(key, "p") == 0 || qstrcmp(key, "p1") == 0 || qstrcmp(key, "p2") == 0;
}

// A starting byte order mark would not survive the row-by-row path's
// decoding unchanged in every case: such a cell goes that way.
bool startsWithBom(const Cell &cell)
{
    return cell.size >= 3 && std::memcmp(cell.data, "\xEF\xBB\xBF", 3) == 0;
}

// A figure's column and whether it is a p value, found once for each key.
struct Slot {
    const char *key = nullptr;
    int column = -1;
    bool pValue = false;
};

// What the settings cells of a row (and which of its value cells are given)
// come to, found once by the row-by-row reading for every row that has the
// same.
struct Settings {
    std::string key;       // the settings cells and which values are given
    bool rowByRow = false; // a value the number check would refuse: each row goes that way
    bool refused = false;
    QByteArray meldungen;  // the refused row's messages as a cell
    Input input;
    std::array<double, FieldCount> defaults{}; // the numbers of the fields the row leaves empty
    double level = 0;
    // The figures' columns in the order the run gives them, the same for
    // every row with these settings; filled by the first.
    mutable std::vector<Slot> layout;
};

class Table
{
public:
    Table(const CaseFile::Columns &columns, const QStringList &header, int nColumn, char delimiter,
          Csv::Encoding encoding, QChar decimalMark, const QByteArray &lineEnd)
        : m_columns(columns)
        , m_header(header)
        , m_nColumn(nColumn)
        , m_lineEnd(lineEnd)
        , m_delimiter(delimiter)
        , m_encoding(encoding)
        , m_mark(decimalMark)
        , m_figureCount(int(CaseFile::figureColumns().size()))
        , m_controlCount(nColumn >= 0 ? int(controlColumns().size()) : 0)
    {
        // The byte path reads numbers as the number check does only where the
        // locale writes digits and minus signs as ASCII does.
        const QLocale locale;
        m_numbers = locale.zeroDigit() == QLatin1String("0") && locale.negativeSign() == QLatin1String("-");
        m_cellAt.resize(size_t(m_figureCount));
#ifdef ZENTU_ZERO_UPPER
        m_zeroUpper = hasAvx();
#endif
    }
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;

    // The result rows of the lines from `begin` to `end` (whole lines, each
    // ended by LF) into out(). Touches nothing outside this object, so that
    // two tables may work at once.
    void lines(const char *begin, const char *end)
    {
        while (begin < end) {
            const char *lf = static_cast<const char *>(std::memchr(begin, '\n', size_t(end - begin)));
            const char *stop = lf ? lf : end;
            qsizetype length = stop - begin;
            if (length > 0 && begin[length - 1] == '\r')
                --length;
            line(begin, length);
            begin = lf ? lf + 1 : end;
        }
    }
    void line(const char *data, qsizetype size);
    const Bytes &out() const { return m_out; }
    void clearOut() { m_out.clear(); }
    bool anyRefused() const { return m_anyRefused; }

private:
    Cell cell(int index) const
    {
        return index >= 0 && index < m_count ? m_cells[size_t(index)] : Cell{};
    }
    void rowByRow();
    // nullptr: the row goes the row-by-row way.
    const Settings *settings(unsigned mask);
    void appendCell(const Cell &c) { m_out.append(c.data, size_t(c.size)); }
    void appendFigures(const Settings &s, const Computed &computed);
    friend class FigureWriter;

    const CaseFile::Columns &m_columns;
    const QStringList &m_header;
    int m_nColumn;
    QByteArray m_lineEnd;
    char m_delimiter;
    Csv::Encoding m_encoding;
    QChar m_mark;
    int m_figureCount;
    int m_controlCount; // the control columns at the end, empty in the rows taken here
    bool m_numbers = true;
    bool m_zeroUpper = false; // before a row's figures, see zeroUpperAvx()
    bool m_anyRefused = false;
    std::vector<Cell> m_cells; // the row's cells are the first m_count
    int m_count = 0;
    Bytes m_out;
    std::unordered_map<quint64, Settings> m_settings; // by a hash of the key, which they keep
    Bytes m_figures;                          // this row's figure cells, one after the other
    std::vector<std::pair<size_t, size_t>> m_cellAt; // where each column's cell is in m_figures
    QHash<qint64, QByteArray> m_einordnung; // the einordnung cell, by its categories
};

void Table::rowByRow()
{
    QStringList cells;
    cells.reserve(m_count);
    for (int i = 0; i < m_count; ++i)
        cells << Csv::decode(m_cells[size_t(i)].data, m_cells[size_t(i)].size, m_encoding);
    // Through a writer of its own into this table's bytes, so that the row
    // stays in order.
    QBuffer row;
    row.open(QIODevice::WriteOnly);
    Csv::Writer writer(&row, m_delimiter, false, m_encoding, m_lineEnd);
    if (!writeCaseRow(m_columns, m_header, m_nColumn, cells, false, &writer, m_mark))
        m_anyRefused = true;
    writer.flush();
    m_out.append(row.data());
}

const Settings *Table::settings(unsigned mask)
{
    // The settings cells and the mask, and their FNV-1a hash.
    char key[256];
    size_t size = 0;
    quint64 hash = 14695981039346656037ULL;
    const QList<int> &input = m_columns.inputIndexes();
    for (int k = Analyse; k < FirstValue; ++k) {
        const Cell c = cell(input[k]);
        if (size + size_t(c.size) + 4 > sizeof key)
            return nullptr;
        // An absent column is an empty cell without data.
        if (c.size > 0)
            std::memcpy(key + size, c.data, size_t(c.size));
        size += size_t(c.size);
        key[size++] = m_delimiter;
    }
    key[size++] = char(mask);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ static_cast<unsigned char>(key[i])) * 1099511628211ULL;
    const auto found = m_settings.find(hash);
    if (found != m_settings.end()) {
        const std::string &kept = found->second.key;
        if (kept.size() == size && std::memcmp(kept.data(), key, size) == 0)
            return &found->second;
        return nullptr; // another key with the same hash: left to the row-by-row path
    }

    Settings s;
    s.key.assign(key, size);
    QStringList cells;
    for (int i = 0; i < m_count; ++i)
        cells << Csv::decode(m_cells[size_t(i)].data, m_cells[size_t(i)].size, m_encoding);
    const CaseFile::CaseRow row = m_columns.read(cells);
    if (isControlRow(m_columns.inputCells(cells))) {
        s.rowByRow = true; // a test of deficit, with columns of its own
    } else if (!row.hasInput) {
        s.refused = true;
        s.meldungen = Csv::encodeField(row.messages.join(QLatin1Char(' ')), m_delimiter, m_encoding);
    } else {
        s.input = row.input;
        for (int f = 0; f < FieldCount; ++f) {
            if (mask & (1u << f))
                continue;
            QString text = s.input.texts[f];
            if (!StatistikModule::ToNumber(text, &s.defaults[f]))
                s.rowByRow = true;
        }
        QString level = s.input.level;
        s.level = StatistikModule::ParseNumber(level);
    }
    return &m_settings.emplace(hash, std::move(s)).first->second;
}

// Writes each figure of a run into its column of the row.
class FigureWriter : public ResultJson::WerteVisitor
{
public:
    FigureWriter(Table *table, std::vector<Slot> *layout) : m_table(table), m_layout(layout) {}

    void number(const char *key, double value) override
    {
        const Slot &s = slot(key);
        if (s.column < 0)
            return;
        const size_t start = m_table->m_figures.size();
        appendNumber(&m_table->m_figures, value, s.pValue, char(m_table->m_mark.unicode()));
        m_table->m_cellAt[size_t(s.column)] = {start, m_table->m_figures.size() - start};
    }
    void verdict(const char *key, Verdict value) override
    {
        const Slot &s = slot(key);
        if (s.column >= 0 && value != Verdict::Undetermined)
            put(s.column, value == Verdict::Yes ? QByteArrayView("ja") : QByteArrayView("nein"));
    }
    void einordnung(const char *key, const KiFigures &ki) override
    {
        const Slot &s = slot(key);
        if (s.column < 0)
            return;
        // The text follows from the categories alone: written once for each.
        qint64 categories = ki.einordnung.size();
        for (const Einordnung e : ki.einordnung)
            categories = categories * 8 + qint64(e) + 1;
        if (std::isnan(ki.interval.Lower) || std::isnan(ki.interval.Upper))
            categories = -1; // the text that says so
        auto text = m_table->m_einordnung.constFind(categories);
        if (text == m_table->m_einordnung.cend() || ki.einordnung.size() > 6) {
            const QByteArray cell = Csv::encodeField(
                ResultJson::einordnungValue(ki).replace(QLatin1Char('\n'), QLatin1Char(' ')), m_table->m_delimiter,
                m_table->m_encoding);
            if (ki.einordnung.size() > 6) {
                put(s.column, cell);
                return;
            }
            text = m_table->m_einordnung.insert(categories, cell);
        }
        put(s.column, *text);
    }

private:
    const Slot &slot(const char *key)
    {
        const size_t position = size_t(m_position++);
        if (position < m_layout->size() && (*m_layout)[position].key == key)
            return (*m_layout)[position];
        if (position >= m_layout->size())
            m_layout->resize(position + 1);
        Slot &found = (*m_layout)[position];
        found.key = key;
        found.column = int(CaseFile::figureColumns().indexOf(QLatin1String(key)));
        found.pValue = isPValue(key);
        return found;
    }
    void put(int column, QByteArrayView cell)
    {
        const size_t start = m_table->m_figures.size();
        m_table->m_figures.append(cell.data(), size_t(cell.size()));
        m_table->m_cellAt[size_t(column)] = {start, size_t(cell.size())};
    }

    Table *m_table;
    std::vector<Slot> *m_layout;
    int m_position = 0;
};

void Table::appendFigures(const Settings &s, const Computed &computed)
{
    m_figures.clear();
    std::fill(m_cellAt.begin(), m_cellAt.end(), std::pair<size_t, size_t>(0, 0));
    FigureWriter writer(this, &s.layout);
    ResultJson::visitWerte(s.input, computed.figures, writer);
    for (const auto &[start, size] : m_cellAt) {
        m_out.push_back(m_delimiter);
        if (size)
            m_out.append(m_figures.data() + start, size);
    }
}

void Table::line(const char *data, qsizetype size)
{
    // The line without its line end, split at every delimiter (the file has
    // no quotes).
    m_count = 0;
    bool printable = false; // a character that no blank record has
    const char *start = data;
    const char *end = data + size;
    auto add = [this](const char *from, const char *to) {
        if (m_count == int(m_cells.size()))
            m_cells.resize(m_cells.size() * 2 + 16);
        m_cells[size_t(m_count++)] = {from, to - from};
    };
    for (const char *p = data; p < end; ++p) {
        const char c = *p;
        if (c == m_delimiter) {
            add(start, p);
            start = p + 1;
        } else if (c > ' ' && c < 0x7F) {
            printable = true;
        }
    }
    add(start, end);
    if (!printable) {
        // Empty or blank cells only: a blank record, skipped, or something
        // the row-by-row path has to judge.
        bool empty = true;
        for (int i = 0; i < m_count; ++i)
            empty = empty && m_cells[size_t(i)].size == 0;
        if (!empty)
            rowByRow();
        return;
    }

    bool fast = m_numbers && m_count <= m_columns.headerSize()
        && cell(m_columns.grenzwertIndex()).size == 0 && cell(m_columns.richtungIndex()).size == 0;
    const QList<int> &input = m_columns.inputIndexes();
    std::array<double, FieldCount> numbers{};
    unsigned mask = 0;
    for (int k = 0; fast && k < ValueCount; ++k) {
        const Cell c = cell(input[FirstValue + k]);
        if (c.size == 0)
            continue;
        if (!readNumber(c, &numbers[k]))
            fast = false;
        mask |= 1u << k;
    }
    for (int i : m_columns.passThroughIndexes())
        fast = fast && !startsWithBom(cell(i));
    for (int i : input)
        fast = fast && !startsWithBom(cell(i));
    if (!fast) {
        rowByRow();
        return;
    }
    const Settings *found = settings(mask);
    if (!found || found->rowByRow) {
        rowByRow();
        return;
    }
    const Settings &s = *found;

    Computed computed;
    if (!s.refused) {
        for (int f = 0; f < FieldCount; ++f) {
            if (!(mask & (1u << f)))
                numbers[f] = s.defaults[f];
        }
#ifdef ZENTU_ZERO_UPPER
        if (m_zeroUpper)
            zeroUpperAvx(); // the figures and their percentile ranks come next
#endif
        computed = computeNumbers(s.input, numbers, s.level);
    }
    const bool ok = !s.refused && computed.ok();
    m_anyRefused = m_anyRefused || !ok;

    for (int i : m_columns.passThroughIndexes()) {
        appendCell(cell(i));
        m_out.push_back(m_delimiter);
    }
    for (int i : input) {
        if (i >= 0)
            appendCell(cell(i));
        m_out.push_back(m_delimiter);
    }
    const bool cutOff = m_columns.hasCutOffColumns();
    if (cutOff) {
        m_out.push_back(m_delimiter); // grenzwert and richtung, both empty
        m_out.push_back(m_delimiter);
    }
    m_out.append(ok ? "ja" : "nein");
    m_out.push_back(m_delimiter);
    if (s.refused) {
        m_out.append(s.meldungen);
    } else if (!computed.ok()) {
        const QByteArray messages = Csv::encodeField(computed.messages.join(QLatin1Char(' ')), m_delimiter, m_encoding);
        m_out.append(messages);
    }
    if (ok) {
        appendFigures(s, computed);
    } else {
        for (int column = 0; column < m_figureCount; ++column)
            m_out.push_back(m_delimiter);
    }
    if (cutOff) {
        m_out.push_back(m_delimiter); // no category without a cut-off
        m_out.push_back(m_delimiter);
    }
    for (int column = 0; column < m_controlCount; ++column)
        m_out.push_back(m_delimiter);
    m_out.append(m_lineEnd);
}

} // namespace

namespace {

QString unclosedQuote()
{
    return QStringLiteral("Ein Anführungszeichen wird bis zum Ende der Datei nicht geschlossen.");
}

} // namespace

CaseFile::CaseRow readCaseRow(const CaseFile::Columns &columns, const QStringList &cells, bool unterminatedQuote)
{
    CaseFile::CaseRow row = columns.read(cells);
    if (unterminatedQuote) {
        row.hasInput = false;
        row.messages << unclosedQuote();
    }
    return row;
}

ControlSample::DeficitResult controlCaseRow(const CaseFile::Columns &columns, int nColumn, const QStringList &cells,
                                            bool unterminatedQuote)
{
    ControlSample::DeficitResult r = controlRow(columns.inputCells(cells), nColumn >= 0 ? cells.value(nColumn) : QString());
    if (unterminatedQuote || columns.overlong(cells)) {
        r = ControlSample::DeficitResult{};
        r.meldungen << (columns.overlong(cells) ? QStringLiteral("Die Zeile hat mehr Zellen als die Kopfzeile.")
                                                : unclosedQuote());
    }
    return r;
}

bool writeCaseRow(const CaseFile::Columns &columns, const QStringList &header, int nColumn,
                  const QStringList &cells, bool unterminatedQuote, Csv::Writer *table, QChar decimalMark)
{
    if (Csv::isBlankRecord(cells))
        return true;
    if (isControlRow(columns.inputCells(cells))) {
        const ControlSample::DeficitResult r = controlCaseRow(columns, nColumn, cells, unterminatedQuote);
        table->writeRecord(controlResultRow(header, columns.passThrough(cells), columns.inputCells(cells),
                                            columns.hasCutOffColumns(), r, decimalMark));
        return r.ok();
    }
    const CaseFile::CaseRow row = readCaseRow(columns, cells, unterminatedQuote);
    Computed computed;
    if (row.hasInput)
        computed = compute(row.input);
    const bool ok = row.hasInput && computed.ok();
    CaseFile::CutOffCells cutOff;
    if (columns.hasCutOffColumns()) {
        cutOff.cells = columns.cutOffCells(cells);
        if (ok && row.hasGrenze)
            cutOff.result = ClinicalSignificance::classifyRun(row.input, computed.figures, row.grenze);
    }
    QStringList result = CaseFile::resultRow(columns.passThrough(cells), columns.inputCells(cells), row,
                                             row.hasInput ? &computed : nullptr, decimalMark,
                                             columns.hasCutOffColumns() ? &cutOff : nullptr);
    while (result.size() < header.size())
        result << QString(); // the control columns
    table->writeRecord(result);
    return ok;
}

bool suitable(QFile *file)
{
    if (!g_enabled || !file || file->isSequential())
        return false;
    const qint64 start = file->pos();
    if (!file->seek(0))
        return false;
    QByteArray block(BlockSize, Qt::Uninitialized);
    bool ok = true;
    bool crPending = false; // a CR at the end of the previous block
    for (;;) {
        const qint64 got = file->read(block.data(), block.size());
        if (got < 0) {
            ok = false;
            break;
        }
        if (got == 0)
            break;
        const char *data = block.constData();
        if (crPending && data[0] != '\n') {
            ok = false;
            break;
        }
        crPending = false;
        if (std::memchr(data, '"', size_t(got))) {
            ok = false;
            break;
        }
        for (const char *p = data, *end = data + got; (p = static_cast<const char *>(std::memchr(p, '\r', size_t(end - p))));
             ++p) {
            if (p + 1 == end) {
                crPending = true;
            } else if (p[1] != '\n') {
                ok = false;
                break;
            }
        }
        if (!ok)
            break;
    }
    file->seek(start);
    return ok && !crPending;
}

bool run(QFile *file, const CaseFile::Columns &columns, const QStringList &header, int nColumn, Csv::Writer *table,
         char delimiter, Csv::Encoding encoding, QChar decimalMark, const QByteArray &lineEnd, bool *anyRefused)
{
    // The file goes in pieces of whole lines to two tables in turn, each with
    // its own caches and, where there are two cores, in a thread of its own:
    // while one works, the other's piece before is written and the next read.
    // A table's rows are written before it takes its next piece, so the rows
    // go out in the file's order.
    struct Part {
        explicit Part(Table *t) : table(t) {}
        Table *table;
        QByteArray input; // the piece, owned while the table works on it
        std::thread worker;
    };
    Table firstTable(columns, header, nColumn, delimiter, encoding, decimalMark, lineEnd);
    Table secondTable(columns, header, nColumn, delimiter, encoding, decimalMark, lineEnd);
    Part parts[2] = {Part(&firstTable), Part(&secondTable)};
    const bool threads = std::thread::hardware_concurrency() > 1;
    auto finish = [table](Part &part) {
        if (part.worker.joinable())
            part.worker.join();
        const Bytes &bytes = part.table->out();
        if (!bytes.empty())
            table->writeBytes(QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size())));
        part.table->clearOut();
    };
    auto finishBoth = [&](int next) {
        finish(parts[next]); // the older piece first
        finish(parts[1 - next]);
    };

    if (!file->seek(0))
        return false;
    QByteArray carry;     // a line the last piece began and did not end
    bool atHeader = true; // the first line is the header, read already
    bool atEnd = false;
    int next = 0;
    while (!atEnd) {
        Part &part = parts[next];
        finish(part);
        QByteArray &input = part.input;
        input.resize(0);
        input.append(carry);
        const qsizetype had = input.size();
        input.resize(had + g_pieceSize);
        const qint64 got = file->read(input.data() + had, g_pieceSize);
        if (got < 0) {
            finishBoth(1 - next);
            return false;
        }
        input.resize(had + qsizetype(got));
        atEnd = got == 0;
        const char *begin = input.constData();
        const char *end = begin + input.size();
        if (atHeader) {
            const char *lf = static_cast<const char *>(std::memchr(begin, '\n', size_t(end - begin)));
            if (!lf) {
                carry = input; // the header goes on in the next piece
                continue;
            }
            begin = lf + 1;
            atHeader = false;
        }
        // Whole lines now, the rest with the next piece; at the end a last
        // line without a line end too.
        const char *whole = end;
        if (!atEnd) {
            while (whole > begin && whole[-1] != '\n')
                --whole;
        }
        carry = QByteArray(whole, end - whole);
        if (whole == begin)
            continue;
        bool started = false;
        if (threads) {
            try {
                part.worker = std::thread([&part, begin, whole] { part.table->lines(begin, whole); });
                started = true;
            } catch (const std::system_error &) {
                // No thread to be had: this piece here and now.
            }
        }
        if (!started)
            part.table->lines(begin, whole);
        next = 1 - next;
    }
    finishBoth(next);
    *anyRefused = *anyRefused || firstTable.anyRefused() || secondTable.anyRefused();
    return true;
}

void setEnabled(bool enabled)
{
    g_enabled = enabled;
}

bool enabled()
{
    return g_enabled;
}

void setPieceSize(qint64 bytes)
{
    g_pieceSize = bytes > 0 ? bytes : PieceSize;
}

} // namespace Cli::BatchBytes
