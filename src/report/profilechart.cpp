#include "profilechart.h"

#include "chart.h"
#include "chartstyle.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using Profile::Einordnung;
using Profile::Signifikanz;

namespace {

const double FontPixels = 12;
const double RowHeight = 18;   // at 12 px text
const double Margin = 6;
const double Marker = 4.5;     // half the size of a marker
const double AxisHeight = 40;  // ticks, their numbers and the scale's name

const QColor &Strength = ChartStyle::Blue;
const QColor &Weakness = ChartStyle::Vermillion;
const QColor Plain(0x33, 0x33, 0x33);
const QColor Open(0x88, 0x88, 0x88);

QFont chartFont()
{
    return ChartStyle::font(FontPixels);
}

enum class MarkerKind { Strength, Weakness, Plain, Open };

MarkerKind markerOf(const Profile::UntertestErgebnis &u)
{
    if (u.signifikant == Signifikanz::Unbestimmt)
        return MarkerKind::Open;
    switch (u.einordnung) {
    case Einordnung::Staerke: return MarkerKind::Strength;
    case Einordnung::Schwaeche: return MarkerKind::Weakness;
    case Einordnung::Keine: break;
    }
    return MarkerKind::Plain;
}

// A strength a filled triangle pointing up, a weakness one pointing down,
// no finding an open circle, no verdict an open square.
void drawMarker(QPainter *p, MarkerKind kind, const QPointF &c)
{
    const double r = Marker;
    switch (kind) {
    case MarkerKind::Strength: {
        p->setPen(QPen(Strength, 1.2));
        p->setBrush(Strength);
        const QPointF tri[3] = {c + QPointF(0, -r * 1.2), c + QPointF(r * 1.1, r * 0.9), c + QPointF(-r * 1.1, r * 0.9)};
        p->drawPolygon(tri, 3);
        break;
    }
    case MarkerKind::Weakness: {
        p->setPen(QPen(Weakness, 1.2));
        p->setBrush(Weakness);
        const QPointF tri[3] = {c + QPointF(0, r * 1.2), c + QPointF(r * 1.1, -r * 0.9), c + QPointF(-r * 1.1, -r * 0.9)};
        p->drawPolygon(tri, 3);
        break;
    }
    case MarkerKind::Plain:
        p->setPen(QPen(Plain, 1.4));
        p->setBrush(Qt::white);
        p->drawEllipse(c, r * 0.85, r * 0.85);
        break;
    case MarkerKind::Open:
        p->setPen(QPen(Open, 1.4));
        p->setBrush(Qt::white);
        p->drawRect(QRectF(c - QPointF(r * 0.75, r * 0.75), QSizeF(r * 1.5, r * 1.5)));
        break;
    }
}

struct LegendItem {
    enum Kind { Mark, PersonMean, NormMean, Band } kind;
    MarkerKind marker = MarkerKind::Plain;
    QString text;
};

QList<LegendItem> legendItems(bool anyOpen)
{
    QList<LegendItem> items = {
        {LegendItem::Mark, MarkerKind::Strength, QStringLiteral("Stärke")},
        {LegendItem::Mark, MarkerKind::Weakness, QStringLiteral("Schwäche")},
        {LegendItem::Mark, MarkerKind::Plain, QStringLiteral("unauffällig")},
    };
    if (anyOpen)
        items << LegendItem{LegendItem::Mark, MarkerKind::Open, QStringLiteral("nicht beurteilbar")};
    items << LegendItem{LegendItem::PersonMean, MarkerKind::Plain, QStringLiteral("Profilmittelwert")}
          << LegendItem{LegendItem::NormMean, MarkerKind::Plain, QStringLiteral("Normmittelwert")}
          << LegendItem{LegendItem::Band, MarkerKind::Plain, QStringLiteral("± 1 SD")};
    return items;
}

const double LegendSymbol = 16; // width of a legend's symbol, before its text

// The legend items flowed into lines of `width`; the rects of their texts.
QList<QRectF> legendRects(const QList<LegendItem> &items, const QFontMetricsF &fm, double width, double *height)
{
    QList<QRectF> rects;
    double x = Margin, y = Margin;
    const double line = fm.height() + 4;
    for (const LegendItem &item : items) {
        const double w = LegendSymbol + 4 + fm.horizontalAdvance(item.text);
        if (x > Margin && x + w > width - Margin) {
            x = Margin;
            y += line;
        }
        rects << QRectF(x + LegendSymbol + 4, y, fm.horizontalAdvance(item.text), fm.height());
        x += w + 14;
    }
    *height = y + line + 2;
    return rects;
}

bool anyOpen(const Profile::Result &r)
{
    return std::any_of(r.untertests.cbegin(), r.untertests.cend(),
                       [](const Profile::UntertestErgebnis &u) { return u.signifikant == Signifikanz::Unbestimmt; });
}

QString valueText(double v)
{
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(v, 'g', 6);
}

} // namespace

