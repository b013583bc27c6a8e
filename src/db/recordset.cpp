/*
 * Runs a statement on a Database connection and offers its rows as a set with a current record
 * that can be read, changed and deleted. Open only prepares a select; the first call that needs
 * rows makes EnsureLoaded read them all into one byte buffer, so KeepOnly has to come between the
 * two. Reads find a cell through LocateCurrent and convert it to the type asked for. Writes gather
 * in m_pending until Update sends them as one insert or update, which finds its row by the row id
 * read as column 0. The translated statements are kept in a store shared by all threads under a
 * lock.
 */
#include "db/recordset.h"

#include "db/database.h"
#include "db/jetsql.h"
#include "db/reason.h"
#include "text/text.h"

#include <QRegularExpression>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>

namespace {

// The tag byte that starts each cell in m_data. An integer or real is followed by 8 bytes, a text
// by a 4-byte length and its UTF-8 bytes, a null by nothing; the text "ab" thus takes 1 + 4 + 2 =
// 7 bytes. EnsureLoaded writes this layout, and LocateCurrent and Cell walk it, so they must
// change together.
enum CellType : char { CellNull = 0, CellInteger = 1, CellReal = 2, CellText = 3 };

// Called by EnsureLoaded before the first row is read, and only for a set narrowed by KeepOnly.
RecordSet::KeptColumnsHook g_keptColumnsHook = nullptr;

// "select <fields> from <table> [where ...] [order by ...]" over one table: the form whose rows
// can be changed. The row id is read alongside so that Update can find the row again.
// Made once and never destroyed: a connection of another thread may still open a statement while the process's
// statics go.
const QRegularExpression &SingleTableSelect()
{
    // Anything whose result rows might not be single rows of one table must fail to match:
    // distinct, top, parentheses among the fields, a second table after a comma, and join, group
    // or union in the rest. "select a from T where b=1" matches, "select count(*) from T" does
    // not.
    static const QRegularExpression &re = *new QRegularExpression(
        QStringLiteral("^\\s*select\\s+(?!distinct\\b)(?!top\\b)([^()]*?)\\s+from\\s+([^\\s,()]+)\\s*"
                       "(?:(?:where|order)\\b(?:(?!\\bjoin\\b|\\bgroup\\b|\\bunion\\b).)*)?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    return re;
}

QString Unbracket(QString name)
{
    // "[T]" becomes T; a name without both brackets comes back unchanged.
    if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']')))
        name = name.mid(1, name.size() - 2);
    return name;
}

// What a statement of the windows becomes: SQLite's form and, for a select over one table, the table
// and the form that also reads the row id. Windows run the same few statements over and over, so the
// forms are kept.
struct StatementForm
{
    QString sql;
    // Empty, like withRowId, when the statement is not a select over one table; Open tests this
    // field to choose its way.
    QString table;
    QByteArray withRowId;
};

// The forms kept, for the connections of every thread: touched under the lock only, a form handed out as a copy
// (the next statement may clear them), and never destroyed (a thread may still open one at the process's end).
struct StatementForms
{
    std::mutex mutex;
    QHash<QString, StatementForm> forms;
};

StatementForms &Forms()
{
    static StatementForms &forms = *new StatementForms;
    return forms;
}

StatementForm FormOf(const QString &text)
{
    StatementForms &kept = Forms();
    {
        // The lock covers the lookup alone, so translating does not hold up other threads. Two
        // threads may then build the same form at once; the later insert merely replaces an equal
        // one.
        std::lock_guard lock(kept.mutex);
        auto found = kept.forms.constFind(text);
        if (found != kept.forms.constEnd())
            return *found;
    }
    StatementForm form;
    form.sql = TranslateJetSql(text);
    const QRegularExpressionMatch m = SingleTableSelect().match(form.sql);
    if (m.hasMatch()) {
        form.table = Unbracket(m.captured(2));
        // The pattern starts with "select": the row id goes right after it.
        const qsizetype at = form.sql.indexOf(QLatin1String("select"), 0, Qt::CaseInsensitive);
        QString withRowId = form.sql;
        // 6 is the length of "select": "select a from T" becomes "select _rowid_ as qst_rowid, a
        // from T".
        withRowId.insert(at + 6, QStringLiteral(" _rowid_ as qst_rowid,"));
        form.withRowId = withRowId.toUtf8();
    }
    std::lock_guard lock(kept.mutex);
    // Statements with values in their text each add an entry, so the store is emptied once it has
    // passed 1000. That costs only a new translation, since callers hold copies.
    if (kept.forms.size() > 1000)
        kept.forms.clear();
    kept.forms.insert(text, form);
    return form;
}

} // namespace

