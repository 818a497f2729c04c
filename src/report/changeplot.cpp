#include "changeplot.h"

#include "chartstyle.h"
#include "statistikmodule.h"

#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using ClinicalSignificance::Kategorie;

namespace {

const Kategorie Order[] = {Kategorie::Genesen, Kategorie::Verbessert, Kategorie::Unveraendert,
                           Kategorie::Verschlechtert};

// Okabe–Ito colours; the shapes alone tell the categories apart in grey.
QColor colour(Kategorie k)
{
    switch (k) {
    case Kategorie::Genesen: return ChartStyle::Green;
    case Kategorie::Verbessert: return ChartStyle::Blue;
    case Kategorie::Unveraendert: return QColor(0x55, 0x55, 0x55);
    case Kategorie::Verschlechtert: return ChartStyle::Vermillion;
    case Kategorie::Ungueltig: break;
    }
    return QColor(0x88, 0x88, 0x88);
}

const double Marker = 4.5; // half the size of a marker

// Genesen a filled disc, verbessert a filled triangle, unverändert an open
// circle, verschlechtert a cross, no category an open square.
void drawMarker(QPainter *p, Kategorie k, const QPointF &c)
{
    const double r = Marker;
    switch (k) {
    case Kategorie::Genesen:
    case Kategorie::Unveraendert:
        p->drawEllipse(c, r, r);
        break;
    case Kategorie::Verbessert: {
        const QPointF tri[3] = {c + QPointF(0, -r * 1.15), c + QPointF(r, r * 0.85), c + QPointF(-r, r * 0.85)};
        p->drawPolygon(tri, 3);
        break;
    }
    case Kategorie::Verschlechtert:
        p->drawLine(c + QPointF(-r, -r), c + QPointF(r, r));
        p->drawLine(c + QPointF(-r, r), c + QPointF(r, -r));
        break;
    case Kategorie::Ungueltig:
        p->drawRect(QRectF(c - QPointF(r * 0.8, r * 0.8), QSizeF(r * 1.6, r * 1.6)));
        break;
    }
}

void markerStyle(QPainter *p, Kategorie k)
{
    const QColor c = colour(k);
    const bool filled = k == Kategorie::Genesen || k == Kategorie::Verbessert;
    p->setPen(QPen(c, k == Kategorie::Verschlechtert ? 2.0 : 1.3));
    p->setBrush(filled ? QBrush(c) : Qt::NoBrush);
}

// A step of 1, 2 or 5 times a power of ten that gives about `ticks` ticks.
double niceStep(double span, int ticks)
{
    const double raw = span / std::max(1, ticks);
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (double f : {1.0, 2.0, 5.0, 10.0}) {
        if (raw <= f * power)
            return f * power;
    }
    return 10 * power;
}

QString number(double v)
{
    return StatistikModule::FormatValue(v);
}

// Tick labels without needless decimals.
QString tickText(double v, double step)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const int decimals = step >= 1 ? 0 : int(std::ceil(-std::log10(step)));
    if (std::fabs(v) < step * 1e-9)
        v = 0;
    return locale.toString(v, 'f', decimals);
}

} // namespace

QPointF ChangePlot::Layout::map(double pre, double post) const
{
    return {x(pre), y(post)};
}

double ChangePlot::Layout::x(double value) const
{
    return plot.left() + (value - min) / (max - min) * plot.width();
}

double ChangePlot::Layout::y(double value) const
{
    return plot.bottom() - (value - min) / (max - min) * plot.height();
}

ChangePlot::ChangePlot(Data data)
    : m_data(std::move(data))
{
    // One range for both axes, so that the diagonal runs at 45 degrees: every
    // score and the cut-off, with a little room.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -lo;
    for (const Point &p : m_data.points) {
        lo = std::min({lo, p.pre, p.post});
        hi = std::max({hi, p.pre, p.post});
    }
    if (std::isfinite(m_data.grenzwert)) {
        lo = std::min(lo, m_data.grenzwert);
        hi = std::max(hi, m_data.grenzwert);
    }
    if (!(lo <= hi)) {
        lo = 0;
        hi = 1;
    }
    const double span = hi - lo;
    if (span > 0) {
        m_min = lo - span * 0.06;
        m_max = hi + span * 0.06;
    } else {
        // One score alone: a range around it.
        const double half = std::max(1.0, std::fabs(lo) * 0.1);
        m_min = lo - half;
        m_max = hi + half;
    }
}

ChangePlot::Layout ChangePlot::layout(const QSizeF &size) const
{
    Layout l;
    l.size = size;
    l.min = m_min;
    l.max = m_max;
    const QFontMetricsF fm(ChartStyle::font(12));
    double legendWidth = 0;
    for (const QString &line : legendLines())
        legendWidth = std::max(legendWidth, fm.horizontalAdvance(line));
    legendWidth += 2 * Marker + 14;
    const double left = fm.horizontalAdvance(QStringLiteral("-0000")) + fm.height() + 10;
    const double bottom = 2 * fm.height() + 12;
    const double top = 10, gap = 16;
    const double side = std::max(40.0, std::min(size.width() - left - gap - legendWidth - 6, size.height() - top - bottom));
    l.plot = QRectF(left, top, side, side);
    l.legend = QRectF(l.plot.right() + gap, top, std::max(0.0, size.width() - l.plot.right() - gap), side);
    return l;
}

