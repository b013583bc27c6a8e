#pragma once

#include <QColor>
#include <QIcon>
#include <QSize>
#include <QString>

// A small button picture drawn by the program: a rounded tile of the colour with the glyph in white,
// for picture buttons of windows below the main window (which draws its own toolbar pictures).
QIcon GlyphPicture(const QString &glyph, const QColor &colour, const QSize &size = QSize(20, 20));