void RecordSet::SetKeptColumnsHook(KeptColumnsHook hook)
{
    g_keptColumnsHook = hook;
}

RecordSet::~RecordSet()
{
    // The statement is finalized while the set is still bound to the connection it belongs to.
    ResetResult();
    if (m_db)
        m_db->Unbind(this);
}

void RecordSet::Attach(Database &db)
{
    // The old result goes before the old connection is left, since its statement belongs there.
    // The set keeps a pointer to the new connection and does not own it.
    ResetResult();
    if (m_db)
        m_db->Unbind(this);
    m_db = &db;
    m_db->Bind(this);
}

// Records the error in the set and in its connection, if there is one. It returns false so that a
// caller can fail and return in one statement.
bool RecordSet::Fail(const QString &error)
{
    m_lastError = error;
    if (m_db)
        m_db->SetLastError(error);
    return false;
}

// Drops the statement, the rows, the choice of KeepOnly and any unsaved writes. The connection and
// m_lastError stay, so an error can outlive the result it belongs to.
void RecordSet::ResetResult()
{
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
    m_table.clear();
    m_hasRowId = false;
    m_loaded = false;
    m_names.clear();
    m_nameIndex.clear();
    m_kept.clear();
    m_data.clear();
    m_rowStart.clear();
    m_current = 0;
    m_locatedRow = -1;
    m_adding = false;
    m_writeFailed = false;
    m_readFailed = false;
    m_pending.clear();
}

void RecordSet::Close()
{
    ResetResult();
}

// Returns true once a select is prepared; an error while reading its rows appears only later, in
// EnsureLoaded. A statement without result columns is run here at once.
bool RecordSet::Open(const QString &text, Kind kind)
{
    ResetResult();
    m_lastError.clear();
    // Until it has run, the set holds no rows to take for an empty result.
    m_readFailed = true;
    // A connection that could not be opened is tried again: the cause may be gone.
    if (!m_db)
        return Fail(QStringLiteral("数据库未连接"));
    if (!m_db->EnsureOpen())
        return Fail(m_db->LastError());
    if (HasRefusedNumber(text))
        return Fail(QStringLiteral("语句中的数值无效，未执行"));
    BusyWaitScope busy;

    QString sql;
    if (kind == Kind::Table) {
        m_table = Unbracket(text.trimmed());
        // The row id comes first here too, so column 0 has the same meaning as in the form made by
        // FormOf.
        sql = QStringLiteral("select _rowid_, * from ") + QuoteSqlIdentifier(m_table) +
              QStringLiteral(" order by _rowid_");
        m_hasRowId = true;
    } else {
        const StatementForm form = FormOf(text);
        sql = form.sql;
        if (!form.table.isEmpty()) {
            m_table = form.table;
            // A table without row ids refuses this form. The plain statement is then prepared
            // below: its rows can be read, but with m_hasRowId false they can be neither updated
            // nor deleted.
            if (sqlite3_prepare_v2(m_db->Handle(), form.withRowId.constData(), -1, &m_stmt, nullptr) == SQLITE_OK)
                m_hasRowId = true;
            else if (m_stmt) {
                sqlite3_finalize(m_stmt);
                m_stmt = nullptr;
            }
        }
    }

    if (!m_stmt && sqlite3_prepare_v2(m_db->Handle(), sql.toUtf8().constData(), -1, &m_stmt, nullptr) != SQLITE_OK) {
        m_db->TakeEngineError(QString());
        const QString error = m_db->LastError();
        ResetResult();
        // ResetResult has cleared the flag; it is set again so that the failed statement is not
        // taken for an empty result.
        m_readFailed = true;
        return Fail(error);
    }
    if (!m_stmt) { // nothing but blanks or a comment
        m_readFailed = false;
        return true;
    }

    const int columns = sqlite3_column_count(m_stmt);
    if (columns == 0) {
        // delete, update, insert: run now; no rows.
        const LongLockWait writing;
        const int rc = sqlite3_step(m_stmt);
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        m_table.clear();
        if (rc != SQLITE_DONE && rc != SQLITE_ROW) {
            m_db->TakeEngineError(QString());
            return Fail(m_db->LastError());
        }
        // Marks the set as read, with no rows, so that EnsureLoaded does not look for a statement
        // that is gone.
        m_loaded = true;
        m_readFailed = false;
        return true;
    }
    m_readFailed = false;
    // The row id is hidden from callers: m_names and m_nameIndex count from the first field asked
    // for. With a row id, result column 2 has index 1.
    const int first = m_hasRowId ? 1 : 0;
    for (int c = first; c < columns; ++c) {
        const QString name = QString::fromUtf8(sqlite3_column_name(m_stmt, c));
        m_names << name;
        // Of two result columns with the same name, the first is the one found by name.
        if (!m_nameIndex.contains(name))
            m_nameIndex.insert(name, c - first);
    }
    return true;
}

