#include "ui/listmodel.h"

#include "db/database.h"
#include "ui/colour.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>
#include <span>
#include <unordered_set>

// Holds a list's former pages until it is delivered (and deleted).
class ListModel::PagesReleased : public QEvent
{
public:
    explicit PagesReleased(std::map<int, Page> pages) : QEvent(Type()), m_pages(std::move(pages)) {}
    static QEvent::Type Type()
    {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

private:
    std::map<int, Page> m_pages;
};

namespace {

static_assert(ListQuery::FirstPageRows == ListModel::PageRows, "the first page is the model's first page");

// Ids whose rows are checked at once before printing.
constexpr int ConfirmedAtOnce = 500;
// How long printing waits for a list's ids at most.
constexpr int IdsWaitMs = 30000;
// The ids and totals are read again after a failure, waiting longer each time up to this.
constexpr int MostSnapshotRetryMs = 10000;

} // namespace

ListColumn ListColumn::Field(const char *heading, int width, const QString &field, Align align)
{
    ListColumn c;
    c.heading = QString::fromUtf8(heading);
    c.width = width;
    c.kind = Kind::Field;
    c.field = field;
    c.align = align;
    return c;
}

ListColumn ListColumn::CountDown(const char *heading, int width, Align align)
{
    ListColumn c = Empty(heading, width, align);
    c.kind = Kind::CountDown;
    return c;
}

ListColumn ListColumn::CountUp(const char *heading, int width, Align align)
{
    ListColumn c = Empty(heading, width, align);
    c.kind = Kind::CountUp;
    return c;
}

ListColumn ListColumn::Empty(const char *heading, int width, Align align)
{
    ListColumn c;
    c.heading = QString::fromUtf8(heading);
    c.width = width;
    c.align = align;
    return c;
}

ListColumn ListColumn::Coloured(quint32 bgr) const
{
    ListColumn c = *this;
    c.colour = ColourFromBgr(bgr);
    return c;
}

ListColumn ListColumn::Shown(std::function<QString(const QString &)> shown) const
{
    ListColumn c = *this;
    c.shown = std::move(shown);
    return c;
}

QString ListRow::Value(const QString &field) const
{
    const qsizetype at = m_names.indexOf(field);
    Q_ASSERT_X(at >= 0, "ListRow::Value", "a field the list does not read");
    return at >= 0 ? m_fields.value(at) : QString();
}

ListModel::ListModel(QObject *parent) : QAbstractTableModel(parent)
{
    m_askTimer.setSingleShot(true);
    m_askTimer.setInterval(0);
    connect(&m_askTimer, &QTimer::timeout, this, &ListModel::FetchAsked);
    connect(&m_reader, &ListSnapshotReader::idsRead, this, &ListModel::OnIdsRead);
    connect(&m_reader, &ListSnapshotReader::totalsRead, this, &ListModel::OnTotalsRead);
    connect(&m_reader, &ListSnapshotReader::heldRead, this, &ListModel::OnHeldRead);
    connect(&m_reader, &ListSnapshotReader::readFailed, this, &ListModel::OnReaderFailed);
    m_retry.setSingleShot(true);
    m_retry.setInterval(RetryMs);
    connect(&m_retry, &QTimer::timeout, this, &ListModel::Retry);
    m_snapshotRetry.setSingleShot(true);
    connect(&m_snapshotRetry, &QTimer::timeout, this, &ListModel::Launch);
    // A restore: the list is read again once the restore's handler is done.
    connect(
        &FileEvents(), &DatabaseFileEvents::replaced, this, [this] { Ask(-1); }, Qt::QueuedConnection);
}

ListModel::~ListModel() = default;

bool ListModel::Show(ListQuery query, const ListColumns &columns, QString *error)
{
    std::vector<int> fieldOf;
    for (int c = 0; c < columns.size(); ++c) {
        const ListColumn &column = columns[c];
        const int field = column.kind == ListColumn::Kind::Field ? query.FieldIndex(column.field) : -1;
        if (column.kind == ListColumn::Kind::Field && field < 0) {
            if (error)
                *error = QStringLiteral("第%1列“%2”显示的字段“%3”不在列表读取的字段中")
                             .arg(c + 1)
                             .arg(column.heading, column.field);
            Clear();
            return false;
        }
        fieldOf.push_back(field);
    }
    beginResetModel();
    m_reader.Cancel();
    m_shown = true;
    ++m_showings;
    m_query = std::move(query);
    m_columns = columns;
    m_fieldOf = std::move(fieldOf);
    Begin(m_query.TakeFirstPage());
    endResetModel();
    Launch();
    return true;
}

void ListModel::Clear()
{
    beginResetModel();
    m_reader.Cancel();
    m_shown = false;
    ++m_showings;
    m_query = ListQuery();
    m_columns.clear();
    m_fieldOf.clear();
    Begin(ListPage());
    endResetModel();
}

void ListModel::Begin(ListPage first)
{
    m_ids = std::move(first.ids);
    m_idsKnown = m_query.EndedInFirstPage();
    m_generation = Database::FileGeneration();
    m_contentsMark = m_query.ContentsMark();
    m_markKnown = m_shown && !m_query.Deferred();
    // The pages of the list shown before (up to thousands of texts) are freed after the frame that shows this
    // one: their event goes after the window's paint, which is posted at low priority.
    if (!m_pages.empty()) {
        QCoreApplication::postEvent(this, new PagesReleased(std::exchange(m_pages, {})), Qt::LowEventPriority - 1);
    }
    m_pin = Pinned();
    m_asked.clear();
    m_restartAsked = false;
    m_totals = ListTotals();
    m_totalsRead = false;
    m_failure.clear();
    m_told.clear();
    m_failedPages.clear();
    m_restartFailed = false;
    m_snapshotFailed = false;
    m_snapshotFailures = 0;
    m_retries = 0;
    m_retry.stop();
    m_snapshotRetry.stop();
    SetWaitingForFile(m_shown && m_query.DeferredByLock());
    if (!first.rows.isEmpty()) {
        Page page;
        page.used = ++m_uses;
        for (const QStringList &fields : std::as_const(first.rows))
            page.rows.push_back(Texts(fields));
        m_pages.emplace(0, std::move(page));
    }
}

// The ids, count and sums are read on their own thread; a short list without sums has them already. Read again
// after a failure: the totals alone of the ids known.
void ListModel::Launch()
{
    if (!m_shown)
        return;
    if (m_idsKnown && m_snapshotFailed && m_query.HasSums()) {
        m_reader.StartHeld(m_query, m_ids);
        return;
    }
    if (!m_idsKnown || m_query.HasSums()) {
        m_reader.Start(m_query);
        return;
    }
    m_totals.count = qint64(m_ids.size());
    m_totalsRead = true;
    emit totalsRead(m_totals);
}

// The file was replaced under the list (a restore): nothing read before is kept, the list is read again.
void ListModel::Restart()
{
    if (!m_shown)
        return;
    m_reader.Cancel();
    QString error;
    const bool started = m_query.Start(&error);
    beginResetModel();
    Begin(started ? m_query.TakeFirstPage() : ListPage());
    endResetModel();
    if (!started) {
        // Nothing of the file replaced is shown; the list is read again shortly.
        m_restartFailed = true;
        Failed(error, m_query.Connection() && m_query.Connection()->LastFailureWasLock());
        return;
    }
    Launch();
}

ListModel::RowTexts ListModel::Texts(QStringList fields) const
{
    QStringList cells;
    cells.reserve(m_columns.size());
    for (int c = 0; c < m_columns.size(); ++c) {
        const int field = m_fieldOf[size_t(c)];
        if (field < 0) {
            cells << QString();
            continue;
        }
        const QString &text = fields.value(field);
        cells << (m_columns[c].shown ? m_columns[c].shown(text) : text);
    }
    return {std::move(fields), std::move(cells)};
}

int ListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

int ListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

bool ListModel::Current() const
{
    return m_generation == Database::FileGeneration();
}

bool ListModel::SameFile(quint64 generation, qint64 mark) const
{
    return generation == m_generation && Current() && (!m_markKnown || mark == m_contentsMark);
}

const ListModel::RowTexts *ListModel::RowAt(int row) const
{
    const auto page = m_pages.find(row / PageRows);
    if (page != m_pages.end()) {
        const size_t at = size_t(row % PageRows);
        if (at < page->second.rows.size())
            return &page->second.rows[at];
    }
    return row == m_pin.row && row >= 0 ? &m_pin.texts : nullptr;
}

std::optional<ListRow> ListModel::Row(int row) const
{
    if (row < 0 || row >= rowCount() || !Current())
        return std::nullopt;
    const RowTexts *texts = RowAt(row);
    if (!texts)
        return std::nullopt;
    ListRow listed;
    listed.m_id = m_ids[size_t(row)];
    listed.m_names = m_query.Fields();
    listed.m_fields = texts->fields;
    return listed;
}

std::optional<QString> ListModel::Value(int row, const QString &field) const
{
    const std::optional<ListRow> listed = Row(row);
    if (!listed || !listed->Reads(field))
        return std::nullopt;
    return listed->Value(field);
}

QString ListModel::Text(int row, int col) const
{
    if (row < 0 || row >= rowCount() || col < 0 || col >= columnCount())
        return {};
    switch (m_columns[col].kind) {
    case ListColumn::Kind::CountUp:
        return QString::number(row + 1);
    case ListColumn::Kind::CountDown:
        // Until the ids are read the count is not known: no numbers.
        return m_idsKnown ? QString::number(rowCount() - row) : QString();
    case ListColumn::Kind::Empty:
        return {};
    case ListColumn::Kind::Field:
        break;
    }
    const RowTexts *texts = RowAt(row);
    return texts ? texts->cells.value(col) : QString();
}

QVariant ListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const int row = index.row();
    const ListColumn &column = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        if (!Current()) {
            // Rows of a file replaced: shown no more, the list is read again after this event.
            Ask(-1);
            return {};
        }
        if (column.kind == ListColumn::Kind::Field && !RowAt(row)) {
            Ask(row / PageRows);
            return {};
        }
        return Text(row, index.column());
    case Qt::TextAlignmentRole:
        return int(QtAlignmentOf(column.align));
    case Qt::ForegroundRole:
        return column.colour.isValid() ? QVariant(column.colour) : QVariant();
    default:
        return {};
    }
}

