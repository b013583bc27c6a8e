#pragma once

// Records of the table layer as the tests compare them.

#include <QString>
#include <QStringList>

// One field of every record, in the records' order.
template <class Rows, class Record> QStringList Fields(const Rows &rows, QString Record::*field)
{
    QStringList texts;
    for (const Record &row : rows)
        texts << row.*field;
    return texts;
}
