#pragma once

// Records of the table layer as the tests compare them.

#include "db/listquery.h"

#include <QString>
#include <QStringList>
#include <QTest>

// One field of every record, in the records' order.
template <class Rows, class Record> QStringList Fields(const Rows &rows, QString Record::*field)
{
    QStringList texts;
    for (const Record &row : rows)
        texts << row.*field;
    return texts;
}

// One field of every row of a list, read to its end a few rows at a time, so that every page after the
// first begins where the one before ended. Fails the test when a page cannot be read.
inline QStringList ListField(ListQuery &list, const QString &field, int pageRows = 3)
{
    QStringList texts;
    const int column = list.FieldIndex(field);
    if (column < 0) {
        QTest::qFail(qPrintable(QStringLiteral("the list does not read %1").arg(field)), __FILE__, __LINE__);
        return texts;
    }
    while (!list.AtEnd()) {
        QList<QStringList> rows;
        QString error;
        if (!list.ReadMore(pageRows, &rows, &error)) {
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
            break;
        }
        for (const QStringList &row : std::as_const(rows))
            texts << row[column];
    }
    return texts;
}