Qt::ItemFlags ListModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

bool ListModel::Complete() const
{
    return !m_shown || m_snapshotFailed || m_restartFailed || (m_idsKnown && m_totalsRead);
}

bool ListModel::AtHand(int row) const
{
    return RowAt(row) != nullptr;
}

int ListModel::RowsAtHand() const
{
    int rows = 0;
    for (const auto &[number, page] : m_pages)
        rows += int(page.rows.size());
    return rows;
}

// A page to read after the present event; -1: the list read again (its file replaced).
void ListModel::Ask(int page) const
{
    if (page < 0)
        m_restartAsked = true;
    else
        m_asked.insert(page);
    m_askTimer.start();
}

void ListModel::FetchAsked()
{
    if (m_restartAsked) {
        m_restartAsked = false;
        m_asked.clear();
        if (!Current())
            Restart();
        return;
    }
    std::set<int> asked;
    asked.swap(m_asked);
    for (const int page : asked) {
        // A page that failed is read again by the retry, not at every paint.
        if (m_failedPages.count(page) && m_retry.isActive())
            continue;
        if (!m_pages.count(page) && !Fetch(page * PageRows, (page + 1) * PageRows))
            break; // told, and tried again
    }
}

bool ListModel::Fetch(int from, int to)
{
    if (!m_shown)
        return false;
    if (!Current()) {
        Restart();
        return false;
    }
    from = qMax(0, from);
    to = qMin(to, rowCount());
    if (from >= to)
        return true;
    const int first = from / PageRows;
    const int last = qMin((to - 1) / PageRows, first + MostPages - 1);
    for (int page = first; page <= last && page * PageRows < rowCount(); ++page) {
        const auto kept = m_pages.find(page);
        if (kept != m_pages.end()) {
            kept->second.used = ++m_uses;
            m_failedPages.erase(page);
            continue;
        }
        if (!ReadPage(page))
            return false;
    }
    Evict(first, last);
    return true;
}

