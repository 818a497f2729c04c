#pragma once

#include <QColor>
#include <QPainterPath>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>

// The pop-up window of one tip: a frameless tool-tip window bound to one
// control. It watches the control's mouse events itself, shows after the
// delay and hides after the visible time, much like a system tool-tip
// control does once a tool has been added to it.
class TipWindow : public QWidget
{
    Q_OBJECT

public:
    TipWindow(QWidget *tool, bool balloon, bool centered, int visibleTime, int delayTime);
    ~TipWindow() override;

    // Settings that may change while the window lives.
    void setTitle(int icon, const QString &title);
    void setTipText(const QString &text);
    void setTextColor(const QColor &color);
    void setBackgroundColor(const QColor &color);

    // What the window was made with and shows now.
    QWidget *tool() const { return m_tool; }
    bool isBalloon() const { return m_balloon; }
    bool isCentered() const { return m_centered; }
    int visibleTime() const { return m_visibleTime; }
    int delayTime() const { return m_delayTime; }
    int titleIcon() const { return m_icon; }
    QString title() const { return m_title; }
    QString tipText() const { return m_text; }
    QStringList lines() const { return m_lines; }
    QColor textColor() const;
    QColor backgroundColor() const;
    // True when the tail points up, i.e. the balloon hangs below its anchor.
    bool tailUp() const { return m_tailUp; }
    // The global point the tail (or, for a plain tip, the top edge) refers to.
    QPoint anchor() const { return m_anchor; }

    // Shows the tip as the hover would: at the pointer, or centred below
    // the control. Starts the visible time.
    void popUp();
    void popDown();
    // Shows the tip centred below the control, as when the keyboard moves
    // the focus into it; it hides when the focus leaves or its time is up.
    void popUpForKeyboard();
    bool shownForKeyboard() const { return isVisible() && m_shownForKeyboard; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void popUpAt(bool keyboard);
    QSize bodySize() const;
    void placeAt(const QPoint &anchor);
    void updateShape();

    QPointer<QWidget> m_tool;
    const bool m_balloon;
    const bool m_centered;
    const int m_visibleTime;
    const int m_delayTime;

    int m_icon = 0;
    QString m_title;
    QString m_text;
    QStringList m_lines;
    QColor m_textColor;       // invalid: the tool-tip palette's colour
    QColor m_backgroundColor; // invalid: the tool-tip palette's colour

    QTimer m_delayTimer;
    QTimer m_visibleTimer;
    QTimer m_pointerWatch;
    bool m_hadItsTime = false; // shown and timed out, or cancelled by a click
    bool m_shownForKeyboard = false;

    QPoint m_anchor;
    bool m_tailUp = true;
    int m_tailX = 0; // x of the tail's tip inside the window
    QPainterPath m_outline;
};

// A hint bound to one control, shown as a balloon or a plain tool tip, with an
// optional title and icon. The properties keep what was set; which of them
// reach a live tip window, and when, follows the rules below each setter.
// Colours are Windows colour values, 0x00BBGGRR.
class CTooltip
{
public:
    CTooltip();
    ~CTooltip();
    CTooltip(const CTooltip &) = delete;
    CTooltip &operator=(const CTooltip &) = delete;

    // 1 balloon, any other value a plain rectangle; used by the next Create.
    int Style() const { return m_style; }
    void setStyle(int vData) { m_style = vData; }

    // Centred below the control instead of at the pointer; next Create.
    bool Centered() const { return m_centered; }
    void setCentered(bool vData) { m_centered = vData; }

    // Makes a fresh tip window bound to ParentHwnd, replacing any earlier one.
    void Create(QWidget *ParentHwnd);

    // 0 none, 1 information, 2 warning, 3 error.
    int Icon() const { return m_icon; }
    void setIcon(int vData);

    int ForeColor() const { return m_foreColor; }
    void setForeColor(int vData);

    QString Title() const { return m_title; }
    void setTitle(const QString &vData);

    int BackColor() const { return m_backColor; }
    void setBackColor(int vData);

    // Lines separated by CR LF.
    QString TipText() const { return m_tipText; }
    void setTipText(const QString &vData);

    void Destroy();

    int VisibleTime() const { return m_visibleTime; }
    void setVisibleTime(int lData) { m_visibleTime = lData; }

    int DelayTime() const { return m_delayTime; }
    void setDelayTime(int lData) { m_delayTime = lData; }

    // The live tip window, nullptr when there is none.
    TipWindow *tipWindow() const { return m_tip; }
    // The control passed to the last Create.
    QWidget *parentControl() const { return m_parent; }

    static QColor colorFromColorRef(int colorRef);

private:
    int m_backColor = 0;
    QString m_title;
    int m_foreColor = 0;
    int m_icon = 0;
    bool m_centered = false;
    int m_style = 0;
    QString m_tipText;
    int m_visibleTime = 5000;
    int m_delayTime = 500;
    QPointer<TipWindow> m_tip;
    QPointer<QWidget> m_parent;
};
