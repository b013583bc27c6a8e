#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <vector>

class Database;
struct sqlite3_stmt;

// The result of one statement on a window's connection, walked record by record.
// A select is run when its rows are first needed and its rows are then held here, so no statement
// stays open between calls (an open statement would keep an old view of the file and hide what
// other windows have since written). A select that is only used to add a record never reads a row.
class RecordSet
{
public:
    // What Open is given, with the old platform's values.
    enum class Kind { Sql = 1, Table = 2 };

    RecordSet() = default;
    explicit RecordSet(Database &db) { Attach(db); }
    ~RecordSet();
    RecordSet(const RecordSet &) = delete;
    RecordSet &operator=(const RecordSet &) = delete;

    void Attach(Database &db);
    // Kind 1: an SQL statement (select; delete and update run at once and yield no rows).
    // Kind 2: a table name; the set holds all its rows in table order.
    [[nodiscard]] bool Open(const QString &text, Kind kind = Kind::Sql);
    void Close();

    int RecordCount();
    void MoveNext();
    // True while there is a current record.
    bool HasRecord();

    // Reads give an empty text or 0 when there is no current record. A field that is not in the result
    // is a fault: it reads as empty, sets LastError and asserts in debug builds.
    QString ReadText(const QString &field);
    // Position p (from 1) is the p-th column of the result (for "select *" the p-th field of the table),
    // for reading and writing alike; 0 or a position past the last column reads empty, and fails a write.
    QString ReadText(int position);
    qint64 ReadInteger(const QString &field);
    double ReadDouble(const QString &field);

    [[nodiscard]] bool AddNew();
    bool WriteText(const QString &field, const QString &text);
    // Writes the table field of result column p (see ReadText(int)).
    bool WriteText(int position, const QString &text);
    bool WriteInteger(const QString &field, qint64 value);
    bool WriteDateTime(const QString &field, const QDateTime &value);
    // Stores the current record: the new one after AddNew, or the writes into a selected one.
    [[nodiscard]] bool Update();
    [[nodiscard]] bool DeleteAll();

    // The reason of the last failure of this set: an open, a read (RecordCount and the reads after it
    // give no rows then; a failed read is never an empty result) or a write. Empty after a success.
    QString LastError() const { return m_lastError; }
    // True when the rows could not be read (or the open failed): check after RecordCount.
    bool ReadFailed() const { return m_readFailed; }
    // Before the first read: only these fields of the result are read from the file (and the row id);
    // a long list of a wide table then costs what its shown fields cost. Reading another field fails.
    void KeepOnly(const QStringList &fields);
    // When set, told of every statement whose rows are read for some of their columns only, with those
    // columns (the benchmark's bare side reads the same).
    using KeptColumnsHook = void (*)(sqlite3_stmt *statement, const std::vector<int> &columns);
    static void SetKeptColumnsHook(KeptColumnsHook hook);

private:
    friend class Database;
    bool Fail(const QString &error);
    bool EnsureLoaded();
    void ResetResult();
    int FieldIndex(const QString &field);
    int PositionIndex(int position);
    const char *Cell(int column, int *type, int *length);
    void LocateCurrent();
    bool WriteValue(int tableColumn, const QVariant &value);
    bool PrepareWrite();

    Database *m_db = nullptr;
    sqlite3_stmt *m_stmt = nullptr;
    QString m_lastError;

    // What the open statement reads.
    QString m_table; // the one table the statement reads, when it reads one
    bool m_hasRowId = false;
    bool m_loaded = false;
    QStringList m_names; // result columns (without the row id)
    QHash<QString, int> m_nameIndex;
    std::vector<char> m_kept; // per result column (row id included); empty: every column

    // Rows, packed: per cell a type byte then its value.
    QByteArray m_data;
    std::vector<qsizetype> m_rowStart;
    int m_current = 0;
    int m_locatedRow = -1;
    std::vector<qsizetype> m_cellOffsets;

    // A record being written.
    bool m_adding = false;
    bool m_writeFailed = false;
    bool m_readFailed = false;
    QHash<int, QVariant> m_pending;
};