bool ListModel::ReadPage(int page)
{
    for (;;) {
        const int from = page * PageRows;
        const int to = qMin(rowCount(), from + PageRows);
        if (from >= to)
            return true;
        const std::span<const qint64> ids(m_ids.data() + from, size_t(to - from));
        QHash<qint64, QStringList> rows;
        qint64 mark = 0;
        QString error;
        if (!m_query.ReadRows(ids, &rows, &mark, &error)) {
            m_failedPages.insert(page);
            Failed(error, m_query.Connection() && m_query.Connection()->LastFailureWasLock());
            return false;
        }
        m_failedPages.erase(page);
        Succeeded();
        if (!SameFile(m_generation, mark)) {
            // Another program restored the file: its rows are another file's, and the list is read again.
            Restart();
            return false;
        }
        std::vector<qint64> gone;
        for (const qint64 id : ids)
            if (!rows.contains(id))
                gone.push_back(id);
        if (!gone.empty()) {
            // Deleted since the list opened: left out, and the page read again with the rows after them.
            LeaveOut(gone, true);
            continue;
        }
        Page read;
        read.used = ++m_uses;
        read.rows.reserve(ids.size());
        for (const qint64 id : ids)
            read.rows.push_back(Texts(rows.value(id)));
        if (m_pin.row >= from && m_pin.row < to)
            m_pin.texts = read.rows[size_t(m_pin.row - from)];
        m_pages.insert_or_assign(page, std::move(read));
        emit dataChanged(index(from, 0), index(to - 1, columnCount() - 1));
        return true;
    }
}

