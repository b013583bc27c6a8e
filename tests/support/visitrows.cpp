/*
 * Builds one insert statement for the visits table out of a VisitRow, with its prescription lines
 * spread over numbered columns. VisitLine makes the cell list for one such line, and AddVisitRow
 * places those cells by position.
 */
#include "support/visitrows.h"

#include "tables/visits.h"
#include "text/text.h"

void AddVisitRow(DatabaseFixture &db, const VisitRow &v)
{
    using namespace 病历资料库;
    // `fields` and `values` are matched by position only, so a column added to one needs its value
    // at the same place in the other.
    QStringList fields = {门诊号,   就诊日期, 患者ID, 姓名,         姓名简码, 性别,    年龄, 住址,
                          电话,     参合证号, 体温,   心率,         收缩压,   舒张压,  主诉, 症状及体征,
                          临床诊断, 行数,     总金额, 医改价总金额, 欠费,     还款金额};
    // Arrears and repaid go in unquoted, so each must hold a valid SQL value such as 0 or null. 行数
    // is the number of lines plus 2: three lines give 5.
    QStringList values = {QString::number(v.number),
                          SqlQuote(v.date),
                          SqlQuote(v.patientId),
                          SqlQuote(v.name),
                          SqlQuote(PinyinInitials(v.name).toUpper()),
                          SqlQuote(v.sex),
                          SqlQuote(v.age),
                          SqlQuote(v.address),
                          SqlQuote(v.phone),
                          SqlQuote(v.card),
                          SqlQuote(v.temperature),
                          SqlQuote(v.heartRate),
                          v.systolic.isEmpty() ? QStringLiteral("null") : v.systolic,
                          v.diastolic.isEmpty() ? QStringLiteral("null") : v.diastolic,
                          SqlQuote(v.complaint),
                          SqlQuote(v.symptoms),
                          SqlQuote(v.diagnosis),
                          SqlQuote(QString::number(v.lines.size() + 2)),
                          SqlQuote(v.total),
                          SqlQuote(v.reformTotal),
                          v.arrears,
                          v.repaid};
    // When empty, the column is left out of the statement and takes its default.
    if (!v.repaidTime.isEmpty()) {
        fields << 还款时间;
        values << SqlQuote(v.repaidTime);
    }
    // Every prescription column is written, used or not. Lines and cells count from 1 in the
    // column names but from 0 in `v.lines`, and value() gives an empty text where a line has too
    // few cells.
    for (int line = 1; line <= PrescriptionLines; ++line)
        for (int cell = 1; cell <= CellsPerLine; ++cell) {
            fields << 处方(line, cell);
            values << SqlQuote(line <= v.lines.size() ? v.lines[line - 1].value(cell - 1) : QString());
        }
    db.Exec(QStringLiteral("insert into ") + Table + QStringLiteral(" (") + fields.join(QLatin1Char(',')) +
            QStringLiteral(") values (") + values.join(QLatin1Char(',')) + QStringLiteral(")"));
}

QStringList VisitLine(const QString &drugName, const QString &specification, const QString &quantity,
                      const QString &unit, const QString &usage, const QString &amount, const QString &reformAmount)
{
    // The order is that of the cell columns. Both unit prices and the last cell are fixed, and the
    // amounts are taken as passed, not computed from the quantity.
    return {drugName,
            specification,
            quantity,
            unit,
            QStringLiteral("2.50"),
            QStringLiteral("2.00"),
            usage,
            amount,
            reformAmount,
            QStringLiteral("12")};
}