// Reads all the rows on the first call; later calls return true at once.
bool RecordSet::EnsureLoaded()
{
    if (m_loaded)
        return true;
    if (!m_stmt)
        return false;
    // Set before reading, so a failed read is not tried again. Later calls then return true over
    // no rows, and m_readFailed holds the difference from an empty result.
    m_loaded = true;
    BusyWaitScope busy;
    const int columns = sqlite3_column_count(m_stmt);
    // An empty m_kept means that KeepOnly was not applied and every column is read.
    const bool keepAll = m_kept.empty();
    if (!keepAll && g_keptColumnsHook) {
        std::vector<int> kept;
        for (int c = 0; c < columns; ++c) {
            if (m_kept[size_t(c)])
                kept.push_back(c);
        }
        g_keptColumnsHook(m_stmt, kept);
    }
    int rc;
    while ((rc = sqlite3_step(m_stmt)) == SQLITE_ROW) {
        // Cells vary in length, so the place where each row begins is noted; the number of these
        // entries is the record count.
        m_rowStart.push_back(m_data.size());
        for (int c = 0; c < columns; ++c) {
            if (!keepAll && !m_kept[size_t(c)]) {
                // A column left out still gets a null tag, so that the cells of a row keep their
                // column numbers.
                m_data.append(char(CellNull));
                continue;
            }
            switch (sqlite3_column_type(m_stmt, c)) {
            case SQLITE_INTEGER: {
                const qint64 v = sqlite3_column_int64(m_stmt, c);
                m_data.append(char(CellInteger));
                m_data.append(reinterpret_cast<const char *>(&v), sizeof v);
                break;
            }
            case SQLITE_FLOAT: {
                const double v = sqlite3_column_double(m_stmt, c);
                m_data.append(char(CellReal));
                m_data.append(reinterpret_cast<const char *>(&v), sizeof v);
                break;
            }
            case SQLITE_NULL:
                m_data.append(char(CellNull));
                break;
            default: {
                const char *p = reinterpret_cast<const char *>(sqlite3_column_text(m_stmt, c));
                // Asked for after sqlite3_column_text, which may convert the value: the length
                // must be that of the converted UTF-8. Blobs come this way too and are kept as
                // text.
                const qint32 n = sqlite3_column_bytes(m_stmt, c);
                m_data.append(char(CellText));
                m_data.append(reinterpret_cast<const char *>(&n), sizeof n);
                m_data.append(p, n);
                break;
            }
            }
        }
    }
    if (rc != SQLITE_DONE) {
        // Some rows are not all the rows: the set holds none and says why.
        m_db->TakeEngineError(QString());
        m_lastError = m_db->LastError();
        m_readFailed = true;
        m_data.clear();
        m_rowStart.clear();
    }
    // Done reading: the statement no longer holds the file open.
    sqlite3_reset(m_stmt);
    return rc == SQLITE_DONE;
}

// A read that failed counts as 0 records.
int RecordSet::RecordCount()
{
    EnsureLoaded();
    return int(m_rowStart.size());
}

bool RecordSet::HasRecord()
{
    EnsureLoaded();
    return m_current >= 0 && m_current < int(m_rowStart.size());
}

// Stops one past the last row, where HasRecord is false. Values written but not saved by Update
// belonged to the record being left and are dropped.
void RecordSet::MoveNext()
{
    EnsureLoaded();
    if (m_current < int(m_rowStart.size()))
        ++m_current;
    m_pending.clear();
    m_writeFailed = false;
}

