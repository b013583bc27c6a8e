#pragma once

#include <QString>

// Numbers typed into the stock windows' boxes.

// Full-width digits, point and signs typed with a Chinese input method, as their ASCII forms; blanks
// around the number dropped.
QString HalfWidthNumber(const QString &text);

// True when the number text (ASCII) is small enough to be kept exactly: beyond 15 digits a number is
// rounded, and whole numbers of 20 digits no longer fit the stock's integer counts.
bool NumberFits(const QString &text);
