#include "chart.h"

#include "chartstyle.h"
#include "normaldist.h"
#include "statistikmodule.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Calculation;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Margin = 8;
constexpr double FontPixels = 11; // 8.25 pt at 96 dpi
constexpr double BarHeight = 9;
constexpr double LabelGap = 4;

using namespace ChartStyle;
const QColor BandGrey(0xdc, 0xdc, 0xdc);

QFont chartFont(bool bold = false)
{
    return ChartStyle::font(FontPixels, bold);
}

bool isFiniteValue(double v) { return std::isfinite(v); }

double parsedField(const Input &in, Field f)
{
    QString copy = in.texts[f];
    return StatistikModule::IsNumber(copy) ? StatistikModule::ParseNumber(copy) : NaN;
}

QString scaleName(ScoreKind kind)
{
    switch (kind) {
    case ScoreKind::Stanine: return QStringLiteral("Stanine-Wert");
    case ScoreKind::TWert: return QStringLiteral("T-Wert");
    case ScoreKind::Standardwert: return QStringLiteral("Standardwert");
    case ScoreKind::IQ: return QStringLiteral("IQ-Wert");
    case ScoreKind::Centil: return QStringLiteral("Centil-Wert");
    case ScoreKind::Sten: return QStringLiteral("Sten-Wert");
    case ScoreKind::Rohwert:
    case ScoreKind::None: break;
    }
    return QStringLiteral("Rohwert");
}

// 1, 2 or 5 times a power of ten, near `rough`.
double niceStep(double rough)
{
    if (!(rough > 0))
        return 1;
    const double power = std::pow(10, std::floor(std::log10(rough)));
    for (double f : {1.0, 2.0, 5.0}) {
        if (f * power >= rough)
            return f * power;
    }
    return 10 * power;
}

bool overlaps(const QRectF &a, const QList<QRectF> &taken)
{
    const QRectF padded = a.adjusted(-LabelGap / 2, 0, LabelGap / 2, 0);
    return std::any_of(taken.begin(), taken.end(), [&](const QRectF &r) { return padded.intersects(r); });
}

// Moves the rectangles of one line apart, left to right, and back inside
// [left, right] where they spill over.
void separate(QList<QRectF> &rects, double left, double right)
{
    std::sort(rects.begin(), rects.end(), [](const QRectF &a, const QRectF &b) { return a.center().x() < b.center().x(); });
    for (int i = 0; i < rects.size(); ++i) {
        if (rects[i].left() < left)
            rects[i].moveLeft(left);
        if (i > 0 && rects[i].left() < rects[i - 1].right() + LabelGap)
            rects[i].moveLeft(rects[i - 1].right() + LabelGap);
    }
    for (int i = int(rects.size()) - 1; i >= 0; --i) {
        const double limit = i == rects.size() - 1 ? right : rects[i + 1].left() - LabelGap;
        if (rects[i].right() > limit)
            rects[i].moveRight(limit);
    }
}

} // namespace

double Chart::Layout::x(double value) const
{
    if (axisMax == axisMin)
        return plot.center().x();
    return plot.left() + (value - axisMin) / (axisMax - axisMin) * plot.width();
}

const Chart::Label *Chart::Layout::label(const QString &text) const
{
    for (const Label &l : labels) {
        if (l.text == text)
            return &l;
    }
    return nullptr;
}

const Chart::Row *Chart::Layout::row(Row::Kind kind, int nth) const
{
    for (const Row &r : rows) {
        if (r.kind == kind && nth-- == 0)
            return &r;
    }
    return nullptr;
}

QString Chart::axisNumber(double v)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    if (std::fabs(v - std::round(v)) < 1e-9)
        return locale.toString(std::round(v), 'f', 0);
    return locale.toString(v, 'g', 4);
}

Chart::Chart(const Input &input, const Figures &figures)
    : m_input(input)
    , m_figures(figures)
{
    build();
}