void ChangePlot::paint(QPainter *p, const QSizeF &size, const QSet<int> &selected) const
{
    const Layout l = layout(size);
    p->save();
    p->setRenderHint(QPainter::Antialiasing, true);
    p->fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    const QFont font = ChartStyle::font(12);
    p->setFont(font);
    const QFontMetricsF fm(font);

    p->save();
    p->setClipRect(l.plot);
    // The band of change that is not reliable: between y = x - band and y = x + band.
    if (std::isfinite(m_data.band) && m_data.band > 0) {
        QPainterPath band;
        band.moveTo(l.map(l.min, l.min - m_data.band));
        band.lineTo(l.map(l.max, l.max - m_data.band));
        band.lineTo(l.map(l.max, l.max + m_data.band));
        band.lineTo(l.map(l.min, l.min + m_data.band));
        band.closeSubpath();
        p->fillPath(band, QColor(0xe4, 0xe4, 0xe4));
        p->setPen(QPen(QColor(0xaa, 0xaa, 0xaa), 1));
        p->drawLine(l.map(l.min, l.min - m_data.band), l.map(l.max, l.max - m_data.band));
        p->drawLine(l.map(l.min, l.min + m_data.band), l.map(l.max, l.max + m_data.band));
    }
    // The diagonal: no change.
    p->setPen(QPen(Qt::black, 1));
    p->drawLine(l.map(l.min, l.min), l.map(l.max, l.max));
    // The cut-off on both axes: right of (or left of) the vertical line a
    // person started functional, above (below) the horizontal one ended so.
    if (std::isfinite(m_data.grenzwert)) {
        p->setPen(QPen(Qt::black, 1.2, Qt::DashLine));
        p->drawLine(QPointF(l.x(m_data.grenzwert), l.plot.top()), QPointF(l.x(m_data.grenzwert), l.plot.bottom()));
        p->drawLine(QPointF(l.plot.left(), l.y(m_data.grenzwert)), QPointF(l.plot.right(), l.y(m_data.grenzwert)));
    }
    // The persons, one category at a time; the categories of most interest last, on top.
    // On screen and in images each marker is stamped from one drawing of it,
    // which keeps ten thousand persons well within a frame; PDF and print
    // get every marker as a shape.
    const bool raster = p->paintEngine() && p->paintEngine()->type() == QPaintEngine::Raster;
    const qreal ratio = p->device() ? p->device()->devicePixelRatioF() : 1;
    for (Kategorie k : {Kategorie::Ungueltig, Kategorie::Unveraendert, Kategorie::Verschlechtert,
                        Kategorie::Verbessert, Kategorie::Genesen}) {
        if (raster) {
            const double half = Marker + 2;
            QImage stamp(QSize(int(std::ceil(2 * half * ratio)), int(std::ceil(2 * half * ratio))),
                         QImage::Format_ARGB32_Premultiplied);
            stamp.setDevicePixelRatio(ratio);
            stamp.fill(Qt::transparent);
            {
                QPainter sp(&stamp);
                sp.setRenderHint(QPainter::Antialiasing, true);
                markerStyle(&sp, k);
                drawMarker(&sp, k, QPointF(half, half));
            }
            for (const Point &pt : m_data.points) {
                if (pt.kategorie == k)
                    p->drawImage(l.map(pt.pre, pt.post) - QPointF(half, half), stamp);
            }
            continue;
        }
        markerStyle(p, k);
        for (const Point &pt : m_data.points) {
            if (pt.kategorie == k)
                drawMarker(p, k, l.map(pt.pre, pt.post));
        }
    }
    if (!selected.isEmpty()) {
        p->setPen(QPen(Qt::black, 2));
        p->setBrush(Qt::NoBrush);
        for (const Point &pt : m_data.points) {
            if (selected.contains(pt.row))
                p->drawEllipse(l.map(pt.pre, pt.post), Marker + 4, Marker + 4);
        }
    }
    p->restore();

    // Frame, ticks and axis titles.
    p->setPen(QPen(Qt::black, 1));
    p->setBrush(Qt::NoBrush);
    p->drawRect(l.plot);
    const double step = niceStep(l.max - l.min, 6);
    for (double v = std::ceil(l.min / step) * step; v <= l.max + step * 1e-9; v += step) {
        const QString text = tickText(v, step);
        const double x = l.x(v), y = l.y(v);
        p->drawLine(QPointF(x, l.plot.bottom()), QPointF(x, l.plot.bottom() + 4));
        p->drawLine(QPointF(l.plot.left() - 4, y), QPointF(l.plot.left(), y));
        const double w = fm.horizontalAdvance(text);
        p->drawText(QPointF(x - w / 2, l.plot.bottom() + 5 + fm.ascent()), text);
        p->drawText(QPointF(l.plot.left() - 7 - w, y + fm.ascent() / 2 - 1), text);
    }
    const QString xTitle = QStringLiteral("Wert Zeitpunkt 1");
    p->drawText(QPointF(l.plot.center().x() - fm.horizontalAdvance(xTitle) / 2,
                        l.plot.bottom() + 8 + fm.height() + fm.ascent()),
                xTitle);
    const QString yTitle = QStringLiteral("Wert Zeitpunkt 2");
    p->save();
    p->translate(fm.ascent() + 2, l.plot.center().y() + fm.horizontalAdvance(yTitle) / 2);
    p->rotate(-90);
    p->drawText(QPointF(0, 0), yTitle);
    p->restore();

    // The counts, each beside its marker.
    double y = l.legend.top() + fm.ascent();
    const double textX = l.legend.left() + 2 * Marker + 8;
    const QStringList lines = legendLines();
    for (int i = 0; i < lines.size(); ++i) {
        if (i < int(std::size(Order)) + 1) {
            const Kategorie k = i < int(std::size(Order)) ? Order[i] : Kategorie::Ungueltig;
            markerStyle(p, k);
            drawMarker(p, k, QPointF(l.legend.left() + Marker + 1, y - fm.ascent() / 2 + 1));
        }
        p->setPen(Qt::black);
        p->drawText(QPointF(textX, y), lines.at(i));
        y += fm.lineSpacing() * (i == int(std::size(Order)) ? 1.6 : 1.25);
    }
    p->restore();
}