// Finds where each cell of the current row begins by walking it once, and keeps the offsets so
// that further fields of the same record need no walk. The current record must exist. For a row at
// 100 holding an integer, the text "ab" and a null, the offsets are 100, 109 and 116.
void RecordSet::LocateCurrent()
{
    if (m_locatedRow == m_current)
        return;
    const int columns = sqlite3_column_count(m_stmt);
    m_cellOffsets.resize(columns);
    qsizetype at = m_rowStart[m_current];
    const char *data = m_data.constData();
    for (int c = 0; c < columns; ++c) {
        m_cellOffsets[c] = at;
        switch (data[at]) {
        case CellInteger:
        case CellReal:
            at += 1 + 8;
            break;
        case CellText: {
            qint32 n;
            // Copied out because the length can lie at any address in the packed buffer, not only
            // an aligned one.
            std::memcpy(&n, data + at + 1, sizeof n);
            at += 1 + sizeof n + n;
            break;
        }
        default:
            at += 1;
        }
    }
    m_locatedRow = m_current;
}

// The raw cell of result column `column` (row id included) of the current record.
const char *RecordSet::Cell(int column, int *type, int *length)
{
    *type = CellNull;
    *length = 0;
    // HasRecord loads the rows if need be. A column of -1, as FieldIndex gives for an unknown
    // field, ends here as a null cell, so the read yields an empty text or 0.
    if (!HasRecord() || column < 0 || column >= sqlite3_column_count(m_stmt))
        return nullptr;
    LocateCurrent();
    const char *p = m_data.constData() + m_cellOffsets[column];
    *type = p[0];
    if (*type == CellText) {
        qint32 n;
        std::memcpy(&n, p + 1, sizeof n);
        *length = n;
        // Points into m_data without a copy or a closing zero; it holds only as long as the buffer
        // does, and the length must go with it.
        return p + 1 + sizeof n;
    }
    return p + 1;
}

// Limits which columns EnsureLoaded copies. It works only after Open and before the first read;
// names not in the result are passed over.
void RecordSet::KeepOnly(const QStringList &fields)
{
    if (!m_stmt || m_loaded)
        return;
    const int first = m_hasRowId ? 1 : 0;
    m_kept.assign(size_t(sqlite3_column_count(m_stmt)), 0);
    // Update and DeleteAll find their rows by this column, so it is kept whatever fields are
    // named.
    if (m_hasRowId)
        m_kept[0] = 1;
    for (const QString &field : fields) {
        auto found = m_nameIndex.constFind(field);
        if (found != m_nameIndex.constEnd())
            m_kept[size_t(*found + first)] = 1;
    }
}

// Gives the column of the result with the row id counted in, as Cell expects, or -1.
int RecordSet::FieldIndex(const QString &field)
{
    auto found = m_nameIndex.constFind(field);
    if (found != m_nameIndex.constEnd()) {
        const int column = *found + (m_hasRowId ? 1 : 0);
        if (m_kept.empty() || m_kept[size_t(column)])
            return column;
        Fail(QStringLiteral("记录集未读取字段“%1”").arg(field));
        // Stops a debug build; in a release build the -1 makes the value read as empty, with the
        // error recorded.
        Q_ASSERT_X(false, "RecordSet", "read of a field left out by KeepOnly");
        return -1;
    }
    // A misspelt or unselected field is a fault of the caller, never an empty text. A set without a
    // result (not opened, or its statement failed) reads as empty and keeps its own error.
    if (!m_names.isEmpty()) {
        // A field the table itself lacks (another program changed the file) is named as such.
        const TableColumns *columns = m_table.isEmpty() || !m_db ? nullptr : m_db->Columns(m_table);
        // The table is blamed only when the result shows exactly its columns. For a narrower
        // selection the general sentence below is used.
        if (columns && columns->indexOf(field) < 0 && m_names == columns->names) {
            Fail(MissingFieldReason(m_table, field));
            return -1;
        }
        Fail(QStringLiteral("记录集中没有字段“%1”").arg(field));
        Q_ASSERT_X(false, "RecordSet", "read of a field that is not in the result");
    }
    return -1;
}

// Positions count from 1 and leave out the row id: position 1 is column 1 with a row id and column
// 0 without. One out of range gives -1 and records no error.
int RecordSet::PositionIndex(int position)
{
    if (position < 1 || position > m_names.size())
        return -1;
    const int column = position - 1 + (m_hasRowId ? 1 : 0);
    if (!m_kept.empty() && !m_kept[size_t(column)]) {
        Fail(QStringLiteral("记录集未读取第%1个字段").arg(position));
        return -1;
    }
    return column;
}

