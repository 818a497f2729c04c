#include "ctooltip.h"

#include <QCursor>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QToolTip>

namespace {

// Balloon geometry in pixels.
constexpr int kRadius = 8;
constexpr int kTailHeight = 14;
constexpr int kTailWidth = 16;
constexpr int kTailOffset = 20;   // tail distance from the balloon's left edge
constexpr int kPointerGap = 20;   // a plain tip keeps clear of the pointer
constexpr int kIconSize = 16;
constexpr int kIconGap = 6;
constexpr int kHeaderGap = 6;

// What a tool-tip control does with a negative time: fall back to its default.
constexpr int kDefaultDelay = 500;
constexpr int kDefaultVisible = 5000;

QStyle::StandardPixmap pixmapForIcon(int icon)
{
    switch (icon) {
    case 2:
        return QStyle::SP_MessageBoxWarning;
    case 3:
        return QStyle::SP_MessageBoxCritical;
    default:
        return QStyle::SP_MessageBoxInformation;
    }
}

bool hasIcon(int icon)
{
    return icon >= 1 && icon <= 3;
}

// Space between the border and the text: a balloon's rounded corners need more.
QSize textMargins(bool balloon)
{
    return balloon ? QSize(10, 7) : QSize(4, 3);
}

// The height of the line with the icon and the bold title; 0 without either.
int headerHeight(int icon, const QString &title, const QFontMetrics &bold)
{
    return qMax(hasIcon(icon) ? kIconSize : 0, title.isEmpty() ? 0 : bold.height());
}

// Where the control is on the screen, to test the pointer against.
QRect globalRect(const QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

} // namespace

// ---------------------------------------------------------------- TipWindow

TipWindow::TipWindow(QWidget *tool, bool balloon, bool centered, int visibleTime, int delayTime)
    : QWidget(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput)
    , m_tool(tool)
    , m_balloon(balloon)
    , m_centered(centered)
    , m_visibleTime(visibleTime < 0 ? kDefaultVisible : visibleTime)
    , m_delayTime(delayTime < 0 ? kDefaultDelay : delayTime)
{
    setObjectName(QStringLiteral("CTooltipWindow"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    setAttribute(Qt::WA_QuitOnClose, false);
    setPalette(QToolTip::palette());
    setFont(QToolTip::font());

    m_delayTimer.setSingleShot(true);
    m_visibleTimer.setSingleShot(true);
    connect(&m_delayTimer, &QTimer::timeout, this, &TipWindow::popUp);
    // Where the tip cannot be made transparent for the mouse, it takes the
    // pointer from the control when it appears under it, and the control
    // never hears that the pointer left. So while the tip shows, it looks
    // for itself.
    m_pointerWatch.setInterval(100);
    connect(&m_pointerWatch, &QTimer::timeout, this, [this] {
        if (!m_tool || !globalRect(m_tool).contains(QCursor::pos())) {
            m_hadItsTime = false;
            popDown();
        }
    });
    connect(&m_visibleTimer, &QTimer::timeout, this, [this] {
        m_hadItsTime = true;
        popDown();
    });

    if (m_tool)
        m_tool->installEventFilter(this);
}

TipWindow::~TipWindow()
{
    if (m_tool)
        m_tool->removeEventFilter(this);
}

void TipWindow::setTitle(int icon, const QString &title)
{
    m_icon = icon;
    m_title = title;
    if (isVisible())
        placeAt(m_anchor);
}

void TipWindow::setTipText(const QString &text)
{
    m_text = text;
    // CR LF separates the lines; a lone LF or CR is taken as a break as well
    // rather than drawn as a box.
    static const QRegularExpression breaks(QStringLiteral("\r\n|\n|\r"));
    m_lines = text.isEmpty() ? QStringList() : text.split(breaks);
    if (isVisible())
        placeAt(m_anchor);
}

void TipWindow::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

void TipWindow::setBackgroundColor(const QColor &color)
{
    m_backgroundColor = color;
    update();
}

QColor TipWindow::textColor() const
{
    return m_textColor.isValid() ? m_textColor : palette().color(QPalette::ToolTipText);
}

QColor TipWindow::backgroundColor() const
{
    return m_backgroundColor.isValid() ? m_backgroundColor : palette().color(QPalette::ToolTipBase);
}

QSize TipWindow::bodySize() const
{
    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(font());
    const QFontMetrics bfm(bold);

    int width = 0;
    int height = 0;
    const bool header = !m_title.isEmpty() || hasIcon(m_icon);
    if (header) {
        if (hasIcon(m_icon))
            width += kIconSize + (m_title.isEmpty() ? 0 : kIconGap);
        width += bfm.horizontalAdvance(m_title);
        height = headerHeight(m_icon, m_title, bfm);
    }
    if (!m_lines.isEmpty()) {
        if (header)
            height += kHeaderGap;
        for (const QString &line : m_lines)
            width = qMax(width, fm.horizontalAdvance(line));
        height += m_lines.size() * fm.lineSpacing();
    }
    const QSize margins = textMargins(m_balloon);
    return QSize(width + 2 * margins.width(), height + 2 * margins.height());
}

void TipWindow::popUp()
{
    popUpAt(false);
}

void TipWindow::popUpForKeyboard()
{
    popUpAt(true);
}

void TipWindow::popUpAt(bool keyboard)
{
    m_delayTimer.stop();
    if (!m_tool || !m_tool->isVisible())
        return;
    if (m_lines.isEmpty() && m_title.isEmpty())
        return; // nothing to say

    // The keyboard has no pointer to point at: such a tip hangs centred
    // below the control and lives until its time is up or the focus leaves.
    m_shownForKeyboard = keyboard;
    QPoint below;
    QPoint above;
    if (m_centered || keyboard) {
        const QRect r = globalRect(m_tool);
        below = QPoint(r.center().x(), r.bottom() + 1);
        above = QPoint(r.center().x(), r.top());
    } else {
        const QPoint pointer = QCursor::pos(m_tool->screen());
        below = m_balloon ? pointer : pointer + QPoint(0, kPointerGap);
        above = pointer;
    }

    // Hang below the anchor; flip above it when the screen ends first.
    m_tailUp = true;
    m_anchor = below;
    placeAt(below);
    const QScreen *screen = QGuiApplication::screenAt(below);
    if (!screen)
        screen = m_tool->screen();
    const QRect avail = screen->availableGeometry();
    if (geometry().bottom() > avail.bottom() && above.y() - height() >= avail.top()) {
        m_tailUp = false;
        m_anchor = above;
        placeAt(above);
    }

    show();
    m_visibleTimer.start(m_visibleTime);
    if (!keyboard)
        m_pointerWatch.start();
}

void TipWindow::popDown()
{
    m_visibleTimer.stop();
    m_pointerWatch.stop();
    hide();
}

void TipWindow::placeAt(const QPoint &anchor)
{
    const QSize body = bodySize();
    const int tail = m_balloon ? kTailHeight : 0;
    const QSize total(body.width(), body.height() + tail);

    const QScreen *screen = QGuiApplication::screenAt(anchor);
    if (!screen && m_tool)
        screen = m_tool->screen();
    const QRect avail = screen ? screen->availableGeometry() : QRect(QPoint(0, 0), total);

    int x;
    if (m_centered)
        x = anchor.x() - total.width() / 2;
    else
        x = m_balloon ? anchor.x() - kTailOffset : anchor.x();
    x = qMax(avail.left(), qMin(x, avail.right() + 1 - total.width()));
    const int y = m_tailUp ? anchor.y() : anchor.y() - total.height();

    m_tailX = qBound(kRadius + 1, anchor.x() - x, qMax(kRadius + 1, total.width() - kRadius - 1));
    setGeometry(QRect(QPoint(x, y), total));
    updateShape();
    update();
}

void TipWindow::updateShape()
{
    const int w = width();
    const int h = height();
    QPainterPath path;
    if (!m_balloon) {
        path.addRect(QRectF(0, 0, w, h));
        m_outline = path;
        clearMask();
        return;
    }

    const int bodyTop = m_tailUp ? kTailHeight : 0;
    const int bodyBottom = m_tailUp ? h : h - kTailHeight;
    path.addRoundedRect(QRectF(0, bodyTop, w, bodyBottom - bodyTop), kRadius, kRadius);

    // The tail leans towards the balloon's middle, so it never leaves the body.
    const bool leanRight = m_tailX + kTailWidth <= w - kRadius;
    const qreal baseA = m_tailX;
    const qreal baseB = leanRight ? m_tailX + kTailWidth : m_tailX - kTailWidth;
    QPainterPath tail;
    if (m_tailUp) {
        tail.moveTo(m_tailX, 0);
        tail.lineTo(baseB, bodyTop + 1);
        tail.lineTo(baseA, bodyTop + 1);
    } else {
        tail.moveTo(m_tailX, h);
        tail.lineTo(baseB, bodyBottom - 1);
        tail.lineTo(baseA, bodyBottom - 1);
    }
    tail.closeSubpath();
    m_outline = path.united(tail).simplified();

    // Without a compositor a window has no transparent pixels: cut it to shape.
    setMask(QRegion(m_outline.toFillPolygon().toPolygon()));
}

void TipWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor fg = textColor();
    const QColor bg = backgroundColor();

    if (m_balloon) {
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(m_outline, bg);
        // Half of a 2-pixel pen lies outside the mask: one pixel of border shows.
        p.strokePath(m_outline, QPen(fg, 2));
    } else {
        p.fillRect(rect(), bg);
        p.setPen(fg);
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }

    const QSize margins = textMargins(m_balloon);
    int y = margins.height() + (m_balloon && m_tailUp ? kTailHeight : 0);
    const int x = margins.width();

    QFont bold = font();
    bold.setBold(true);
    const QFontMetrics fm(font());
    const QFontMetrics bfm(bold);

    p.setPen(fg);
    const bool header = !m_title.isEmpty() || hasIcon(m_icon);
    if (header) {
        const int header = headerHeight(m_icon, m_title, bfm);
        int tx = x;
        if (hasIcon(m_icon)) {
            const QIcon icon = style()->standardIcon(pixmapForIcon(m_icon), nullptr, this);
            icon.paint(&p, QRect(x, y + (header - kIconSize) / 2, kIconSize, kIconSize));
            tx += kIconSize + kIconGap;
        }
        if (!m_title.isEmpty()) {
            p.setFont(bold);
            p.drawText(tx, y + (header - bfm.height()) / 2 + bfm.ascent(), m_title);
            p.setFont(font());
        }
        y += header;
        if (!m_lines.isEmpty())
            y += kHeaderGap;
    }
    for (const QString &line : std::as_const(m_lines)) {
        p.drawText(x, y + fm.ascent(), line);
        y += fm.lineSpacing();
    }
}

bool TipWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_tool)
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::Enter:
        // Once a tip has had its time, it waits for the pointer to leave.
        if (!isVisible() && !m_hadItsTime)
            m_delayTimer.start(m_delayTime);
        break;
    case QEvent::Leave:
        // A tip that appears under the pointer may take the pointer from the
        // control on some window systems; that is no leaving.
        if (isVisible() && globalRect(m_tool).contains(QCursor::pos()))
            break;
        m_hadItsTime = false;
        m_delayTimer.stop();
        popDown();
        break;
    case QEvent::Hide:
        m_hadItsTime = false;
        m_delayTimer.stop();
        popDown();
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        m_hadItsTime = true;
        m_delayTimer.stop();
        popDown();
        break;
    case QEvent::FocusIn: {
        // Keyboard users reach the control without hovering over it.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
             || reason == Qt::ShortcutFocusReason)
            && !isVisible())
            popUpForKeyboard();
        break;
    }
    case QEvent::FocusOut:
        if (m_shownForKeyboard)
            popDown();
        break;
    case QEvent::ToolTip:
        return true; // this tip replaces the control's own tool tip
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// ----------------------------------------------------------------- CTooltip