QImage ChangePlot::image(const QSizeF &size, qreal scale, const QSet<int> &selected) const
{
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(&painter, size, selected);
    return image;
}

int ChangePlot::rowAt(const Layout &l, const QPointF &position, double radius) const
{
    int best = -1;
    double bestDistance = radius * radius;
    for (const Point &pt : m_data.points) {
        const QPointF d = l.map(pt.pre, pt.post) - position;
        const double distance = d.x() * d.x() + d.y() * d.y();
        if (distance <= bestDistance) {
            bestDistance = distance;
            best = pt.row;
        }
    }
    return best;
}

int ChangePlot::count(Kategorie kategorie, bool bereitsFunktional) const
{
    return int(std::count_if(m_data.points.begin(), m_data.points.end(), [&](const Point &p) {
        return p.kategorie == kategorie
            && (kategorie == Kategorie::Ungueltig || p.bereitsFunktional == bereitsFunktional);
    }));
}

int ChangePlot::bereitsFunktional() const
{
    return int(std::count_if(m_data.points.begin(), m_data.points.end(), [](const Point &p) {
        return p.kategorie != Kategorie::Ungueltig && p.bereitsFunktional;
    }));
}

QStringList ChangePlot::legendLines() const
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    int categorised = 0;
    for (Kategorie k : Order)
        categorised += count(k);
    QStringList lines;
    for (Kategorie k : Order) {
        const int n = count(k);
        QString line = kategorieText(k) + QStringLiteral(": ") + QString::number(n);
        if (categorised > 0)
            line += QStringLiteral(" (") + locale.toString(100.0 * n / categorised, 'f', 1) + QStringLiteral(" %)");
        lines << line;
    }
    lines << kategorieText(Kategorie::Ungueltig) + QStringLiteral(": ") + QString::number(count(Kategorie::Ungueltig));
    // "Genesen" presumes a start in the clinical range: who started beyond
    // the cut-off is counted apart, with the reliable change alone.
    const int functional = bereitsFunktional();
    lines << QStringLiteral("bereits funktional zu Beginn: ") + QString::number(functional);
    if (functional > 0) {
        const int better = count(Kategorie::Genesen, true) + count(Kategorie::Verbessert, true);
        lines << QStringLiteral("   davon reliabel verbessert: ") + QString::number(better)
              << QStringLiteral("   davon unverändert: ") + QString::number(count(Kategorie::Unveraendert, true))
              << QStringLiteral("   davon verschlechtert: ") + QString::number(count(Kategorie::Verschlechtert, true));
    }
    if (std::isfinite(m_data.grenzwert)) {
        lines << QStringLiteral("Grenzwert: ") + number(m_data.grenzwert)
                     + (m_data.richtung == ClinicalSignificance::Richtung::Hoch ? QStringLiteral(" (hohe Werte günstig)")
                                                                               : QStringLiteral(" (niedrige Werte günstig)"));
    }
    if (std::isfinite(m_data.band))
        lines << QStringLiteral("nicht reliabel: Differenz bis ± ") + number(m_data.band);
    lines << m_data.notes;
    return lines;
}

QString ChangePlot::kategorieText(Kategorie kategorie)
{
    switch (kategorie) {
    case Kategorie::Genesen: return QStringLiteral("genesen");
    case Kategorie::Verbessert: return QStringLiteral("verbessert");
    case Kategorie::Unveraendert: return QStringLiteral("unverändert");
    case Kategorie::Verschlechtert: return QStringLiteral("verschlechtert");
    case Kategorie::Ungueltig: break;
    }
    return QStringLiteral("ohne Einordnung");
}
