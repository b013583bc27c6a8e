#include "clinic/prescriptionline.h"

#include "session/session.h"
#include "ui/grid.h"

namespace {

using Field = QString PrescriptionLine::*;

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

std::optional<Money> PrescriptionLine::Amount(QString *reason) const
{
    return Money::Product(quantity, prescriptionPrice, reason);
}

std::optional<Money> PrescriptionLine::ReformAmount(QString *reason) const
{
    return Money::Product(quantity, reformPrice, reason);
}

QString AmountCellText(const std::optional<Money> &amount)
{
    return amount ? amount->ShortText() : QString();
}

void PrescriptionTotal::Add(int line, const std::optional<Money> &lineAmount, const QString &reason)
{
    if (!amount)
        return; // the first line without an amount is the one the user is told of
    if (!lineAmount) {
        amount.reset();
        problem = reason == MoneyNoNumberReason
                      ? QStringLiteral("处方第%1行的数量或单价不是数字，无法计算金额").arg(line)
                      : QStringLiteral("处方第%1行的金额超出金额范围").arg(line);
        return;
    }
    amount = amount->Plus(*lineAmount);
    if (!amount)
        problem = QStringLiteral("处方的总金额超出金额范围");
}

PrescriptionLine ReadPrescriptionLine(const Grid &grid, int row)
{
    PrescriptionLine line;
    for (int c = 0; c < PrescriptionLine::ColumnCount; ++c)
        line.SetCell(c, grid.CellText(row, c));
    return line;
}

void WritePrescriptionLine(Grid &grid, int row, const PrescriptionLine &line)
{
    for (int c = 0; c < PrescriptionLine::ColumnCount; ++c)
        grid.SetCell(row, c, line.Cell(c));
}