CTooltip::CTooltip() = default;

CTooltip::~CTooltip()
{
    Destroy();
}

QColor CTooltip::colorFromColorRef(int colorRef)
{
    const auto v = static_cast<quint32>(colorRef);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

void CTooltip::Create(QWidget *ParentHwnd)
{
    Destroy();
    m_parent = ParentHwnd;

    auto *tip = new TipWindow(ParentHwnd, m_style == 1, m_centered, m_visibleTime, m_delayTime);
    tip->setTipText(m_tipText);
    // At creation a title or an icon alone is enough.
    if (!m_title.isEmpty() || m_icon != 0)
        tip->setTitle(m_icon, m_title);
    // 0 means "not set" here; the setters, in contrast, apply 0 as black.
    if (m_foreColor != 0)
        tip->setTextColor(colorFromColorRef(m_foreColor));
    if (m_backColor != 0)
        tip->setBackgroundColor(colorFromColorRef(m_backColor));
    m_tip = tip;
}

void CTooltip::Destroy()
{
    if (m_tip) {
        delete m_tip.data();
        m_tip = nullptr;
    }
}

void CTooltip::setIcon(int vData)
{
    m_icon = vData;
    if (m_tip && !m_title.isEmpty() && m_icon != 0)
        m_tip->setTitle(m_icon, m_title);
}

void CTooltip::setTitle(const QString &vData)
{
    m_title = vData;
    if (m_tip && !m_title.isEmpty() && m_icon != 0)
        m_tip->setTitle(m_icon, m_title);
}

void CTooltip::setForeColor(int vData)
{
    m_foreColor = vData;
    if (m_tip)
        m_tip->setTextColor(colorFromColorRef(vData));
}

void CTooltip::setBackColor(int vData)
{
    m_backColor = vData;
    if (m_tip)
        m_tip->setBackgroundColor(colorFromColorRef(vData));
}

void CTooltip::setTipText(const QString &vData)
{
    m_tipText = vData;
    if (m_tip)
        m_tip->setTipText(vData);
}
