/*
 * Prepares typed number text and tests its size; both functions work on text alone.
 */
#include "pharmacy/numberbox.h"

#include "text/text.h"

#include <cmath>

namespace {

constexpr double LargestNumber = 1e15;

} // namespace

QString HalfWidthNumber(const QString &text)
{
    QString out = text.trimmed();
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        // Full-width 5 is 0xFF15; less 0xFEE0 it is 0x35, ASCII 5.
        if ((u >= 0xFF10 && u <= 0xFF19) || u == 0xFF0E || u == 0xFF0B || u == 0xFF0D)
            c = QChar(u - 0xFEE0);
    }
    return out;
}

bool NumberFits(const QString &text)
{
    return std::fabs(Convert::ToNumber(text)) < LargestNumber;
}
