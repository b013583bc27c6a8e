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