// A null gives an empty text, the same as a stored empty text.
static QString CellToText(int type, const char *p, int length)
{
    switch (type) {
    case CellInteger: {
        qint64 v;
        std::memcpy(&v, p, sizeof v);
        return QString::number(v);
    }
    case CellReal: {
        double v;
        std::memcpy(&v, p, sizeof v);
        return Convert::ToText(v);
    }
    case CellText:
        return QString::fromUtf8(p, length);
    default:
        return QString();
    }
}

// A null gives 0; a text is read by Convert::ToNumber.
static double CellToDouble(int type, const char *p, int length)
{
    switch (type) {
    case CellInteger: {
        qint64 v;
        std::memcpy(&v, p, sizeof v);
        return double(v);
    }
    case CellReal: {
        double v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    case CellText:
        return Convert::ToNumber(QString::fromUtf8(p, length));
    default:
        return 0.0;
    }
}

QString RecordSet::ReadText(const QString &field)
{
    int type, length;
    const char *p = Cell(FieldIndex(field), &type, &length);
    return CellToText(type, p, length);
}

QString RecordSet::ReadText(int position)
{
    int type, length;
    const char *p = Cell(PositionIndex(position), &type, &length);
    return CellToText(type, p, length);
}

qint64 RecordSet::ReadInteger(const QString &field)
{
    int type, length;
    const char *p = Cell(FieldIndex(field), &type, &length);
    // An integer does not go through double, which is exact only up to 2^53: 9007199254740993
    // would come back as 9007199254740992.
    if (type == CellInteger) {
        qint64 v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    // Reals and texts lose their fraction, 2.9 giving 2. The limit below lies just under 2^63
    // (about 9.223e18), and the negated comparison also catches a NaN, so the cast is reached only
    // with a value that fits.
    const double v = CellToDouble(type, p, length);
    // Beyond the integers: never wrapped into some other number.
    if (!(std::fabs(v) < 9.2e18)) {
        m_lastError = QStringLiteral("字段“%1”的数值超出范围").arg(field);
        return 0;
    }
    return qint64(v);
}

double RecordSet::ReadDouble(const QString &field)
{
    int type, length;
    const char *p = Cell(FieldIndex(field), &type, &length);
    return CellToDouble(type, p, length);
}

// Starts a new record in memory; nothing reaches the table before Update. It needs neither a
// current record nor a row id, and it clears a failure left by an earlier write.
bool RecordSet::AddNew()
{
    if (!m_db || m_table.isEmpty() || !m_db->Columns(m_table))
        return Fail(QStringLiteral("记录集不能添加记录"));
    m_adding = true;
    m_writeFailed = false;
    m_pending.clear();
    return true;
}

bool RecordSet::PrepareWrite()
{
    if (!m_db || m_table.isEmpty() || !m_db->Columns(m_table))
        return Fail(QStringLiteral("记录集不能写入"));
    // Changing a record needs a row to change and its row id; adding needs neither. If the rows
    // could not be read, that reason is given rather than the lack of a record.
    if (!m_adding && (!m_hasRowId || !HasRecord()))
        return Fail(m_readFailed && !m_lastError.isEmpty() ? m_lastError : QStringLiteral("没有当前记录，不能写入"));
    return true;
}

// A value into a column of the table. A numeric column takes a number: an empty text stores
// nothing (NULL), a text that is not a number fails and spoils the record until the next AddNew.
bool RecordSet::WriteValue(int tableColumn, const QVariant &value)
{
    const TableColumns *columns = m_db->Columns(m_table);
    if (tableColumn < 0 || tableColumn >= columns->names.size()) {
        m_writeFailed = true;
        return Fail(QStringLiteral("没有这个字段"));
    }
    QVariant stored = value;
    const QString &name = columns->names[tableColumn];
    // Refused here because SQLite would store a NaN as NULL without an error.
    if (value.typeId() == QMetaType::Double && !std::isfinite(value.toDouble())) {
        m_writeFailed = true;
        return Fail(QStringLiteral("字段“%1”的数值无效（不是有限的数）。").arg(name));
    }
    // Only text meant for a numeric column is converted: "12" is stored as an integer, "12.50" as
    // the real 12.5, and blanks as NULL. Text for any other column is stored as typed.
    if (columns->numeric[tableColumn] && value.typeId() == QMetaType::QString) {
        const QString typed = value.toString().trimmed();
        // Full-width digits count as their digits.
        const QString t = NormalizedNumberText(typed);
        if (typed.isEmpty())
            stored = QVariant();
        else if (t.isEmpty()) {
            m_writeFailed = true;
            return Fail(QStringLiteral("字段“%1”需要数字，“%2”不是数字。").arg(name, typed));
        } else if (!NumberFitsColumn(t)) {
            // Never stored as 0 or wrapped.
            m_writeFailed = true;
            return Fail(QStringLiteral("字段“%1”的数值“%2”太大，超过%3位数字。").arg(name, typed).arg(MaxNumberDigits));
        } else if (t.contains(QLatin1Char('.')))
            stored = t.toDouble();
        else
            stored = t.toLongLong();
    }
    // Keyed by the column of the table, not of the result. A second write to the same field
    // replaces the first.
    m_pending.insert(tableColumn, stored);
    return true;
}

// Each failure sets m_writeFailed, so that the following Update refuses the whole record instead
// of storing the fields that did succeed.
bool RecordSet::WriteText(const QString &field, const QString &text)
{
    if (!PrepareWrite()) {
        m_writeFailed = true;
        return false;
    }
    const int column = m_db->Columns(m_table)->indexOf(field);
    if (column < 0) {
        m_writeFailed = true;
        return Fail(QStringLiteral("没有字段“%1”").arg(field));
    }
    return WriteValue(column, text);
}

bool RecordSet::WriteText(int position, const QString &text)
{
    if (!PrepareWrite()) {
        m_writeFailed = true;
        return false;
    }
    // The same column a read by position gives: the p-th of the result, written to its table field.
    if (position < 1 || position > m_names.size()) {
        m_writeFailed = true;
        return Fail(QStringLiteral("记录集中没有第 %1 个字段").arg(position));
    }
    // Matched by name, since the result may order its fields differently: after "select b, a from
    // T", position 1 writes to b. A result column whose name the table lacks is refused.
    const int column = m_db->Columns(m_table)->indexOf(m_names[position - 1]);
    if (column < 0) {
        m_writeFailed = true;
        return Fail(QStringLiteral("没有字段“%1”").arg(m_names[position - 1]));
    }
    return WriteValue(column, text);
}

bool RecordSet::WriteInteger(const QString &field, qint64 value)
{
    if (!PrepareWrite())
        return m_writeFailed = true, false;
    const int column = m_db->Columns(m_table)->indexOf(field);
    return column < 0 ? (m_writeFailed = true, Fail(QStringLiteral("没有字段“%1”").arg(field)))
                      : WriteValue(column, value);
}

bool RecordSet::WriteDateTime(const QString &field, const QDateTime &value)
{
    if (!PrepareWrite())
        return m_writeFailed = true, false;
    const int column = m_db->Columns(m_table)->indexOf(field);
    // The time is passed on in the form FormatDateTime gives it, under the same rules of
    // WriteValue as other values.
    return column < 0 ? (m_writeFailed = true, Fail(QStringLiteral("没有字段“%1”").arg(field)))
                      : WriteValue(column, FormatDateTime(value));
}

// Sends the gathered values as one insert after AddNew, otherwise as an update of the current row.
// The loaded rows are not touched: reads go on giving the old values, and an added record is not
// counted, until the set is opened again.
bool RecordSet::Update()
{
    // One failed write refuses the whole record. The gathered values and the adding state are
    // cleared, so the next record starts afresh.
    if (m_writeFailed) {
        m_pending.clear();
        m_writeFailed = false;
        m_adding = false;
        return Fail(m_lastError.isEmpty() ? QStringLiteral("写入失败") : m_lastError);
    }
    if (!PrepareWrite())
        return false;
    const TableColumns *columns = m_db->Columns(m_table);
    QList<int> order = m_pending.keys();
    // The names in the statement and the values bound below both follow this list, so each "?"
    // gets the value of its own column.
    std::sort(order.begin(), order.end());

    QString sql;
    if (m_adding) {
        QStringList names, marks;
        for (int c : order) {
            names << QuoteSqlIdentifier(columns->names[c]);
            marks << QStringLiteral("?");
        }
        // A new record with no field written still becomes a row, filled with the table's
        // defaults.
        sql = names.isEmpty()
                  ? QStringLiteral("insert into %1 default values").arg(QuoteSqlIdentifier(m_table))
                  : QStringLiteral("insert into %1 (%2) values (%3)")
                        .arg(QuoteSqlIdentifier(m_table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    } else {
        // Nothing was written to the record, so there is nothing to save and this counts as
        // success.
        if (order.isEmpty())
            return true;
        QStringList sets;
        for (int c : order)
            sets << QuoteSqlIdentifier(columns->names[c]) + QStringLiteral("=?");
        // Writing fields a and b of T gives "update T set a=?,b=? where _rowid_=?", with the row
        // id as the last parameter.
        sql = QStringLiteral("update %1 set %2 where _rowid_=?")
                  .arg(QuoteSqlIdentifier(m_table), sets.join(QLatin1Char(',')));
    }

    BusyWaitScope busy;
    const LongLockWait writing;
    sqlite3_stmt *stmt = nullptr;
    if (sqlite3_prepare_v2(m_db->Handle(), sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        m_db->TakeEngineError(QString());
        return Fail(m_db->LastError());
    }
    // SQLite counts parameters from 1. After the loop k stands one past the last value, which is
    // the place of the row id in an update.
    int k = 1;
    for (int c : order) {
        const QVariant &v = m_pending[c];
        if (!v.isValid() || v.isNull())
            sqlite3_bind_null(stmt, k);
        else if (v.typeId() == QMetaType::LongLong || v.typeId() == QMetaType::Int)
            sqlite3_bind_int64(stmt, k, v.toLongLong());
        else if (v.typeId() == QMetaType::Double)
            sqlite3_bind_double(stmt, k, v.toDouble());
        else {
            const QByteArray utf8 = v.toString().toUtf8();
            // SQLITE_TRANSIENT makes SQLite take its own copy, because utf8 is gone at the end of
            // this block, before the statement runs.
            sqlite3_bind_text(stmt, k, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
        }
        ++k;
    }
    if (!m_adding) {
        int type, length;
        const char *p = Cell(0, &type, &length);
        qint64 rowId = 0;
        if (p && type == CellInteger)
            std::memcpy(&rowId, p, sizeof rowId);
        sqlite3_bind_int64(stmt, k, rowId);
    }
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    // Cleared whether or not the step succeeded: after a failure the fields have to be written
    // again before another Update.
    m_pending.clear();
    m_adding = false;
    if (rc != SQLITE_DONE) {
        m_db->TakeEngineError(QString());
        return Fail(m_db->LastError());
    }
    return true;
}

// Deletes the rows of this result, one by one by row id, not the whole table: a set opened with a
// where clause removes only the rows it selected.
bool RecordSet::DeleteAll()
{
    if (!m_db || m_table.isEmpty() || !m_hasRowId)
        return Fail(QStringLiteral("记录集不能删除记录"));
    if (!EnsureLoaded() && m_readFailed)
        return Fail(m_lastError);
    BusyWaitScope busy;
    const LongLockWait writing;
    sqlite3_stmt *stmt = nullptr;
    const QString sql = QStringLiteral("delete from %1 where _rowid_=?").arg(QuoteSqlIdentifier(m_table));
    if (sqlite3_prepare_v2(m_db->Handle(), sql.toUtf8().constData(), -1, &stmt, nullptr) != SQLITE_OK) {
        m_db->TakeEngineError(QString());
        return Fail(m_db->LastError());
    }
    bool ok = true;
    // m_current itself is the counter because Cell reads from the current record.
    for (m_current = 0; m_current < int(m_rowStart.size()); ++m_current) {
        int type, length;
        const char *p = Cell(0, &type, &length);
        qint64 rowId = 0;
        std::memcpy(&rowId, p, sizeof rowId);
        sqlite3_bind_int64(stmt, 1, rowId);
        if (sqlite3_step(stmt) != SQLITE_DONE) {
            // The loop goes on after a failure: the remaining rows are still tried, and the last
            // error is the one kept.
            ok = false;
            m_db->TakeEngineError(QString());
            m_lastError = m_db->LastError();
        }
        // A statement that has been stepped must be reset before the next row id can be bound to
        // it.
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    // The set is empty afterwards, even if some rows could not be deleted. The located row is
    // forgotten too, since its offsets pointed into the cleared buffer.
    m_data.clear();
    m_rowStart.clear();
    m_current = 0;
    m_locatedRow = -1;
    return ok;
}
