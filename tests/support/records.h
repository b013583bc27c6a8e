#pragma once

// Records of the table layer as the tests compare them.

#include "db/listquery.h"

#include <QString>
#include <QStringList>
#include <QTest>

#include <span>
#include <vector>

// One field of every record, in the records' order.
template <class Rows, class Record> QStringList Fields(const Rows &rows, QString Record::*field)
{
    QStringList texts;
    for (const Record &row : rows)
        texts << row.*field;
    return texts;
}

// The rows of a list as a window reads them: its ids in its order, then its rows by id `pageRows` at a time,
// every id found. Fails the test when a read fails.
inline QList<QStringList> ListRows(ListQuery &list, int pageRows = 3)
{
    QList<QStringList> rows;
    std::vector<qint64> ids;
    QString error;
    if (!list.ReadIds(*list.Connection(), &ids, &error)) {
        QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        return rows;
    }
    for (size_t at = 0; at < ids.size(); at += size_t(pageRows)) {
        const std::span<const qint64> page(ids.data() + at, qMin(ids.size() - at, size_t(pageRows)));
        QHash<qint64, QStringList> read;
        qint64 mark = 0;
        if (!list.ReadRows(page, &read, &mark, &error)) {
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
            return rows;
        }
        for (const qint64 id : page) {
            if (!read.contains(id)) {
                QTest::qFail(qPrintable(QStringLiteral("row %1 of the list not read").arg(id)), __FILE__, __LINE__);
                return rows;
            }
            rows << read.value(id);
        }
    }
    return rows;
}

// One field of every row of a list, read as ListRows reads them.
inline QStringList ListField(ListQuery &list, const QString &field, int pageRows = 3)
{
    QStringList texts;
    const int column = list.FieldIndex(field);
    if (column < 0) {
        QTest::qFail(qPrintable(QStringLiteral("the list does not read %1").arg(field)), __FILE__, __LINE__);
        return texts;
    }
    for (const QStringList &row : ListRows(list, pageRows))
        texts << row[column];
    return texts;
}