void ListModel::LeaveOut(const std::vector<qint64> &gone, bool recount)
{
    const std::unordered_set<qint64> goneIds(gone.begin(), gone.end());
    std::vector<int> positions;
    for (size_t at = 0; at < m_ids.size(); ++at)
        if (goneIds.count(m_ids[at]))
            positions.push_back(int(at));
    if (positions.empty())
        return;
    // From the end, a run of neighbours at a time.
    for (auto last = positions.rbegin(); last != positions.rend();) {
        auto first = last;
        while (std::next(first) != positions.rend() && *std::next(first) == *first - 1)
            ++first;
        beginRemoveRows(QModelIndex(), *first, *last);
        m_ids.erase(m_ids.begin() + *first, m_ids.begin() + *last + 1);
        // The pages from the first row gone hold rows that have moved up (those that failed are asked again when
        // shown).
        m_pages.erase(m_pages.lower_bound(*first / PageRows), m_pages.end());
        m_failedPages.erase(m_failedPages.lower_bound(*first / PageRows), m_failedPages.end());
        if (m_pin.row > *last)
            m_pin.row -= *last - *first + 1;
        else if (m_pin.row >= *first)
            m_pin = Pinned();
        endRemoveRows();
        last = std::next(first);
    }
    NumbersChanged();
    if (!recount)
        return;
    if (m_query.HasSums()) {
        // The sums held the figures of rows that are gone: they are read again over the rows still listed (and
        // whatever else went meanwhile), and nothing stands for them until then.
        if (std::exchange(m_totalsRead, false))
            emit totalsStale();
        m_reader.StartHeld(m_query, m_ids);
    } else if (m_totalsRead) {
        m_totals.count = qint64(m_ids.size());
        emit totalsRead(m_totals);
    }
}

void ListModel::Evict(int keepFrom, int keepTo)
{
    while (int(m_pages.size()) > MostPages) {
        auto oldest = m_pages.end();
        for (auto it = m_pages.begin(); it != m_pages.end(); ++it) {
            if (it->first >= keepFrom && it->first <= keepTo)
                continue;
            if (oldest == m_pages.end() || it->second.used < oldest->second.used)
                oldest = it;
        }
        if (oldest == m_pages.end())
            return;
        m_pages.erase(oldest);
    }
}

