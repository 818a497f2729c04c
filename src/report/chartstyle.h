#pragma once

// What the charts share: their colours and their font.

#include <QColor>
#include <QFont>

namespace ChartStyle {

// Colours that people with any common colour-vision deficiency tell apart
// (Okabe and Ito's set); each chart pairs them with a shape or fill pattern
// of its own, so that a grey print keeps them apart too.
inline const QColor Ink(0x1a, 0x1a, 0x1a);
inline const QColor Blue(0x00, 0x72, 0xb2);
inline const QColor Vermillion(0xd5, 0x5e, 0x00);
inline const QColor Orange(0xe6, 0x9f, 0x00);
inline const QColor Green(0x00, 0x9e, 0x73);

// The charts' text at `pixels`: numbers and names as they are, without
// ligatures that a PDF or SVG reader would have to take apart again.
inline QFont font(double pixels, bool bold = false)
{
    QFont f;
    f.setPixelSize(int(pixels));
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

} // namespace ChartStyle
