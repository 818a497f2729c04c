#include "controlchart.h"

#include "chart.h"
#include "chartstyle.h"

#include <QBuffer>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace ControlSample;

namespace {

constexpr double FontPixels = 11;
constexpr double Margin = 10;
constexpr double BarHeight = 9;

using namespace ChartStyle;
const QColor Shade(0xf0, 0xc8, 0xa8);
const QColor BandGrey(0xe4, 0xe4, 0xe4);

QFont chartFont(bool bold = false)
{
    return ChartStyle::font(FontPixels, bold);
}

// Ticks one SD (or one z) apart, fewer when they would crowd.
QList<double> tickValues(double min, double max, double centre, double step)
{
    while ((max - min) / step > 10)
        step *= 2;
    QList<double> ticks;
    for (double k = std::ceil((min - centre) / step); centre + k * step <= max; ++k)
        ticks << centre + k * step;
    return ticks;
}

QString levelShort(double niveau)
{
    return number(niveau, 0) + QStringLiteral("-%-KI");
}

} // namespace

double ControlChart::Layout::x(double value) const
{
    return plot.left() + (value - axisMin) / (axisMax - axisMin) * plot.width();
}

const ControlChart::Label *ControlChart::Layout::label(const QString &text) const
{
    for (const Label &l : labels) {
        if (l.text == text)
            return &l;
    }
    return nullptr;
}

ControlChart::ControlChart(const DeficitResult &r)
    : m_ok(r.ok())
    , m_deficit(r)
{
    if (!m_ok) {
        m_headings = r.meldungen;
        return;
    }
    m_headings << QStringLiteral("Test auf Defizit: t = %1, df = %2, %3 (%4)")
                      .arg(number(r.t, 3), QString::number(r.n - 1), pText(r.p),
                           r.zweiseitig ? QStringLiteral("zweiseitig") : QStringLiteral("einseitig"));
    const QString side = r.unter ? QStringLiteral("Niedrigerer") : QStringLiteral("Höherer");
    m_headings << QStringLiteral("%1 Wert bei %2 der Kontrollpopulation (%3 %4)")
                      .arg(side, percentText(r.anteil), levelShort(r.niveau),
                           r.intervallOk() ? percentText(r.anteilUnten) + QStringLiteral(" bis ")
                                   + percentText(r.anteilOben)
                                           : QStringLiteral("nicht berechenbar"));
    m_axisCaption = QStringLiteral("Wert (Kontrollgruppe: M = %1, SD = %2, n = %3)")
                        .arg(Chart::axisNumber(r.mittelwert), Chart::axisNumber(r.sd), QString::number(r.n));
    const double spread = r.sd * std::sqrt((r.n + 1.0) / r.n);
    double half = std::max(4 * spread, std::fabs(r.wert - r.mittelwert) * 1.15);
    if (r.intervallOk())
        half = std::max(half, std::max(std::fabs(r.zccUnten), std::fabs(r.zccOben)) * r.sd * 1.1);
    m_min = r.mittelwert - half;
    m_max = r.mittelwert + half;
}

ControlChart::ControlChart(const DissociationResult &r)
    : m_ok(r.ok())
    , m_twoTasks(true)
    , m_dissociation(r)
{
    if (!m_ok) {
        m_headings = r.meldungen;
        return;
    }
    m_headings << QStringLiteral("Differenz (RSDT): t = %1, df = %2, %3 (%4), %5")
                      .arg(number(r.t, 3), QString::number(r.n - 1), pText(r.p),
                           r.zweiseitig ? QStringLiteral("zweiseitig") : QStringLiteral("einseitig"),
                           r.signifikant ? QStringLiteral("signifikant") : QStringLiteral("nicht signifikant"));
    m_headings << QStringLiteral("Einordnung: %1 (α = %2 %)").arg(einordnungText(r.einordnung), number(100 - r.niveau, 0));
    m_axisCaption = QStringLiteral("z-Wert gegenüber der Kontrollgruppe (n = %1)").arg(r.n);
    const double boundary = deficitBoundary(r.n, r.niveau);
    const double half = std::max({3.5, std::fabs(r.zA) + 0.8, std::fabs(r.zB) + 0.8, std::fabs(boundary) + 0.8});
    m_min = -half;
    m_max = half;
}