ProfileChart::ProfileChart(const Profile::Input &input, const Profile::Result &result)
    : m_input(input)
    , m_result(result)
{
}

double ProfileChart::heightFor(int subtests)
{
    // Two lines of legend at the most, the rows, the axis.
    const QFontMetricsF fm(chartFont());
    return Margin + 2 * (fm.height() + 4) + 2 + std::max(1, subtests) * RowHeight + 6 + AxisHeight;
}

double ProfileChart::Layout::x(double value) const
{
    return plot.left() + (value - axisMin) / (axisMax - axisMin) * plot.width();
}

ProfileChart::Layout ProfileChart::layout(const QSizeF &size) const
{
    Layout l;
    l.size = size;
    const QFontMetricsF fm(chartFont());
    const int k = int(m_result.untertests.size());

    double legendHeight = 0;
    const QList<LegendItem> items = legendItems(anyOpen(m_result));
    const QList<QRectF> legend = legendRects(items, fm, size.width(), &legendHeight);
    for (int i = 0; i < items.size(); ++i)
        l.labels << Label{items[i].text, legend[i]};

    // The name column takes what the longest name needs, at most 30 %.
    double nameWidth = 0;
    for (const Profile::UntertestErgebnis &u : m_result.untertests)
        nameWidth = std::max(nameWidth, fm.horizontalAdvance(u.name));
    nameWidth = std::min(nameWidth, std::floor(size.width() * 0.3));
    double valueWidth = fm.horizontalAdvance(QStringLiteral("000,0"));
    for (const Profile::UntertestErgebnis &u : m_result.untertests)
        valueWidth = std::max(valueWidth, fm.horizontalAdvance(valueText(u.wert)));

    const double top = legendHeight + 4;
    const double bottom = size.height() - AxisHeight;
    const double rowHeight = k > 0 ? (bottom - top) / k : 0;
    l.plot = QRectF(QPointF(Margin + nameWidth + 12, top),
                    QPointF(size.width() - Margin - valueWidth - 12, bottom));

    // The axis: whole standard deviations around the mean, wide enough for
    // every interval.
    const double mean = m_result.mittelwert, sd = m_result.sd;
    double lo = mean - 3 * sd, hi = mean + 3 * sd;
    for (const Profile::UntertestErgebnis &u : m_result.untertests) {
        for (double v : {u.untergrenze, u.obergrenze, u.wert}) {
            if (std::isfinite(v)) {
                lo = std::min(lo, v);
                hi = std::max(hi, v);
            }
        }
    }
    l.axisMin = mean + std::floor((lo - mean) / sd) * sd;
    l.axisMax = mean + std::ceil((hi - mean) / sd) * sd;
    if (!(l.axisMax > l.axisMin)) {
        l.axisMin = mean - 3;
        l.axisMax = mean + 3;
    }

    for (int i = 0; i < k; ++i) {
        const Profile::UntertestErgebnis &u = m_result.untertests[i];
        Row row;
        row.y = top + (i + 0.5) * rowHeight;
        row.name = fm.elidedText(u.name, Qt::ElideRight, nameWidth);
        row.nameRect = QRectF(Margin, row.y - fm.height() / 2, fm.horizontalAdvance(row.name), fm.height());
        row.x = l.x(u.wert);
        row.x1 = std::isfinite(u.untergrenze) ? l.x(u.untergrenze) : qQNaN();
        row.x2 = std::isfinite(u.obergrenze) ? l.x(u.obergrenze) : qQNaN();
        l.rows << row;
        l.labels << Label{row.name, row.nameRect};
        const QString value = valueText(u.wert);
        const double w = fm.horizontalAdvance(value);
        l.labels << Label{value, QRectF(size.width() - Margin - w, row.y - fm.height() / 2, w, fm.height())};
    }

    // Numbers under the ticks, left out where they would touch.
    double lastRight = -1e9;
    const double steps = std::round((l.axisMax - l.axisMin) / sd);
    for (int s = 0; s <= steps; ++s) {
        const double v = l.axisMin + s * sd;
        const QString text = Chart::axisNumber(v);
        const double w = fm.horizontalAdvance(text);
        const QRectF r(l.x(v) - w / 2, bottom + 8, w, fm.height());
        if (r.left() < lastRight + 6)
            continue;
        l.labels << Label{text, r};
        lastRight = r.right();
    }
    const QString scale = Profile::skalaName(m_input.skala);
    const double w = fm.horizontalAdvance(scale);
    l.labels << Label{scale, QRectF(l.plot.center().x() - w / 2, bottom + 10 + fm.height(), w, fm.height())};
    return l;
}

