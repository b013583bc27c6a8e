#pragma once

#include "db/listquery.h"
#include "db/listsnapshot.h"
#include "ui/gridmodel.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QList>
#include <QSet>
#include <QString>
#include <QTimer>

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

// One column of a long list: its heading and width (0 hides it), what its rows show, and their alignment and
// text colour. A list's columns are one table of these, which writes its heading row and fills its rows.
struct ListColumn
{
    enum class Kind { Empty, Field, CountDown, CountUp };
    QString heading;
    int width = 0;
    Kind kind = Kind::Empty;
    QString field;
    Align align = Align::Default;
    QColor colour;                                 // invalid: the grid's own
    std::function<QString(const QString &)> shown; // the text shown for the field's text; unset: as read

    // A field of the list's rows.
    static ListColumn Field(const char *heading, int width, const QString &field, Align align = Align::Default);
    // The row's number counted from the last row: the first row shows the number of rows, the last 1.
    static ListColumn CountDown(const char *heading, int width, Align align = Align::Default);
    // The row's number from the first row: 1, 2, ...
    static ListColumn CountUp(const char *heading, int width, Align align = Align::Default);
    // Nothing.
    static ListColumn Empty(const char *heading, int width, Align align = Align::Default);
    // The same column with its rows' text in a colour (a Windows BGR value) or shown through `shown`.
    ListColumn Coloured(quint32 bgr) const;
    ListColumn Shown(std::function<QString(const QString &)> shown) const;
};
using ListColumns = QList<ListColumn>;

// One row of a long list as a window acts on it: its id and the texts of the fields its list reads, as stored
// (not as shown), taken from the list by the row's position.
class ListRow
{
public:
    qint64 Id() const { return m_id; }
    // Whether the list reads the field.
    bool Reads(const QString &field) const { return m_names.contains(field); }
    // The stored text of a field the list reads (a field it does not read is a mistake of the window's: asserted,
    // and read as empty).
    QString Value(const QString &field) const;

private:
    friend class ListModel;
    qint64 m_id = 0;
    QStringList m_names;
    QStringList m_fields;
};