ControlChart::Layout ControlChart::layout(const QSizeF &size) const
{
    Layout lay;
    lay.size = size;
    lay.axisMin = m_min;
    lay.axisMax = m_max;
    const QFontMetricsF fm(chartFont());
    const QFontMetricsF bold(chartFont(true));
    const double lh = fm.height();
    const double width = size.width() - 2 * Margin;
    double y = Margin / 2;
    for (const QString &h : m_headings) {
        const QRectF r = bold.boundingRect(QRectF(Margin, y, width, 1000), Qt::TextWordWrap, h);
        lay.labels << Label{h, QRectF(Margin, y, width, r.height()), true};
        y += r.height() + 2;
    }
    if (!m_ok)
        return lay;

    // From the bottom up: the label of the interval bar (one task), the
    // axis caption, the tick numbers, the axis.
    double bottom = size.height() - Margin / 2;
    if (!m_twoTasks)
        bottom -= lh + BarHeight + 4;
    const double captionY = bottom - lh;
    const double tickY = captionY - lh - 1;
    const double axisY = tickY - 5;
    const double top = y + lh + 6; // room for the markers' labels
    lay.plot = QRectF(Margin + 4, top, width - 8, std::max(20.0, axisY - top));

    const double centre = m_twoTasks ? 0 : m_deficit.mittelwert;
    const double step = m_twoTasks ? 1 : m_deficit.sd;
    for (double v : tickValues(m_min, m_max, centre, step)) {
        const QString text = Chart::axisNumber(v);
        const double w = fm.horizontalAdvance(text);
        QRectF r(lay.x(v) - w / 2, tickY, w, lh);
        r.moveLeft(std::clamp(r.left(), 0.0, size.width() - w));
        lay.labels << Label{text, r};
    }
    const double cw = std::min(width, fm.horizontalAdvance(m_axisCaption) + 2);
    lay.labels << Label{m_axisCaption, QRectF(Margin + (width - cw) / 2, captionY, cw, lh)};

    // A marker's label beside its line at the given height, on the side
    // with room.
    auto markerLabel = [&](const QString &text, double value, double labelY) {
        const double w = fm.horizontalAdvance(text) + 2;
        const double x = lay.x(value);
        QRectF r(x + 4, labelY, w, lh);
        if (r.right() > size.width() - Margin / 2)
            r.moveRight(x - 4);
        lay.labels << Label{text, r, false, true};
    };
    if (!m_twoTasks) {
        const DeficitResult &r = m_deficit;
        markerLabel(QStringLiteral("Person: ") + Chart::axisNumber(r.wert), r.wert, top - lh - 3);
        QString bar = r.intervallOk()
            ? QStringLiteral("%1 von Z_CC: %2 bis %3").arg(levelShort(r.niveau), number(r.zccUnten, 3), number(r.zccOben, 3))
            : levelShort(r.niveau) + QStringLiteral(" von Z_CC nicht berechenbar");
        const double w = fm.horizontalAdvance(bar) + 2;
        double x = r.intervallOk() ? lay.x(r.mittelwert + r.sd * (r.zccUnten + r.zccOben) / 2) - w / 2 : Margin;
        x = std::clamp(x, Margin, size.width() - Margin - w);
        lay.labels << Label{bar, QRectF(x, bottom + BarHeight + 3, w, lh)};
    } else {
        const DissociationResult &r = m_dissociation;
        const double h = lay.plot.height();
        // The higher label for the score further left, so that both read.
        const bool aLeft = r.zA <= r.zB;
        markerLabel(QStringLiteral("A: z = ") + number(r.zA, 2), r.zA, axisY - h * (aLeft ? 0.78 : 0.55));
        markerLabel(QStringLiteral("B: z = ") + number(r.zB, 2), r.zB, axisY - h * (aLeft ? 0.55 : 0.78));
        const double boundary = deficitBoundary(r.n, r.niveau);
        markerLabel(QStringLiteral("Grenze für ein Defizit"), boundary, top - lh - 3);
        const QString diff = QStringLiteral("Z_DCC = ") + number(r.zdcc, 2);
        const double w = fm.horizontalAdvance(diff) + 2;
        // Over the arrow's middle, or beside it when the arrow is shorter than
        // the label, so that the label hides neither marker.
        const double left = std::min(lay.x(r.zA), lay.x(r.zB)), right = std::max(lay.x(r.zA), lay.x(r.zB));
        double x = (left + right) / 2 - w / 2;
        if (right - left < w + 8)
            x = right + 8 + w <= size.width() - Margin ? right + 8 : left - 8 - w;
        x = std::clamp(x, Margin, size.width() - Margin - w);
        lay.labels << Label{diff, QRectF(x, axisY - h * 0.3 - lh - 2, w, lh), false, true};
    }
    return lay;
}

