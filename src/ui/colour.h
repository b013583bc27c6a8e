#pragma once

#include <QColor>

// Colours come as Windows BGR values, 0x00BBGGRR: 255 is red, 0xFF0000 blue.
inline QColor ColourFromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

// Stands for the platform's own colour of a control (no BGR value has these top bits).
constexpr quint32 SystemDefaultColour = 0xFF000000u;
