#pragma once

#include <QDate>
#include <QString>

// Years of a busy village clinic, written into a database file of the delivered schema. The default is
// ten years: 50,000 patients, 200,000 visits of 1 to 14 lines, 5,000 dictionary drugs with their stock
// rows, 50,000 stock-in lines, 300 suppliers and 20,000 scheme members. The visits have a real clinic's
// shape: more each year than the year before, fewer on Sundays, most in winter. A fixed seed and a fixed
// salt make two runs with the same size and last day write the same file.
struct ClinicDataSize
{
    int years = 10;
    int patients = 50000;
    int visits = 200000;
    int drugs = 5000;
    int stockInLines = 50000;
    int suppliers = 300;
    int schemeMembers = 20000;
    // The day of the last visits; invalid: today.
    QDate lastDay;

    // The sizes of `years` years of the same clinic (the dictionary does not grow with the years).
    static ClinicDataSize ForYears(int years);
};

// The patient planted for the look-up benchmark: a name of its own, with exactly 50 visits.
inline const QString BenchPatientName = QStringLiteral("欧阳明远");
constexpr int BenchPatientVisits = 50;
// Namesakes the name look-up meets: this many patients share this name (no other patient has it).
inline const QString BenchNamesakeName = QStringLiteral("张秀英");
constexpr int BenchNamesakes = 6;

// How busy a day is, relative to an ordinary weekday of the first year: year-on-year growth, a Sunday
// at 40 %, a winter peak and a summer trough. `first` is the first day of the data.
double VisitWeight(const QDate &first, const QDate &day);

bool GenerateClinicData(const QString &path, const QString &password, const ClinicDataSize &size,
                        QString *error = nullptr);
