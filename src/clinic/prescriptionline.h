#pragma once

#include <QString>

#include <array>

class Grid;

// One drug line of a prescription: a row of the reception's prescription grid (columns 0 to 10) and,
// without its line number, ten text cells of a stored visit.
struct PrescriptionLine
{
    enum Column {
        LineNoColumn = 0,
        DrugNameColumn,
        SpecificationColumn,
        QuantityColumn,
        UnitColumn,
        PrescriptionPriceColumn,
        ReformPriceColumn,
        UsageColumn,
        AmountColumn,
        ReformAmountColumn,
        DrugIdColumn,
        ColumnCount
    };

    QString lineNo;
    QString drugName;
    QString specification;
    QString quantity;
    QString unit;
    QString prescriptionPrice;
    QString reformPrice;
    QString usage;
    QString amount;
    QString reformAmount;
    QString drugId;

    // The cell of grid column c (0 to 10); also stored cell c of a visit for c = 1..10.
    QString Cell(int c) const;
    void SetCell(int c, const QString &text);
};

// Row 0 of the prescription grid is the title row, row 1 the headings; line k stands in row k + 1.
constexpr int PrescriptionHeadingRows = 2;

PrescriptionLine ReadPrescriptionLine(const Grid &grid, int row);
void WritePrescriptionLine(Grid &grid, int row, const PrescriptionLine &line);