void ListModel::Pin(int row)
{
    if (row < 0 || row >= rowCount()) {
        m_pin = Pinned();
        return;
    }
    if (!AtHand(row))
        (void)Fetch(row, row + 1); // a failure is told by readFailed; the row then shows nothing
    if (row >= rowCount()) {
        m_pin = Pinned();
        return;
    }
    const RowTexts *texts = RowAt(row);
    Pinned pinned;
    pinned.row = row;
    pinned.id = m_ids[size_t(row)];
    if (texts)
        pinned.texts = *texts;
    m_pin = std::move(pinned);
}

void ListModel::FindPin()
{
    if (m_pin.row < 0)
        return;
    if (m_pin.row < rowCount() && m_ids[size_t(m_pin.row)] == m_pin.id)
        return;
    const auto found = std::find(m_ids.begin(), m_ids.end(), m_pin.id);
    if (found == m_ids.end())
        m_pin = Pinned();
    else
        m_pin.row = int(found - m_ids.begin());
}

bool ListModel::Find(int col, const QString &text, QList<qint64> *ids, QString *error) const
{
    ids->clear();
    if (!m_shown || col < 0 || col >= columnCount() || m_columns[col].kind != ListColumn::Kind::Field) {
        if (error)
            *error = QStringLiteral("该列不显示字段");
        return false;
    }
    return m_query.FindIds(m_columns[col].field, text, ids, error);
}

int ListModel::PositionOf(const QList<qint64> &ids) const
{
    if (ids.isEmpty())
        return -1;
    for (size_t at = 0; at < m_ids.size(); ++at)
        if (ids.contains(m_ids[at]))
            return int(at);
    return -1;
}

bool ListModel::ConfirmRows()
{
    if (!m_shown)
        return true;
    if (!Current())
        Restart();
    if (!m_idsKnown) {
        // A read of the ids that failed is tried again at once: printing waits for it.
        if (!m_reader.Reading())
            Launch();
        if (!m_reader.WaitForIds(IdsWaitMs)) {
            if (!m_idsKnown)
                Failed(m_failure.isEmpty() ? QStringLiteral("列表的行未能在 %1 秒内读出").arg(IdsWaitMs / 1000)
                                           : m_failure,
                       false);
            if (!m_idsKnown)
                return false;
        }
    }
    // Nothing written since the list opened: every row it holds is there still.
    if (m_query.ChangeMark() == m_query.StartMark())
        return true;
    Database *db = m_query.Connection();
    std::vector<qint64> gone;
    ListTotals totals;
    qint64 mark = 0;
    QString error;
    if (!db || !m_query.ReadHeld(*db, m_ids, &gone, &totals, &mark, &error)) {
        Failed(db ? error : QStringLiteral("数据库未连接"), false);
        return false;
    }
    if (!SameFile(m_generation, mark)) {
        Restart();
        return ConfirmRows();
    }
    LeaveOut(gone, false);
    if (m_query.HasSums() || !gone.empty()) {
        // The totals of the rows now held, read with them.
        m_reader.Cancel();
        m_totals = totals;
        m_totals.count = qint64(m_ids.size());
        m_totalsRead = true;
        emit totalsRead(m_totals);
    }
    return true;
}

void ListModel::OnIdsRead(quint64 generation, qint64 mark, const std::vector<qint64> &ids)
{
    if (!SameFile(generation, mark)) {
        Restart();
        return;
    }
    if (!m_markKnown) {
        m_contentsMark = mark;
        m_markKnown = true;
    }
    m_snapshotFailures = 0;
    if (!m_query.HasSums())
        m_snapshotFailed = false;
    if (m_failedPages.empty() && !m_restartFailed)
        Succeeded();
    const size_t known = m_ids.size();
    const auto prefixOf = [](const std::vector<qint64> &shorter, const std::vector<qint64> &longer) {
        return std::equal(shorter.begin(), shorter.end(), longer.begin());
    };
    if (ids.size() > known && prefixOf(m_ids, ids)) {
        beginInsertRows(QModelIndex(), int(known), int(ids.size()) - 1);
        m_ids = ids;
        endInsertRows();
    } else if (ids.size() < known && prefixOf(ids, m_ids)) {
        beginRemoveRows(QModelIndex(), int(ids.size()), int(known) - 1);
        m_ids = ids;
        m_pages.erase(m_pages.lower_bound(int(ids.size()) / PageRows), m_pages.end());
        FindPin();
        endRemoveRows();
    } else if (ids != m_ids) {
        // Written between the first page and the ids: the rows shown first give way to those of the ids.
        beginResetModel();
        m_ids = ids;
        m_pages.clear();
        FindPin();
        endResetModel();
    }
    m_idsKnown = true;
    NumbersChanged();
    emit idsRead();
    if (!m_query.HasSums()) {
        m_totals.count = qint64(m_ids.size());
        m_totalsRead = true;
        emit totalsRead(m_totals);
    }
}

