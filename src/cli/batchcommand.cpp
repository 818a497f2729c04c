// stapel: a file of cases, one a row, each run as the same options would run
// it alone; the results as a table or as one JSON object a row.

#include "commands.h"

#include "batchbytes.h"
#include "casefile.h"
#include "csv.h"
#include "resultjson.h"
#include "safefile.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <memory>

namespace Cli {

using namespace Calculation;

namespace {

// A file problem: the message alone, no synopsis; exit code 2.
int fileError(const Io &io, const QString &message)
{
    print(io.err, QStringLiteral("zentu-cli: ") + message + QLatin1Char('\n'));
    return 2;
}

// Number text under the system locale asks the operating system's locale
// layer afresh, under a lock, for every number read or written: with a few
// dozen numbers a row that was most of a batch's time. For the run, the
// default locale becomes the system locale's twin from Qt's own data, when
// that writes and reads numbers with the same symbols; the previous default
// comes back afterwards.
class NumberLocale
{
public:
    NumberLocale()
    {
        const QLocale system = QLocale::system();
        if (QLocale() != system)
            return; // a default chosen by the caller stays
        const QLocale twin(system.name());
        if (twin.decimalPoint() != system.decimalPoint() || twin.groupSeparator() != system.groupSeparator()
            || twin.negativeSign() != system.negativeSign() || twin.positiveSign() != system.positiveSign()
            || twin.zeroDigit() != system.zeroDigit() || twin.exponential() != system.exponential()
            || twin.percent() != system.percent())
            return;
        QLocale::setDefault(twin);
        m_restore = true;
    }
    ~NumberLocale()
    {
        if (m_restore)
            QLocale::setDefault(QLocale::system());
    }
    NumberLocale(const NumberLocale &) = delete;
    NumberLocale &operator=(const NumberLocale &) = delete;

private:
    bool m_restore = false;
};

} // namespace

int runBatch(const Arguments &args, const Io &io)
{
    const QStringList words = args.positional();
    if (words.size() < 2)
        return usageError(io, QStringLiteral("Keine Datei angegeben."));
    if (words.size() > 2)
        return usageError(io, QStringLiteral("Nur eine Datei angeben: ") + words.at(2));

    bool json = false;
    QString outputName;
    for (const QString &name : args.given()) {
        const QString value = args.value(name);
        if (name == QLatin1String("format")) {
            if (value != QLatin1String("csv") && value != QLatin1String("json"))
                return usageError(io, QStringLiteral("Unbekanntes Format: ") + value);
            json = value == QLatin1String("json");
        } else if (name == QLatin1String("ausgabe")) {
            outputName = value;
        } else {
            return usageError(io, QStringLiteral("Die Option --") + name
                                      + QStringLiteral(" wird bei stapel nicht verwendet."));
        }
    }

    const NumberLocale numberLocale;
    const QString inputName = words.at(1);
    const bool toFile = !outputName.isEmpty() && outputName != QLatin1String("-");
    // Writing the result onto its own input would read the output back
    // (without end, past 64 KiB) and lose the input: refused before
    // anything is touched.
    const bool fromStdin = inputName == QLatin1String("-");
    if ((toFile && (fromStdin ? SafeFile::sameFile(io.inHandle, outputName) : SafeFile::sameFile(inputName, outputName)))
        || (!toFile && !fromStdin && SafeFile::sameFile(io.outHandle, inputName))) {
        return fileError(io, QStringLiteral("Die Ausgabe ginge in die Eingabedatei %1; bitte eine andere Ausgabedatei "
                                            "angeben. Die Eingabe bleibt unverändert.")
                                 .arg(fromStdin ? outputName : inputName));
    }
    QIODevice *source = io.in;
    QFile inputFile(inputName);
    if (!fromStdin) {
        if (!inputFile.open(QIODevice::ReadOnly))
            return fileError(io, QStringLiteral("Die Datei ") + inputName + QStringLiteral(" kann nicht gelesen werden."));
        source = &inputFile;
    }
    // The table goes out in the encoding and line ends of the input.
    const Csv::Encoding encoding = Csv::detectEncoding(source);
    Csv::Reader reader(source, encoding);
    QStringList cells;
    CaseFile::Columns columns;
    const bool hasHeader = reader.readHeader(&cells);
    if (reader.readError())
        return fileError(io, QStringLiteral("Die Datei ") + inputName + QStringLiteral(" kann nicht gelesen werden."));
    if (!hasHeader || !columns.setHeader(cells)) {
        return fileError(io, fromStdin
                                 ? QStringLiteral("Die Standardeingabe hat keine Spalte analyse.")
                                 : QStringLiteral("Die Datei ") + inputName + QStringLiteral(" hat keine Spalte analyse."));
    }
    const QByteArray lineEnd = reader.lineEnd().isEmpty() ? QByteArrayLiteral("\n") : reader.lineEnd();

    // A column n gives rows with analyse kontrolle their control group.
    int nColumn = -1;
    for (qsizetype i = 0; i < cells.size() && nColumn < 0; ++i) {
        if (cells.at(i).trimmed().toLower() == QLatin1String("n"))
            nColumn = int(i);
    }

    QIODevice *sink = io.out;
    SafeFile outputFile(outputName);
    if (toFile) {
        if (!outputFile.open(QIODevice::WriteOnly))
            return fileError(io, outputFile.errorMessage());
        sink = &outputFile;
    }

    // A semicolon goes with the decimal comma, as German spreadsheets write.
    const QChar mark = reader.delimiter() == ';' ? QLatin1Char(',') : QLatin1Char('.');
    std::unique_ptr<Csv::Writer> table;
    QStringList header;
    const QStringList throughNames = columns.passThroughNames();
    if (json) {
        print(sink, QStringLiteral("["));
    } else {
        table = std::make_unique<Csv::Writer>(sink, reader.delimiter(), reader.hadByteOrderMark(), encoding, lineEnd);
        header = CaseFile::resultHeader(throughNames, columns.hasCutOffColumns());
        if (nColumn >= 0)
            header += controlColumns();
        table->writeRecord(header);
    }

    bool anyRefused = false;
    bool first = true;
    QByteArray pending; // JSON rows, written in chunks
    bool writeFailed = false;
    // A table from a file without quotes is made on the byte level.
    if (!json && !fromStdin && BatchBytes::suitable(&inputFile)) {
        if (!BatchBytes::run(&inputFile, columns, header, nColumn, table.get(), reader.delimiter(), encoding, mark,
                             lineEnd, &anyRefused))
            return fileError(io, QStringLiteral("Die Datei ") + inputName + QStringLiteral(" kann nicht gelesen werden."));
    } else {
        while (reader.readRecord(&cells)) {
            if (!json) {
                if (!BatchBytes::writeCaseRow(columns, header, nColumn, cells, reader.unterminatedQuote(), table.get(),
                                              mark))
                    anyRefused = true;
                continue;
            }
            if (Csv::isBlankRecord(cells))
                continue;
            QJsonObject o;
            if (isControlRow(columns.inputCells(cells))) {
                const ControlSample::DeficitResult r =
                    BatchBytes::controlCaseRow(columns, nColumn, cells, reader.unterminatedQuote());
                anyRefused = anyRefused || !r.ok();
                o = ControlSample::toJson(r);
            } else {
                const CaseFile::CaseRow row = BatchBytes::readCaseRow(columns, cells, reader.unterminatedQuote());
                Computed computed;
                if (row.hasInput)
                    computed = compute(row.input);
                anyRefused = anyRefused || !row.hasInput || !computed.ok();
                o = !row.hasInput ? ResultJson::refused(row.analyse, row.messages)
                    : row.hasGrenze ? ResultJson::toJson(row.input, computed, row.grenze)
                                    : ResultJson::toJson(row.input, computed);
            }
            o.insert(QStringLiteral("zeile"), reader.recordLine());
            const QStringList through = columns.passThrough(cells);
            QJsonObject passed;
            for (qsizetype i = 0; i < through.size(); ++i)
                passed.insert(throughNames.at(i), through.at(i));
            o.insert(QStringLiteral("spalten"), passed);
            pending += first ? "\n" : ",\n";
            pending += QJsonDocument(o).toJson(QJsonDocument::Compact);
            first = false;
            if (pending.size() >= 64 * 1024) {
                writeFailed = writeFailed || sink->write(pending) != pending.size();
                pending.clear();
            }
        }
    }
    if (reader.readError())
        return fileError(io, QStringLiteral("Die Datei ") + inputName + QStringLiteral(" kann nicht gelesen werden."));
    if (json) {
        pending += first ? "]\n" : "\n]\n";
        writeFailed = writeFailed || sink->write(pending) != pending.size();
    } else {
        writeFailed = !table->flush();
    }
    // A file takes the result's place only when it was written whole; the
    // previous one stays otherwise.
    if (toFile && (writeFailed || !outputFile.commit()))
        return fileError(io, outputFile.errorMessage());
    if (writeFailed)
        return fileError(io, QStringLiteral("Das Ergebnis kann nicht geschrieben werden."));
    return anyRefused ? 1 : 0;
}

} // namespace Cli
