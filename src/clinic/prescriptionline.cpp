/*
 * Ties a prescription line's text fields to grid columns by number and works out amounts from the
 * quantity and price texts. A line's amount travels as a result that holds either money or a
 * problem, and the running total keeps the first problem it meets and takes in no line after it.
 */
#include "clinic/prescriptionline.h"

#include "session/session.h"
#include "ui/grid.h"

namespace {

using Field = QString PrescriptionLine::*;

// Cell and SetCell index this table by column number, so its order must follow the Column enum:
// entry 3 is quantity because QuantityColumn is 3.
constexpr std::array<Field, PrescriptionLine::ColumnCount> Fields = {
    &PrescriptionLine::lineNo,       &PrescriptionLine::drugName, &PrescriptionLine::specification,
    &PrescriptionLine::quantity,     &PrescriptionLine::unit,     &PrescriptionLine::prescriptionPrice,
    &PrescriptionLine::reformPrice,  &PrescriptionLine::usage,    &PrescriptionLine::amount,
    &PrescriptionLine::reformAmount, &PrescriptionLine::drugId,
};

} // namespace

QString PrescriptionLine::Cell(int c) const
{
    if (c < 0 || c >= ColumnCount)
        return QString();
    return this->*Fields[c];
}

void PrescriptionLine::SetCell(int c, const QString &text)
{
    if (c >= 0 && c < ColumnCount)
        this->*Fields[c] = text;
}

MoneyResult PrescriptionLine::Amount() const
{
    return Money::StoredProduct(quantity, prescriptionPrice);
}

MoneyResult PrescriptionLine::ReformAmount() const
{
    return Money::StoredProduct(quantity, reformPrice);
}

QString AmountCellText(const MoneyResult &amount)
{
    return amount ? amount.Amount()->ShortText() : QString();
}

void PrescriptionTotal::Add(int line, const MoneyResult &lineAmount)
{
    if (!amount)
        return; // the first line without an amount is the one the user is told of
    if (!lineAmount) {
        amount.reset();
        trouble = lineAmount.Problem();
        problem = lineAmount.IsBeyondRange() ? QStringLiteral("处方第%1行的金额").arg(line) + MoneyRangeReason()
                                             : QStringLiteral("处方第%1行的数量或单价不是数字，无法计算金额").arg(line);
        return;
    }
    // When the sum is out of range the total loses its amount, and that empty amount is what makes
    // later calls return at the top.
    const MoneyResult sum = amount->StoredPlus(*lineAmount.Amount());
    amount = sum.Amount();
    if (!sum) {
        trouble = MoneyProblem::BeyondRange;
        problem = QStringLiteral("处方的总金额") + MoneyRangeReason();
    }
}

void WritePrescriptionLine(Grid &grid, int row, const PrescriptionLine &line)
{
    for (int c = 0; c < PrescriptionLine::ColumnCount; ++c)
        grid.SetCell(row, c, line.Cell(c));
}
