#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

// CSV as spreadsheets write it (RFC 4180): fields in double quotes may hold
// the delimiter, line breaks and doubled quotes. The reader streams: it holds
// one buffer of the source and the record being read, however long the file.
namespace Csv {

// A record whose cells are all empty or blank: a spreadsheet's empty line.
bool isBlankRecord(const QStringList &cells);

class Reader
{
public:
    explicit Reader(QIODevice *device);

    // Reads the first record as the header: skips a UTF-8 byte order mark and
    // takes the delimiter (';', ',' or tab, whichever the header has most of
    // outside quotes; ';' when it has none). False when the source is empty.
    bool readHeader(QStringList *cells);
    // The next record; false at the end. A record ends at LF or CR LF outside
    // quotes; a CR before the LF is dropped, inside quotes kept.
    bool readRecord(QStringList *cells);

    char delimiter() const { return m_delimiter; }
    bool hadByteOrderMark() const { return m_bom; }
    // The line on which the last record began, the header's being 1.
    qint64 recordLine() const { return m_recordLine; }
    // Whether the last record ran to the end of the source inside quotes.
    bool unterminatedQuote() const { return m_unterminated; }
    // Whether the device reported an error while reading.
    bool readError() const { return m_readError; }

private:
    bool fill();
    bool more() { return m_pos < m_buffer.size() || fill(); }
    char detectDelimiter();

    QIODevice *m_device;
    QByteArray m_buffer;
    qsizetype m_pos = 0;
    bool m_eof = false;
    bool m_readError = false;
    char m_delimiter = ';';
    bool m_bom = false;
    qint64 m_line = 1;
    qint64 m_recordLine = 0;
    bool m_unterminated = false;
};

class Writer
{
public:
    // `byteOrderMark`: start with one, for spreadsheets that want it to read UTF-8.
    Writer(QIODevice *device, char delimiter, bool byteOrderMark = false);
    ~Writer();
    Writer(const Writer &) = delete;
    Writer &operator=(const Writer &) = delete;

    // One record with LF at its end; a field is quoted when it holds the
    // delimiter, a quote, CR or LF.
    void writeRecord(const QStringList &cells);
    // Writes what is buffered; false when the device refused some of it.
    bool flush();
    bool ok() const { return m_ok; }

private:
    void append(const QString &cell);

    QIODevice *m_device;
    char m_delimiter;
    QByteArray m_buffer;
    bool m_ok = true;
};

} // namespace Csv