void ControlChart::paint(QPainter *p, const QSizeF &size) const
{
    const Layout lay = layout(size);
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->fillRect(QRectF(QPointF(0, 0), size), Qt::white);
    if (m_ok) {
        const QRectF &plot = lay.plot;
        const double axisY = plot.bottom();
        // The curve: a new control's score, or z, follows a t distribution
        // with n - 1 df, widened by sqrt((n + 1) / n).
        const int n = m_twoTasks ? m_dissociation.n : m_deficit.n;
        const double centre = m_twoTasks ? 0 : m_deficit.mittelwert;
        const double spread = (m_twoTasks ? 1 : m_deficit.sd) * std::sqrt((n + 1.0) / n);
        const double peak = tDensity(0, n - 1);
        auto curveY = [&](double v) { return axisY - tDensity((v - centre) / spread, n - 1) / peak * plot.height() * 0.95; };
        QPainterPath curve;
        const int steps = std::max(2, int(plot.width()));
        for (int i = 0; i <= steps; ++i) {
            const double v = m_min + (m_max - m_min) * i / steps;
            const QPointF pt(lay.x(v), curveY(v));
            if (i == 0)
                curve.moveTo(pt);
            else
                curve.lineTo(pt);
        }
        // The area under the curve between two values.
        auto area = [&](double from, double to) {
            from = std::clamp(from, m_min, m_max);
            to = std::clamp(to, m_min, m_max);
            QPainterPath path(QPointF(lay.x(from), axisY));
            const int k = std::max(2, int(lay.x(to) - lay.x(from)));
            for (int i = 0; i <= k; ++i) {
                const double v = from + (to - from) * i / k;
                path.lineTo(lay.x(v), curveY(v));
            }
            path.lineTo(lay.x(to), axisY);
            path.closeSubpath();
            return path;
        };

        if (!m_twoTasks) {
            const DeficitResult &r = m_deficit;
            p->fillPath(r.unter ? area(m_min, r.wert) : area(r.wert, m_max), Shade);
        } else {
            p->fillPath(area(m_min, deficitBoundary(n, m_dissociation.niveau)), BandGrey);
        }
        p->setPen(QPen(Ink, 1.5));
        p->setBrush(Qt::NoBrush);
        p->drawPath(curve);

        // The axis with its ticks.
        p->setPen(QPen(Ink, 1));
        p->drawLine(QPointF(plot.left(), axisY), QPointF(plot.right(), axisY));
        for (double v : tickValues(m_min, m_max, centre, m_twoTasks ? 1 : m_deficit.sd))
            p->drawLine(QPointF(lay.x(v), axisY), QPointF(lay.x(v), axisY + 4));

        auto markerLine = [&](double value, double topY, const QColor &colour, Qt::PenStyle style) {
            p->setPen(QPen(colour, 2, style));
            p->drawLine(QPointF(lay.x(value), axisY), QPointF(lay.x(value), topY));
        };
        const QFontMetricsF fm(chartFont());
        if (!m_twoTasks) {
            const DeficitResult &r = m_deficit;
            markerLine(r.wert, plot.top() - fm.height() - 3, Vermillion, Qt::SolidLine);
            if (r.intervallOk()) {
                const double x1 = lay.x(r.mittelwert + r.sd * r.zccUnten);
                const double x2 = lay.x(r.mittelwert + r.sd * r.zccOben);
                const double by = size.height() - Margin / 2 - fm.height() - BarHeight - 4;
                p->setPen(QPen(Blue, 1));
                p->setBrush(QColor(Blue.red(), Blue.green(), Blue.blue(), 90));
                p->drawRect(QRectF(x1, by, std::max(1.0, x2 - x1), BarHeight));
                p->drawLine(QPointF(lay.x(r.mittelwert + r.sd * r.zcc), by - 2),
                            QPointF(lay.x(r.mittelwert + r.sd * r.zcc), by + BarHeight + 2));
            }
        } else {
            const DissociationResult &r = m_dissociation;
            const double h = plot.height();
            const bool aLeft = r.zA <= r.zB;
            markerLine(deficitBoundary(n, r.niveau), plot.top() - fm.height() - 3, Ink, Qt::DashLine);
            markerLine(r.zA, axisY - h * (aLeft ? 0.78 : 0.55), Vermillion, Qt::SolidLine);
            markerLine(r.zB, axisY - h * (aLeft ? 0.55 : 0.78), Blue, Qt::SolidLine);
            // The difference as a double arrow.
            const double y = axisY - h * 0.3;
            const double xa = lay.x(r.zA), xb = lay.x(r.zB);
            p->setPen(QPen(Green, 2));
            p->drawLine(QPointF(xa, y), QPointF(xb, y));
            const double dir = xb >= xa ? 1 : -1;
            for (const auto &[x, d] : {std::pair{xa, dir}, std::pair{xb, -dir}}) {
                p->drawLine(QPointF(x, y), QPointF(x + 6 * d, y - 4));
                p->drawLine(QPointF(x, y), QPointF(x + 6 * d, y + 4));
            }
        }
    }
    p->setPen(Ink);
    for (const Label &l : lay.labels) {
        p->setFont(chartFont(l.bold));
        if (l.backed)
            p->fillRect(l.rect.adjusted(-1, 0, 1, 0), Qt::white);
        p->drawText(l.rect.adjusted(0, 0, 1, 0), (l.bold ? Qt::TextWordWrap : Qt::TextSingleLine) | Qt::AlignLeft | Qt::AlignTop,
                    l.text);
    }
    p->restore();
}

QImage ControlChart::image(const QSizeF &size, qreal scale) const
{
    QImage img((size * scale).toSize(), QImage::Format_ARGB32_Premultiplied);
    img.setDevicePixelRatio(scale);
    img.fill(Qt::white);
    QPainter p(&img);
    paint(&p, size);
    return img;
}

QString ControlChart::description() const
{
    if (!m_ok)
        return m_headings.join(QLatin1Char(' '));
    QString text;
    if (!m_twoTasks)
        text = QStringLiteral("Verteilung der Kontrollgruppe mit dem Wert der Person (%1) und dem Anteil der "
                              "Kontrollpopulation jenseits davon. ")
                   .arg(Chart::axisNumber(m_deficit.wert));
    else
        text = QStringLiteral("z-Werte der Person in Aufgabe A (%1) und B (%2) gegenüber der Kontrollgruppe, mit der "
                              "Grenze für ein Defizit. ")
                   .arg(number(m_dissociation.zA, 2), number(m_dissociation.zB, 2));
    return text + m_headings.join(QStringLiteral(". ")) + QLatin1Char('.');
}
