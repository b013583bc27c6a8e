#pragma once

#include "text/money.h"

#include <QString>

#include <array>
#include <optional>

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

    // quantity x prescriptionPrice and quantity x reformPrice, to the cent: what the cells `amount` and
    // `reformAmount` show. NoNumber when the quantity or the price is no number, BeyondRange when the product
    // is past the range the program stores.
    MoneyResult Amount() const;
    MoneyResult ReformAmount() const;
};

// An amount as a line's cell shows it: its short text, or nothing when it cannot be worked out.
QString AmountCellText(const MoneyResult &amount);

// A total of a prescription's lines: its amount, or, when a line's amount on its side cannot be worked out
// or the sum is past the range the program stores, no amount and why.
struct PrescriptionTotal
{
    std::optional<Money> amount = Money();
    MoneyProblem trouble = MoneyProblem::None;
    QString problem;

    // Adds the amount of line `line` (from 1), or the problem that keeps it from having one.
    void Add(int line, const MoneyResult &lineAmount);
    bool IsBeyondRange() const { return trouble == MoneyProblem::BeyondRange; }
    // Two decimals, or the empty text when there is no amount.
    QString Text() const { return amount ? amount->Format() : QString(); }
};

// Row 0 of the prescription grid is the title row, row 1 the headings; line k stands in row k + 1.
constexpr int PrescriptionHeadingRows = 2;

// The grid shows the lines the window holds; it is written, never read back.
void WritePrescriptionLine(Grid &grid, int row, const PrescriptionLine &line);