void Chart::addRow(Row::Kind kind, const QString &name, double value, double from, double to,
                   const QStringList &labels)
{
    Row row;
    row.kind = kind;
    row.name = name;
    row.value = value;
    row.from = from;
    row.to = to;
    row.labels = labels;
    m_rows << row;
}

void Chart::build()
{
    const Figures &f = m_figures;
    const auto kind = static_cast<Kind>(m_input.WType);
    const bool raw = m_input.scoreKind == ScoreKind::Rohwert || m_input.scoreKind == ScoreKind::None;
    // KD2P and RCI take no mean: with raw scores there is no norm to draw.
    m_hasCurve = !(raw && (kind == KD2P || kind == RCI)) && isFiniteValue(f.mean) && f.sd > 0 && isFiniteValue(f.sd);
    m_scaleName = scaleName(m_input.scoreKind);
    const QString level = m_input.level.trimmed() + QStringLiteral(" %");
    const QString text1 = m_input.texts[Beobachteterwert1].trimmed();
    const QString text2 = m_input.texts[Beobachteterwert2].trimmed();
    const double zAbs = std::fabs(f.z);

    if (const auto *ki = f.as<KiFigures>()) {
        addRow(Row::Score, QStringLiteral("beob. Wert"), f.observed1, NaN, NaN, {text1});
        if (ki->hasTrueScore) {
            if (isFiniteValue(ki->trueScore))
                addRow(Row::SecondScore, QStringLiteral("wahrer Wert"), ki->trueScore, NaN, NaN,
                       {formatFigure(ki->trueScore)});
            else
                m_notes << QStringLiteral("Wahrer Wert nicht berechenbar, nicht eingezeichnet.");
        }
        const double L = ki->interval.Lower, U = ki->interval.Upper;
        if (isFiniteValue(L) && isFiniteValue(U))
            addRow(Row::Interval, QStringLiteral("KI ") + level, NaN, L, U, {formatFigure(L), formatFigure(U)});
        else
            m_notes << QStringLiteral("Konfidenzintervall nicht berechenbar, nicht eingezeichnet.");
        QString verdict = einordnungText(*ki);
        if (ki->einordnung.contains(Einordnung::ZuBreit))
            verdict = QStringLiteral("Konfidenzintervall zu breit für eine Einordnung");
        m_headings << QStringLiteral("Konfidenzintervall (") + level + QStringLiteral("): ")
                + formatFigure(L) + QStringLiteral(" - ") + formatFigure(U)
                << QStringLiteral("Interpretation: ") + verdict.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    } else if (const auto *cd = f.as<CritDiffFigures>()) {
        const double rel1 = parsedField(m_input, Reliabilitaet1);
        const double rel2 = kind == KD2P ? rel1 : parsedField(m_input, Reliabilitaet2);
        const bool twoPersons = kind == KD2P;
        const double values[2] = {f.observed1, f.observed2};
        const double rels[2] = {rel1, rel2};
        const QString texts[2] = {text1, text2};
        for (int i = 0; i < 2; ++i) {
            const double half = zAbs * StatistikModule::SEMeasurement(f.sd, rels[i]);
            const bool bar = isFiniteValue(half) && zAbs < 99;
            addRow(i == 0 ? Row::Score : Row::SecondScore,
                   (twoPersons ? QStringLiteral("Person %1") : QStringLiteral("Wert %1")).arg(i + 1), values[i],
                   bar ? values[i] - half : NaN, bar ? values[i] + half : NaN, {texts[i]});
        }
        const double start = std::min(f.observed1, f.observed2);
        if (isFiniteValue(cd->observedDiff))
            addRow(Row::Difference, QStringLiteral("Differenz"), NaN, start, start + cd->observedDiff,
                   {formatFigure(cd->observedDiff)});
        else
            m_notes << QStringLiteral("Beobachtete Differenz nicht berechenbar, nicht eingezeichnet.");
        if (isFiniteValue(cd->critDiff))
            addRow(Row::Critical, QStringLiteral("krit. Differenz"), NaN, start, start + cd->critDiff,
                   {formatFigure(cd->critDiff)});
        else
            m_notes << QStringLiteral("Kritische Differenz nicht berechenbar, nicht eingezeichnet.");
        switch (cd->significant) {
        case Verdict::Yes:
            m_headings << QStringLiteral("Beobachtete Differenz %1 > kritische Differenz %2: bedeutsam")
                              .arg(formatFigure(cd->observedDiff), formatFigure(cd->critDiff));
            break;
        case Verdict::No:
            m_headings << QStringLiteral("Beobachtete Differenz %1 ≤ kritische Differenz %2: nicht bedeutsam")
                              .arg(formatFigure(cd->observedDiff), formatFigure(cd->critDiff));
            break;
        case Verdict::Undetermined:
            m_headings << QStringLiteral("Bedeutsamkeit nicht beurteilbar");
            break;
        }
        m_headings << QStringLiteral("Balken um die Werte: Messfehlerintervall (") + level + QStringLiteral(")");
    } else if (const auto *ms = f.as<CombinedFigures>()) {
        const double taus[2] = {ms->tau1, ms->tau2};
        for (int i = 0; i < 2; ++i) {
            const QString name = QStringLiteral("tau-Wert %1").arg(i + 1);
            if (isFiniteValue(taus[i]))
                addRow(i == 0 ? Row::Score : Row::SecondScore, name, taus[i], NaN, NaN, {formatFigure(taus[i])});
            else
                m_notes << QStringLiteral("Tau-normierter Wert %1 nicht berechenbar, nicht eingezeichnet.").arg(i + 1);
        }
        auto verdict = [](Verdict v) {
            switch (v) {
            case Verdict::Yes: return QStringLiteral("signifikant");
            case Verdict::No: return QStringLiteral("nicht signifikant");
            case Verdict::Undetermined: break;
            }
            return QStringLiteral("nicht beurteilbar");
        };
        m_headings << QStringLiteral("Prüfgröße Messungenauigkeit: z = %1 (%2)").arg(formatFigure(ms->z1), verdict(ms->z1Significant))
                   << QStringLiteral("Prüfgröße Messungenauigkeit und Korrelation: z = %1 (%2)")
                          .arg(formatFigure(ms->z2), verdict(ms->z2Significant))
                   << QStringLiteral("kritischer z-Wert: ") + formatFigure(f.z);
    } else if (const auto *rci = f.as<RciFigures>()) {
        addRow(Row::Score, QStringLiteral("Zeitpunkt 1"), f.observed1, NaN, NaN, {text1});
        addRow(Row::SecondScore, QStringLiteral("Zeitpunkt 2"), f.observed2, NaN, NaN, {text2});
        const double half = zAbs * rci->seDifference;
        const bool band = isFiniteValue(half) && rci->seDifference > 0 && zAbs < 99;
        if (band) {
            const double lo = f.observed1 - half, hi = f.observed1 + half;
            addRow(Row::Band, QStringLiteral("nicht reliabel"), NaN, lo, hi, {formatFigure(lo), formatFigure(hi)});
        } else {
            m_notes << QStringLiteral("Band nicht reliabler Veränderung nicht berechenbar, nicht eingezeichnet.");
        }
        QString verdict;
        switch (rci->clinicallySignificant) {
        case Verdict::Yes: verdict = QStringLiteral("Klinische Signifikanz liegt vor"); break;
        case Verdict::No: verdict = QStringLiteral("Klinische Signifikanz liegt nicht vor"); break;
        case Verdict::Undetermined: verdict = QStringLiteral("Klinische Signifikanz nicht beurteilbar"); break;
        }
        m_headings << QStringLiteral("RCI %1 (kritischer z-Wert %2): %3")
                          .arg(formatFigure(rci->index), formatFigure(f.z), verdict);
        if (band) {
            const bool inside = std::fabs(f.observed2 - f.observed1) <= half;
            m_headings << (inside ? QStringLiteral("Zeitpunkt 2 liegt im Band nicht reliabler Veränderung um Zeitpunkt 1")
                                  : QStringLiteral("Zeitpunkt 2 liegt außerhalb des Bandes nicht reliabler Veränderung"));
        }
    }
    if (!m_hasCurve)
        m_notes << QStringLiteral("Rohwerte ohne Mittelwert: keine Normalverteilung und keine Prozentränge.");
}

