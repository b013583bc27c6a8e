#pragma once

#include <QString>

// Ten years of a busy village clinic, written into a database file of the delivered schema:
// 50,000 patients, 200,000 visits of 1 to 14 lines, 5,000 dictionary drugs with their stock rows,
// 50,000 stock-in lines, 300 suppliers and 20,000 scheme members. A fixed seed and a fixed salt
// make two runs write the same file.
struct ClinicDataSize
{
    int patients = 50000;
    int visits = 200000;
    int drugs = 5000;
    int stockInLines = 50000;
    int suppliers = 300;
    int schemeMembers = 20000;
};

// The patient planted for the look-up benchmark: a name of its own, with exactly 50 visits.
inline const QString BenchPatientName = QStringLiteral("欧阳明远");
constexpr int BenchPatientVisits = 50;

bool GenerateClinicData(const QString &path, const QString &password, const ClinicDataSize &size,
                        QString *error = nullptr);