// The rows of a long list (ListQuery), one model row a list row, in the list's order as of its opening.
//
// Its first page is shown at once; its row ids, count and sums come from a ListSnapshotReader. Rows are read by
// row id a page at a time and kept in a bounded cache of pages by position: data() of a row not at hand asks for
// its page and shows it once read (dataChanged), and Fetch reads a range at once (the screen shown, a page to
// print). A row deleted since the list opened is left out when its page is read, and the count follows. A
// restore of the file ends the list: it is read again from its first page.
class ListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    // Rows kept at hand at most, besides the pinned row.
    static constexpr int PageRows = ListQuery::PageRows;
    static constexpr int MostPages = 40;

    explicit ListModel(QObject *parent = nullptr);
    ~ListModel() override;

    // Shows `query` (Start read its first page) in `columns`. False, with the reason, when a column shows a
    // field the query does not read; the model is then empty.
    [[nodiscard]] bool Show(ListQuery query, const ListColumns &columns, QString *error);
    // No list: no rows, nothing read any more.
    void Clear();
    bool HasList() const { return m_shown; }
    const ListColumns &Columns() const { return m_columns; }
    // The list shown (its statements, for the benchmark).
    const ListQuery &Query() const { return m_query; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // True when the list's ids are known: every row it holds is counted and has its place.
    bool IdsKnown() const { return m_idsKnown; }
    // True once the ids and the totals are read, or reading them failed (they are read again shortly).
    bool Complete() const;
    // The last read that failed, while it has not succeeded since.
    QString Failure() const { return m_failure; }
    // True while another program's lock holds up a read of the list: it is read again shortly.
    bool WaitingForFile() const { return m_waitingForFile; }
    // How long after a failed read it is tried again, at the least (the ids and totals back off to longer).
    static constexpr int RetryMs = 300;
    // The count (of the rows listed) and the sums, once Complete.
    const ListTotals &Totals() const { return m_totals; }

    // The text of a cell when its row is at hand (read and kept, or pinned); empty otherwise.
    QString Text(int row, int col) const;
    bool AtHand(int row) const;
    // The row at that position when it is at hand; nothing otherwise (a row not read yet is no row to act on).
    std::optional<ListRow> Row(int row) const;
    // The stored text of a field of the row at that position, when the row is at hand.
    std::optional<QString> Value(int row, const QString &field) const;
    // Rows at hand now (the pinned row aside).
    int RowsAtHand() const;
    // Reads the rows of [from, to) that are not at hand (at most MostPages pages); false when a read failed.
    bool Fetch(int from, int to);
    // Keeps the row at hand, read if need be, while no other row is pinned; -1 pins none.
    void Pin(int row);
    // Where the pinned row is now (it moves when rows before it are left out); -1 when none is or it went.
    int PinnedRow() const { return m_pin.row; }
    // The rows whose column `col` (a field shown as read) holds `text`, found by a statement, the rows before
    // them not read: the first one's position, or -1 when the list does not hold one. Once IdsKnown the answer
    // is final; before, a row not among those known may still come. False, with the reason, on failure.
    [[nodiscard]] bool Find(int col, const QString &text, QList<qint64> *ids, QString *error) const;
    int PositionOf(const QList<qint64> &ids) const;
    // Makes sure every row still exists before all of them are handed out (printing): waits for the ids if
    // need be and, when the file was written since the list opened, leaves out the rows deleted since.
    [[nodiscard]] bool ConfirmRows();

signals:
    // The count and sums are read, or read again since (rows left out).
    void totalsRead(const ListTotals &totals);
    // Rows were left out of a list with sums: its sums are read again, and the totals told before are no longer
    // those of the rows listed.
    void totalsStale();
    // The ids are read: every row has its place; rows are inserted or moved to match.
    void idsRead();
    // A read failed (told once, after the event in which it failed; it is tried again).
    void readFailed(const QString &reason);
    // Another program's lock holds up a read (true), or no longer (false).
    void waitingForFile(bool waiting);

private:
    // A row read: its fields as stored, in the query's order, and the texts its columns show.
    struct RowTexts
    {
        QStringList fields;
        QStringList cells;
    };
    struct Page
    {
        std::vector<RowTexts> rows;
        quint64 used = 0;
    };
    class PagesReleased;
    struct Pinned
    {
        int row = -1;
        qint64 id = 0;
        RowTexts texts;
    };

    void Begin(ListPage first);
    void Launch();
    void Restart();
    bool ReadPage(int page);
    RowTexts Texts(QStringList fields) const;
    // Leaves the rows of these ids out; `recount`: the totals are brought to the rows still listed.
    void LeaveOut(const std::vector<qint64> &gone, bool recount);
    void Evict(int keepFrom, int keepTo);
    void FindPin();
    const RowTexts *RowAt(int row) const;
    bool Current() const;
    // True when what was read under `mark` (and the file's generation) is of the file the list was opened on.
    bool SameFile(quint64 generation, qint64 mark) const;
    // A read failed: told once (another program's lock is shown as a wait, not told), and tried again.
    void Failed(const QString &reason, bool lock);
    void Succeeded();
    void SetWaitingForFile(bool waiting);
    void Retry();
    void OnReaderFailed(const QString &reason, bool lock);
    void OnIdsRead(quint64 generation, qint64 mark, const std::vector<qint64> &ids);
    void OnTotalsRead(quint64 generation, qint64 mark, const ListTotals &totals);
    void OnHeldRead(quint64 generation, qint64 mark, const std::vector<qint64> &gone, const ListTotals &totals);
    void Ask(int page) const;
    void FetchAsked();
    void NumbersChanged();

    bool m_shown = false;
    ListQuery m_query;
    ListColumns m_columns;
    std::vector<int> m_fieldOf; // for each column: the position of its field in a row read, or -1
    std::vector<qint64> m_ids;  // the row ids, in the list's order
    bool m_idsKnown = false;
    quint64 m_generation = 0;
    qint64 m_contentsMark = 0;
    bool m_markKnown = false; // a first page left to the list's thread reads no mark: the ids' is taken
    ListTotals m_totals;
    bool m_totalsRead = false;
    ListSnapshotReader m_reader;

    // Reads that failed, tried again by m_retry: pages, the first page (the list read again), the ids and totals.
    QString m_failure;
    QSet<QString> m_told; // failures told since the last read that succeeded
    bool m_waitingForFile = false;
    std::set<int> m_failedPages;
    bool m_restartFailed = false;
    bool m_snapshotFailed = false;
    int m_snapshotFailures = 0;
    int m_retries = 0;
    QTimer m_retry;
    QTimer m_snapshotRetry;

    std::map<int, Page> m_pages; // by page number
    quint64 m_uses = 0;
    Pinned m_pin;
    quint64 m_showings = 0; // lists shown so far: a failure is told for the list it happened to

    // Pages data() asked for, read after the present event (and whether the list is to be read again).
    mutable std::set<int> m_asked;
    mutable QTimer m_askTimer;
    mutable bool m_restartAsked = false;
};