void ProfileChart::paint(QPainter *p, const QSizeF &size) const
{
    const Layout l = layout(size);
    const QFontMetricsF fm(chartFont());
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setFont(chartFont());
    p->fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    const double mean = m_result.mittelwert, sd = m_result.sd;
    const QRectF &plot = l.plot;

    // Every other row shaded, so the eye keeps its line across.
    const double rowHeight = l.rows.isEmpty() ? 0 : plot.height() / l.rows.size();
    for (int i = 1; i < l.rows.size(); i += 2)
        p->fillRect(QRectF(0, plot.top() + i * rowHeight, size.width(), rowHeight), QColor(0xf3, 0xf3, 0xf3));
    // The norm's average band and mean.
    p->fillRect(QRectF(QPointF(l.x(mean - sd), plot.top()), QPointF(l.x(mean + sd), plot.bottom())),
                QColor(0, 0, 0, 22));
    p->setPen(QPen(QColor(0x77, 0x77, 0x77), 1, Qt::DashLine));
    p->drawLine(QPointF(l.x(mean), plot.top()), QPointF(l.x(mean), plot.bottom()));
    // The person's own mean.
    if (std::isfinite(m_result.profilmittelwert)) {
        p->setPen(QPen(Qt::black, 1.6));
        p->drawLine(QPointF(l.x(m_result.profilmittelwert), plot.top()),
                    QPointF(l.x(m_result.profilmittelwert), plot.bottom()));
    }

    // The profile line, then the intervals and the markers on it.
    p->setPen(QPen(QColor(0xaa, 0xaa, 0xaa), 1));
    for (int i = 1; i < l.rows.size(); ++i)
        p->drawLine(QPointF(l.rows[i - 1].x, l.rows[i - 1].y), QPointF(l.rows[i].x, l.rows[i].y));
    for (int i = 0; i < l.rows.size(); ++i) {
        const Row &row = l.rows[i];
        const MarkerKind kind = markerOf(m_result.untertests[i]);
        const QColor colour = kind == MarkerKind::Strength ? Strength : kind == MarkerKind::Weakness ? Weakness : Plain;
        if (std::isfinite(row.x1) && std::isfinite(row.x2)) {
            p->setPen(QPen(colour, 1.5));
            p->drawLine(QPointF(row.x1, row.y), QPointF(row.x2, row.y));
            p->drawLine(QPointF(row.x1, row.y - 3.5), QPointF(row.x1, row.y + 3.5));
            p->drawLine(QPointF(row.x2, row.y - 3.5), QPointF(row.x2, row.y + 3.5));
        }
        drawMarker(p, kind, QPointF(row.x, row.y));
    }

    // The axis.
    p->setPen(QPen(Qt::black, 1));
    p->drawLine(QPointF(plot.left(), plot.bottom() + 2), QPointF(plot.right(), plot.bottom() + 2));
    const double steps = std::round((l.axisMax - l.axisMin) / sd);
    for (int s = 0; s <= steps; ++s) {
        const double x = l.x(l.axisMin + s * sd);
        p->drawLine(QPointF(x, plot.bottom() + 2), QPointF(x, plot.bottom() + 6));
    }

    // The legend's symbols, then every text.
    const QList<LegendItem> items = legendItems(anyOpen(m_result));
    for (int i = 0; i < items.size(); ++i) {
        const QRectF &text = l.labels[i].rect;
        const QPointF c(text.left() - 4 - LegendSymbol / 2, text.center().y());
        switch (items[i].kind) {
        case LegendItem::Mark: drawMarker(p, items[i].marker, c); break;
        case LegendItem::PersonMean:
            p->setPen(QPen(Qt::black, 1.6));
            p->drawLine(c + QPointF(0, -6), c + QPointF(0, 6));
            break;
        case LegendItem::NormMean:
            p->setPen(QPen(QColor(0x77, 0x77, 0x77), 1, Qt::DashLine));
            p->drawLine(c + QPointF(0, -6), c + QPointF(0, 6));
            break;
        case LegendItem::Band:
            p->fillRect(QRectF(c - QPointF(7, 6), QSizeF(14, 12)), QColor(0, 0, 0, 40));
            break;
        }
    }
    p->setPen(Qt::black);
    for (const Label &label : l.labels)
        p->drawText(QPointF(label.rect.left(), label.rect.top() + fm.ascent()), label.text);
    p->restore();
}

QImage ProfileChart::image(const QSizeF &size, qreal scale) const
{
    QImage image((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    QPainter painter(&image);
    paint(&painter, size);
    return image;
}

QString ProfileChart::description() const
{
    QStringList strengths, weaknesses;
    for (const Profile::UntertestErgebnis &u : m_result.untertests) {
        if (u.einordnung == Einordnung::Staerke)
            strengths << u.name;
        else if (u.einordnung == Einordnung::Schwaeche)
            weaknesses << u.name;
    }
    const QString none = QStringLiteral("keine");
    return QStringLiteral("Profil von %1 Untertests auf der Skala %2, Profilmittelwert %3. Stärken: %4. Schwächen: %5.")
        .arg(m_result.untertests.size())
        .arg(Profile::skalaName(m_input.skala), Profile::formatZahl(m_result.profilmittelwert),
             strengths.isEmpty() ? none : strengths.join(QStringLiteral(", ")),
             weaknesses.isEmpty() ? none : weaknesses.join(QStringLiteral(", ")));
}