void ListModel::OnTotalsRead(quint64 generation, qint64 mark, const ListTotals &totals)
{
    if (!SameFile(generation, mark)) {
        Restart();
        return;
    }
    m_totals = totals;
    // The count is that of the rows listed.
    m_totals.count = qint64(m_ids.size());
    m_totalsRead = true;
    m_snapshotFailed = false;
    m_snapshotFailures = 0;
    emit totalsRead(m_totals);
}

void ListModel::OnHeldRead(quint64 generation, qint64 mark, const std::vector<qint64> &gone, const ListTotals &totals)
{
    if (!SameFile(generation, mark)) {
        Restart();
        return;
    }
    LeaveOut(gone, false);
    m_totals = totals;
    m_totals.count = qint64(m_ids.size());
    m_totalsRead = true;
    m_snapshotFailed = false;
    m_snapshotFailures = 0;
    emit totalsRead(m_totals);
}

void ListModel::OnReaderFailed(const QString &reason, bool lock)
{
    m_snapshotFailed = true;
    // Read again later, waiting longer each time the file still cannot be read.
    const int wait = qMin(MostSnapshotRetryMs, 1000 << qMin(m_snapshotFailures, 4));
    ++m_snapshotFailures;
    m_snapshotRetry.start(wait);
    Failed(reason, lock);
}

void ListModel::Failed(const QString &reason, bool lock)
{
    if (!m_shown)
        return;
    m_failure = reason;
    if (m_restartFailed || !m_failedPages.empty()) {
        // Sooner while another program holds the file (the lock goes by itself), later while the cause stays.
        const int wait = qMin(lock ? 1000 : 5000, RetryMs << qMin(m_retries, 5));
        ++m_retries;
        m_retry.start(wait);
    }
    if (lock) {
        SetWaitingForFile(true);
        return;
    }
    if (m_told.contains(reason))
        return;
    m_told.insert(reason);
    // Told after the present event: reads are made inside the grid's own handlers.
    QTimer::singleShot(0, this, [this, reason, showing = m_showings] {
        if (showing == m_showings)
            emit readFailed(reason);
    });
}

// A read succeeded: a failure told before is told again if it comes back.
void ListModel::Succeeded()
{
    if (!m_failedPages.empty() || m_restartFailed || m_snapshotFailed)
        return;
    m_failure.clear();
    m_told.clear();
    m_retries = 0;
    SetWaitingForFile(false);
}

void ListModel::SetWaitingForFile(bool waiting)
{
    if (m_waitingForFile == waiting)
        return;
    m_waitingForFile = waiting;
    emit waitingForFile(waiting);
}

// The reads that failed, tried again: the list read again from its first page, or the pages it failed to read.
void ListModel::Retry()
{
    if (!m_shown)
        return;
    if (m_restartFailed) {
        m_restartFailed = false;
        Restart();
        return;
    }
    const std::set<int> pages = m_failedPages;
    for (const int page : pages) {
        if (!m_failedPages.count(page))
            continue;
        if (!Fetch(page * PageRows, (page + 1) * PageRows))
            return; // told, and tried again
    }
}

void ListModel::NumbersChanged()
{
    if (m_ids.empty())
        return;
    for (int c = 0; c < columnCount(); ++c)
        if (m_columns[c].kind == ListColumn::Kind::CountDown)
            emit dataChanged(index(0, c), index(rowCount() - 1, c), {Qt::DisplayRole});
}