Chart::Chart(const Input &input, const Figures &figures, const ClinicalSignificance::Grenze &grenze)
    : Chart(input, figures)
{
    if (input.WType == RCI && grenze.valid())
        m_headings << ClinicalSignificance::categoryLine(grenze, ClinicalSignificance::classifyRun(input, figures, grenze));
}

QString Chart::description() const
{
    QStringList parts = m_headings;
    for (const Row &row : m_rows) {
        QString part = row.name + QStringLiteral(": ") + row.labels.join(QStringLiteral(" bis "));
        parts << part;
    }
    parts << m_notes;
    return parts.join(QStringLiteral("; "));
}

Chart::Layout Chart::layout(const QSizeF &size) const
{
    Layout lay;
    lay.size = size;
    lay.rows = m_rows;
    const QFontMetricsF fm(chartFont());
    const QFontMetricsF bold(chartFont(true));
    const double fh = fm.height();
    const double W = size.width(), H = size.height();

    // The axis range: the norm from -3.5 to +3.5 SD, or the figures alone,
    // widened to hold every figure drawn.
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    for (const Row &r : m_rows) {
        for (double v : {r.value, r.from, r.to}) {
            if (isFiniteValue(v)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
    }
    const Figures &f = m_figures;
    if (m_hasCurve) {
        const double span = std::max(hi, f.mean + 3.5 * f.sd) - std::min(lo, f.mean - 3.5 * f.sd);
        lay.axisMin = std::min(f.mean - 3.5 * f.sd, lo - 0.03 * span);
        lay.axisMax = std::max(f.mean + 3.5 * f.sd, hi + 0.03 * span);
    } else if (lo <= hi) {
        double pad = (hi - lo) * 0.12;
        if (!(pad > 0))
            pad = f.sd > 0 && isFiniteValue(f.sd) ? f.sd : std::max(1.0, std::fabs(lo) * 0.1);
        lay.axisMin = lo - pad;
        lay.axisMax = hi + pad;
    } else {
        lay.axisMin = 0;
        lay.axisMax = 1;
    }

    // Left column: the names of the rows and axes.
    double column = fm.horizontalAdvance(m_scaleName);
    if (m_hasCurve)
        column = std::max(column, fm.horizontalAdvance(QStringLiteral("Prozentrang")));
    for (const Row &r : m_rows)
        column = std::max(column, fm.horizontalAdvance(r.name));
    column += 10;
    const double inset = fm.horizontalAdvance(QStringLiteral("000,00")) / 2;
    const double left = Margin + column + inset;
    const double right = W - Margin - inset;

    // Headings on top, wrapped to the width.
    double y = Margin;
    for (const QString &h : m_headings) {
        const QRectF r = bold.boundingRect(QRectF(Margin, y, W - 2 * Margin, 1e4), Qt::TextWordWrap, h);
        lay.labels << Label{h, r};
        y = r.bottom() + 2;
    }
    const double top = y + 2;

    // Notes at the bottom, then the axes above them.
    double bottom = H - Margin;
    QList<Label> notes;
    for (int i = int(m_notes.size()) - 1; i >= 0; --i) {
        const QRectF probe = fm.boundingRect(QRectF(Margin, 0, W - 2 * Margin, 1e4), Qt::TextWordWrap, m_notes[i]);
        const QRectF r(Margin, bottom - probe.height(), probe.width(), probe.height());
        notes.prepend(Label{m_notes[i], r});
        bottom = r.top() - 2;
    }
    const double axisBlock = 4 + fh + 4;
    if (m_hasCurve) {
        lay.rankAxisY = bottom - axisBlock;
        bottom = lay.rankAxisY - 2;
    }
    lay.scaleAxisY = bottom - axisBlock;
    bottom = lay.scaleAxisY - 2;

    // Rows above the axes: a label line and the bar.
    const double rowHeight = fh + BarHeight + 6;
    const double rowsTop = bottom - rowHeight * m_rows.size();
    if (m_hasCurve)
        lay.curve = QRectF(left, top, right - left, std::max(0.0, rowsTop - 4 - top));
    lay.plot = QRectF(left, m_hasCurve ? top : rowsTop, right - left, lay.scaleAxisY - (m_hasCurve ? top : rowsTop));

    const double labelLeft = Margin + column;
    const double labelRight = W - Margin;
    for (int i = 0; i < lay.rows.size(); ++i) {
        Row &r = lay.rows[i];
        const double lineTop = rowsTop + i * rowHeight;
        r.y = lineTop + fh + 2 + BarHeight / 2;
        r.x = isFiniteValue(r.value) ? lay.x(r.value) : NaN;
        r.x1 = isFiniteValue(r.from) ? lay.x(r.from) : NaN;
        r.x2 = isFiniteValue(r.to) ? lay.x(r.to) : NaN;
        lay.labels << Label{r.name, QRectF(Margin, r.y - fh / 2, fm.horizontalAdvance(r.name), fh)};

        QList<QRectF> rects;
        QStringList texts;
        auto centred = [&](const QString &text, double x) {
            const double w = fm.horizontalAdvance(text);
            rects << QRectF(x - w / 2, lineTop, w, fh);
            texts << text;
        };
        switch (r.kind) {
        case Row::Score:
        case Row::SecondScore:
            centred(r.labels.value(0), r.x);
            break;
        case Row::Interval:
        case Row::Band:
            centred(r.labels.value(0), r.x1);
            centred(r.labels.value(1), r.x2);
            break;
        case Row::Difference:
        case Row::Critical: {
            const double w = fm.horizontalAdvance(r.labels.value(0));
            rects << QRectF(r.x2 - w / 2, lineTop, w, fh);
            texts << r.labels.value(0);
            break;
        }
        }
        // separate() sorts by position; keep each text with its box.
        QList<std::pair<double, QString>> order;
        for (int k = 0; k < rects.size(); ++k)
            order << std::make_pair(rects[k].center().x(), texts[k]);
        std::sort(order.begin(), order.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
        separate(rects, labelLeft, labelRight);
        for (int k = 0; k < rects.size(); ++k)
            lay.labels << Label{order[k].second, rects[k]};
    }

    // Axis ticks, the important ones first, leaving out those whose labels
    // would touch a label already placed.
    auto placeTicks = [&](QList<Tick> candidates, double axisY, QList<Tick> *out) {
        QList<QRectF> taken;
        for (Tick &t : candidates) {
            t.x = lay.x(t.value);
            if (t.x < left - 0.5 || t.x > right + 0.5)
                continue;
            const double w = fm.horizontalAdvance(t.text);
            const QRectF r(t.x - w / 2, axisY + 4, w, fh);
            if (overlaps(r, taken))
                continue;
            taken << r;
            out->append(t);
            lay.labels << Label{t.text, r};
        }
        std::sort(out->begin(), out->end(), [](const Tick &a, const Tick &b) { return a.x < b.x; });
    };
    QList<Tick> scale;
    if (m_hasCurve) {
        const double kMin = std::ceil((lay.axisMin - f.mean) / f.sd - 1e-9);
        const double kMax = std::floor((lay.axisMax - f.mean) / f.sd + 1e-9);
        const double step = std::max(1.0, std::ceil((kMax - kMin) / 12));
        auto add = [&](double k) {
            if (k >= kMin && k <= kMax)
                scale << Tick{f.mean + k * f.sd, 0, axisNumber(f.mean + k * f.sd)};
        };
        add(0);
        for (double k = step; k <= std::max(kMax, -kMin); k += step) {
            add(k);
            add(-k);
        }
    } else {
        const double step = niceStep((lay.axisMax - lay.axisMin) / 6);
        for (double v = std::ceil(lay.axisMin / step) * step; v <= lay.axisMax + 1e-9 * step; v += step)
            scale << Tick{v, 0, axisNumber(std::fabs(v) < 1e-9 * step ? 0.0 : v)};
    }
    placeTicks(scale, lay.scaleAxisY, &lay.scaleTicks);
    lay.labels << Label{m_scaleName, QRectF(Margin, lay.scaleAxisY + 4, fm.horizontalAdvance(m_scaleName), fh)};
    if (m_hasCurve) {
        QList<Tick> ranks;
        for (int pr : {50, 16, 84, 2, 98, 25, 75, 10, 90, 5, 95, 1, 99})
            ranks << Tick{f.mean + f.sd * NormalDist::quantile(pr / 100.0), 0, QString::number(pr)};
        placeTicks(ranks, lay.rankAxisY, &lay.rankTicks);
        const QString name = QStringLiteral("Prozentrang");
        lay.labels << Label{name, QRectF(Margin, lay.rankAxisY + 4, fm.horizontalAdvance(name), fh)};
    }
    lay.labels << notes;
    return lay;
}

void Chart::paint(QPainter *p, const QSizeF &size) const
{
    const Layout lay = layout(size);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    const Figures &f = m_figures;

    if (m_hasCurve && lay.curve.height() > 4) {
        const QRectF c = lay.curve;
        auto yOf = [&](double v) {
            const double z = (v - f.mean) / f.sd;
            return c.bottom() - std::exp(-z * z / 2) * (c.height() - 2);
        };
        auto area = [&](double from, double to) {
            QPainterPath path(QPointF(lay.x(from), c.bottom()));
            const int steps = std::max(2, int((lay.x(to) - lay.x(from)) / 2));
            for (int i = 0; i <= steps; ++i) {
                const double v = from + (to - from) * i / steps;
                path.lineTo(lay.x(v), yOf(v));
            }
            path.lineTo(lay.x(to), c.bottom());
            path.closeSubpath();
            return path;
        };
        // The average band, mean +- 1 SD.
        p->setPen(Qt::NoPen);
        p->setBrush(BandGrey);
        p->drawPath(area(f.mean - f.sd, f.mean + f.sd));
        // RCI: the band of change that is not reliable, across the curve.
        if (const Row *band = lay.row(Row::Band)) {
            p->setBrush(QBrush(Green, Qt::BDiagPattern));
            p->drawRect(QRectF(QPointF(band->x1, c.top()), QPointF(band->x2, c.bottom())));
        }
        // The curve itself.
        QPainterPath curve;
        const int steps = int(c.width() / 2);
        for (int i = 0; i <= steps; ++i) {
            const double v = lay.axisMin + (lay.axisMax - lay.axisMin) * i / steps;
            if (i == 0)
                curve.moveTo(lay.x(v), yOf(v));
            else
                curve.lineTo(lay.x(v), yOf(v));
        }
        p->setBrush(Qt::NoBrush);
        p->setPen(QPen(Ink, 1.5));
        p->drawPath(curve);
        p->setPen(QPen(Ink, 1));
        p->drawLine(QPointF(c.left(), c.bottom()), QPointF(c.right(), c.bottom()));
    }

    // Guide lines from each score up through the curve.
    for (const Row &r : lay.rows) {
        if ((r.kind == Row::Score || r.kind == Row::SecondScore) && std::isfinite(r.x)) {
            QPen pen(r.kind == Row::Score ? Blue : Vermillion, 1, r.kind == Row::Score ? Qt::DashLine : Qt::DotLine);
            p->setPen(pen);
            const double top = m_hasCurve ? lay.curve.top() : lay.plot.top();
            p->drawLine(QPointF(r.x, top), QPointF(r.x, r.y - BarHeight / 2 - 1 - QFontMetricsF(chartFont()).height()));
        }
    }

    // The rows.
    for (const Row &r : lay.rows) {
        const double top = r.y - BarHeight / 2;
        const QRectF bar(QPointF(std::min(r.x1, r.x2), top), QPointF(std::max(r.x1, r.x2), top + BarHeight));
        switch (r.kind) {
        case Row::Score:
        case Row::SecondScore: {
            const QColor colour = r.kind == Row::Score ? Blue : Vermillion;
            if (std::isfinite(r.x1) && std::isfinite(r.x2)) {
                // The measurement-error interval: a line with end marks,
                // solid for the first score and dashed for the second.
                p->setPen(QPen(colour, 2, r.kind == Row::Score ? Qt::SolidLine : Qt::DashLine, Qt::FlatCap));
                p->drawLine(QPointF(r.x1, r.y), QPointF(r.x2, r.y));
                p->setPen(QPen(colour, 2));
                p->drawLine(QPointF(r.x1, top), QPointF(r.x1, top + BarHeight));
                p->drawLine(QPointF(r.x2, top), QPointF(r.x2, top + BarHeight));
            }
            p->setPen(QPen(Ink, 1));
            p->setBrush(colour);
            const double s = BarHeight / 2 + 1;
            if (r.kind == Row::Score) {
                p->drawEllipse(QPointF(r.x, r.y), s, s);
            } else {
                QPolygonF diamond;
                diamond << QPointF(r.x, r.y - s - 1) << QPointF(r.x + s + 1, r.y) << QPointF(r.x, r.y + s + 1)
                        << QPointF(r.x - s - 1, r.y);
                p->drawPolygon(diamond);
            }
            break;
        }
        case Row::Interval:
            p->setPen(QPen(Ink, 1));
            p->setBrush(Blue);
            p->drawRect(bar);
            break;
        case Row::Band:
            p->setPen(QPen(Green, 1.5));
            p->setBrush(QBrush(Green, Qt::BDiagPattern));
            p->drawRect(bar);
            break;
        case Row::Difference:
            p->setPen(QPen(Ink, 1));
            p->setBrush(Blue);
            p->drawRect(bar);
            break;
        case Row::Critical:
            p->setPen(QPen(Ink, 1));
            p->setBrush(QBrush(Orange, Qt::Dense4Pattern));
            p->drawRect(bar);
            break;
        }
    }

    // The axes.
    p->setPen(QPen(Ink, 1));
    p->setBrush(Qt::NoBrush);
    auto axis = [&](double y, const QList<Tick> &ticks) {
        p->drawLine(QPointF(lay.plot.left(), y), QPointF(lay.plot.right(), y));
        for (const Tick &t : ticks)
            p->drawLine(QPointF(t.x, y), QPointF(t.x, y + 4));
    };
    axis(lay.scaleAxisY, lay.scaleTicks);
    if (m_hasCurve)
        axis(lay.rankAxisY, lay.rankTicks);

    // Every text.
    p->setPen(Ink);
    for (const Label &l : lay.labels) {
        const bool heading = m_headings.contains(l.text);
        const bool note = m_notes.contains(l.text);
        p->setFont(chartFont(heading));
        p->drawText(l.rect.adjusted(0, 0, 1, 0), (heading || note ? Qt::TextWordWrap : Qt::TextSingleLine) | Qt::AlignLeft | Qt::AlignTop, l.text);
    }
    p->restore();
}

QImage Chart::image(const QSizeF &size, qreal scale) const
{
    QImage img((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(scale);
    img.fill(Qt::white);
    QPainter p(&img);
    paint(&p, size);
    return img;
}
