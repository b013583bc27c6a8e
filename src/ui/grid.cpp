#include "ui/grid.h"

#include "ui/colour.h"
#include "ui/controls.h"
#include "ui/messagebox.h"
#include "ui/printing.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

// Cells drawn as Qt draws them, but for the rules, which are drawn as lines (IsRuleText), and the texts that
// show whole, which are laid out as on paper (FitCellText).
class GridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::DisplayRole).toString();
        const bool rule = IsRuleText(text);
        const QVariant fitSize = index.data(GridModel::FitTextRole);
        if (!rule && !fitSize.isValid()) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem cell = option;
        initStyleOption(&cell, index);
        cell.text.clear();
        const QWidget *widget = option.widget;
        (widget ? widget->style() : QApplication::style())
            ->drawControl(QStyle::CE_ItemViewItem, &cell, painter, widget);
        const QVariant foreground = index.data(Qt::ForegroundRole);
        const QColor colour = (cell.state & QStyle::State_Selected) ? cell.palette.color(QPalette::HighlightedText)
                              : foreground.isValid()                ? foreground.value<QColor>()
                                                                    : cell.palette.color(QPalette::Text);
        if (rule)
            DrawRule(*painter, QRectF(option.rect), cell.font.bold(), colour);
        else
            DrawFittedText(*painter, QRectF(option.rect),
                           FitCellText(text, cell.font, fitSize.toSizeF(), cell.displayAlignment), colour);
    }
};

// One of the grid's two views: the heading rows, or the rows under them.
class GridView : public QTableView
{
public:
    explicit GridView(QWidget *parent) : QTableView(parent)
    {
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setWordWrap(false);
        setTextElideMode(Qt::ElideNone);
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        setFrameShape(QFrame::NoFrame);
        // Tab leaves the grid for the next control of the window, as in every other control.
        setTabKeyNavigation(false);
        horizontalHeader()->hide();
        horizontalHeader()->setMinimumSectionSize(0);
        verticalHeader()->hide();
        verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
        verticalHeader()->setMinimumSectionSize(0);
        verticalHeader()->setDefaultSectionSize(GridModel::DefaultRowHeight);
        setItemDelegate(new GridDelegate(this));
    }

    void SetRightMargin(int px) { setViewportMargins(0, 0, px, 0); }

    std::function<void(int)> onKey;
    // Takes a key before the view moves its cursor: true when the grid has dealt with it.
    std::function<bool(const QKeyEvent *)> interceptKey;
    // True while Qt picks a current cell on its own as the view gets the focus.
    bool focusing = false;

    // A key kept back, carried out as the view would have when it was pressed.
    void CarryOut(QKeyEvent *event) { QTableView::keyPressEvent(event); }

protected:
    void focusInEvent(QFocusEvent *event) override
    {
        // A grid gets its cursor from a click, a key or SetCursor, not from taking the focus.
        const bool hadCurrent = currentIndex().isValid();
        focusing = true;
        QTableView::focusInEvent(event);
        if (!hadCurrent && currentIndex().isValid())
            selectionModel()->clearCurrentIndex();
        focusing = false;
    }

    void keyPressEvent(QKeyEvent *event) override
    {
        if (onKey)
            onKey(event->key());
        if (interceptKey && interceptKey(event)) {
            event->accept();
            return;
        }
        // Enter belongs to the grid's own handler, not to the window's default button.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }
};

Grid::Grid(const QString &name, QWidget *parent)
    : QFrame(parent), m_model(new GridModel(this)), m_list(new ListModel(this)),
      m_headingRows(new GridSection(m_model, true, this)), m_bodyRows(new GridSection(m_model, false, this)),
      m_body(new QIdentityProxyModel(this)), m_heading(new GridView(this)), m_bodyView(new GridView(this))
{
    if (!name.isEmpty())
        NameControl(this, name);
    setFrameShape(QFrame::StyledPanel);
    m_model->SetColumnCount(1);
    m_model->SetRowCount(1);
    m_model->SetBaseFont(font());

    // The rows under the heading rows: the grid's own, or a long list's.
    m_body->setSourceModel(m_bodyRows);
    m_heading->setModel(m_headingRows);
    m_bodyView->setModel(m_body);
    m_heading->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_heading->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_heading->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(m_bodyView);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_heading);
    layout->addWidget(m_bodyView, 1);

    // The heading rows scroll sideways with the list.
    connect(m_bodyView->horizontalScrollBar(), &QScrollBar::valueChanged, m_heading->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(m_heading->horizontalScrollBar(), &QScrollBar::valueChanged, m_bodyView->horizontalScrollBar(),
            &QScrollBar::setValue);
    m_bodyView->verticalScrollBar()->installEventFilter(this);
    // The rows a long list scrolls into view are read before they are painted.
    connect(m_bodyView->verticalScrollBar(), &QScrollBar::valueChanged, this, &Grid::FetchShownRows);

    for (GridView *view : {m_heading, m_bodyView}) {
        const bool heading = view == m_heading;
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, heading, view](const QModelIndex &current) {
                    if (m_syncing || m_rowsGoing || view->focusing || !current.isValid())
                        return;
                    CursorFromView(current.row() + (heading ? 0 : BodyFirstRow()), current.column());
                });
        connect(view, &QAbstractItemView::doubleClicked, this, [this, heading](const QModelIndex &index) {
            emit doubleClicked(index.row() + (heading ? 0 : BodyFirstRow()));
        });
        view->viewport()->installEventFilter(this);
        connect(view, &QAbstractItemView::clicked, this, [this, heading](const QModelIndex &index) {
            const int row = index.row() + (heading ? 0 : BodyFirstRow());
            if (row == m_rowBeforePress && row == m_cursorRow)
                emit cursorRowClicked(row);
        });
        view->onKey = [this](int key) { emit keyPressed(key); };
    }
    m_bodyView->interceptKey = [this](const QKeyEvent *event) { return InterceptKey(event); };
    connect(m_heading, &QAbstractItemView::pressed, this, [this] { m_bodyView->setFocus(Qt::MouseFocusReason); });

    connect(m_model, &GridModel::layoutAltered, this, &Grid::ApplyLayout);
    connect(m_model, &GridModel::rowHeightChanged, this, &Grid::ApplyRowHeight);
    connect(m_model, &GridModel::columnWidthChanged, this, &Grid::ApplyColumnWidth);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        if (!HasList() && m_cursorRow >= m_model->rowCount())
            m_cursorRow = m_model->rowCount() - 1;
        ApplyLayout();
        if (m_cursorRow < RowCount())
            SyncViewsToCursor();
    });
    // The body's rows were replaced (a list shown, read again, or its first rows given way to its ids): widths
    // and spans again, the cursor after its row.
    connect(m_body, &QAbstractItemModel::modelReset, this, [this] {
        ApplyLayout();
        FollowPinnedRow();
        FetchShownRows();
    });
    // Rows a list leaves out (deleted meanwhile) or gains (its ids read): the cursor stays with its row. The view
    // moves its own current row off a row that goes: the grid's cursor does not follow it there, but after.
    connect(m_list, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { m_rowsGoing = true; });
    for (auto changed : {&QAbstractItemModel::rowsRemoved, &QAbstractItemModel::rowsInserted}) {
        connect(m_list, changed, this, [this] {
            m_rowsGoing = false;
            if (m_followQueued)
                return;
            m_followQueued = true;
            QMetaObject::invokeMethod(this, &Grid::FollowPinnedRow, Qt::QueuedConnection);
        });
    }
    connect(m_list, &ListModel::idsRead, this, &Grid::SelectWhenIdsRead);
    connect(m_list, &ListModel::idsRead, this, &Grid::FetchShownRows);
    connect(m_list, &ListModel::totalsRead, this, &Grid::listTotals);
    connect(m_list, &ListModel::totalsStale, this, &Grid::listTotalsStale);
    // While another program holds the file, the list says so over its rows, and reads again by itself.
    m_waitNotice = new QLabel(QStringLiteral("数据库正被其他程序使用，正在重试…"), m_bodyView->viewport());
    m_waitNotice->setObjectName(QStringLiteral("等待提示"));
    m_waitNotice->setStyleSheet(
        QStringLiteral("QLabel { background: #fff8d0; border: 1px solid #c8a800; padding: 4px 8px; }"));
    m_waitNotice->setVisible(false);
    connect(m_list, &ListModel::waitingForFile, this, [this](bool waiting) {
        m_waitNotice->adjustSize();
        m_waitNotice->move(8, 8);
        m_waitNotice->setVisible(waiting);
    });
    connect(m_list, &ListModel::readFailed, this, [](const QString &reason) {
        MessageBox(QStringLiteral("列表未能读完：") + reason, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
    });
    ApplyLayout();
}

Grid::~Grid() = default;

QTableView *Grid::HeadingView() const
{
    return m_heading;
}

QTableView *Grid::BodyView() const
{
    return m_bodyView;
}

int Grid::BodyFirstRow() const
{
    return m_bodyRows->FirstRow();
}

int Grid::RowCount() const
{
    return HasList() ? BodyFirstRow() + m_list->rowCount() : m_model->rowCount();
}

QString Grid::CellText(int row, int col) const
{
    if (HasList() && row >= BodyFirstRow())
        return m_list->Text(row - BodyFirstRow(), col);
    return m_model->CellText(row, col);
}

Align Grid::Alignment(int row, int col) const
{
    if (HasList() && row >= BodyFirstRow())
        return col >= 0 && col < m_list->Columns().size() ? m_list->Columns()[col].align : Align::Default;
    return m_model->Alignment(row, col);
}

QColor Grid::TextColour(int row, int col) const
{
    if (HasList() && row >= BodyFirstRow())
        return col >= 0 && col < m_list->Columns().size() ? m_list->Columns()[col].colour : QColor();
    return m_model->TextColour(row, col);
}

QFont Grid::CellFont(int row, int col) const
{
    if (HasList() && row >= BodyFirstRow())
        return m_model->BaseFont();
    return m_model->CellFont(row, col);
}

void Grid::SetRowCount(int rows)
{
    if (HasList()) {
        if (rows == RowCount())
            return;
        DropList();
    }
    m_model->SetRowCount(rows);
}

void Grid::SetColumnCount(int columns)
{
    if (HasList() && columns != ColumnCount())
        DropList();
    m_model->SetColumnCount(columns);
}

void Grid::SetFixedRows(int rows)
{
    if (HasList() && rows != FixedRows())
        DropList();
    m_model->SetFixedRows(rows);
}

void Grid::SetFontSize(int rowFrom, int colFrom, int rowTo, int colTo, int points)
{
    m_model->SetFontSize({rowFrom, colFrom, rowTo, colTo}, points);
}

void Grid::SetBold(int rowFrom, int colFrom, int rowTo, int colTo, bool bold)
{
    m_model->SetBold({rowFrom, colFrom, rowTo, colTo}, bold);
}

void Grid::SetTextColour(int rowFrom, int colFrom, int rowTo, int colTo, quint32 bgr)
{
    m_model->SetTextColour({rowFrom, colFrom, rowTo, colTo}, ColourFromBgr(bgr));
}

void Grid::SetAlignment(int rowFrom, int colFrom, int rowTo, int colTo, Align align)
{
    m_model->SetAlignment({rowFrom, colFrom, rowTo, colTo}, align);
}

void Grid::Merge(int rowFrom, int colFrom, int rowTo, int colTo)
{
    m_model->Merge({rowFrom, colFrom, rowTo, colTo});
}

void Grid::DeleteRow(int row)
{
    DropList();
    const int before = m_cursorRow;
    m_model->DeleteRow(row);
    if (m_cursorRow != before)
        emit cursorMoved(m_cursorRow);
}

void Grid::InsertRows(int at, int count)
{
    DropList();
    m_model->InsertRows(at, count);
}

bool Grid::ShowList(ListQuery list, const ListColumns &columns)
{
    if (ColumnCount() != columns.size())
        SetColumnCount(int(columns.size()));
    // The grid's own rows under the heading rows give way to the list's. A cursor still waiting for the list
    // shown before keeps its row number; keys pressed for that list are dropped.
    m_model->SetRowCount(qMin(m_model->rowCount(), FixedRows()));
    if (m_pendingRow >= 0)
        m_cursorRow = m_pendingRow;
    ClearPending();
    QString error;
    m_showing = true;
    const bool shown = m_list->Show(std::move(list), columns, &error);
    if (shown && m_body->sourceModel() != m_list)
        m_body->setSourceModel(m_list);
    m_showing = false;
    if (!shown) {
        DropList();
        KeepCursorInRows();
        MessageBox(QStringLiteral("列表未能显示：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return false;
    }
    KeepCursorInRows();
    return true;
}

void Grid::DropList()
{
    if (!HasList())
        return;
    if (m_pendingRow >= 0)
        m_cursorRow = m_pendingRow;
    ClearPending();
    m_list->Clear();
    m_body->setSourceModel(m_bodyRows);
}

bool Grid::FetchRows(int from, int to)
{
    if (!HasList())
        return true;
    return m_list->Fetch(from - BodyFirstRow(), to - BodyFirstRow());
}

// The rows on the screen, and a page beyond, are at hand before the screen is painted.
void Grid::FetchShownRows()
{
    if (!HasList())
        return;
    const int first = m_bodyView->verticalScrollBar()->value();
    const int shown = m_bodyView->viewport()->height() / GridModel::DefaultRowHeight + 2;
    (void)m_list->Fetch(first, first + shown); // a failure is told by the list
}

Grid::Listed Grid::SelectListedRow(int col, const QString &text, bool quietly)
{
    if (!HasList())
        return Listed::No;
    QList<qint64> ids;
    QString error;
    if (!m_list->Find(col, text, &ids, &error)) {
        MessageBox(QStringLiteral("列表未能读完：") + error, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return Listed::No;
    }
    const int at = m_list->PositionOf(ids);
    if (at >= 0) {
        ClearPending();
        MoveCursor(BodyFirstRow() + at, 0, !quietly);
        return Listed::Selected;
    }
    if (ids.isEmpty() || m_list->IdsKnown())
        return Listed::No;
    ClearPending();
    m_selectLater = ids;
    m_selectQuietly = quietly;
    return Listed::Later;
}

bool Grid::CursorPending() const
{
    return m_pendingRow >= 0 || !m_selectLater.isEmpty() || !m_pendingKeys.isEmpty();
}

std::optional<ListRow> Grid::CursorListRow() const
{
    if (CursorPending())
        return std::nullopt;
    return ListRowAt(m_cursorRow);
}

std::optional<ListRow> Grid::ListRowAt(int row) const
{
    if (!HasList() || row < BodyFirstRow())
        return std::nullopt;
    return m_list->Row(row - BodyFirstRow());
}

void Grid::ClearPending()
{
    m_selectLater.clear();
    m_pendingRow = -1;
    m_pendingTell = false;
    m_pendingKeys.clear();
}

void Grid::SetCursorWhenListed(int row, int col)
{
    if (HasRow(row) || !HasList() || m_list->IdsKnown()) {
        SetCursor(row, col);
        return;
    }
    ClearPending();
    m_pendingRow = row;
    m_pendingTell = true;
    m_cursorCol = col;
}

// The ids are read: the cursor goes where it waited to go, then the keys kept back are carried out.
void Grid::SelectWhenIdsRead()
{
    const QList<qint64> ids = m_selectLater;
    const int row = m_pendingRow;
    const bool tell = m_pendingTell;
    const QList<std::pair<int, Qt::KeyboardModifiers>> keys = m_pendingKeys;
    ClearPending();
    if (!ids.isEmpty()) {
        const int at = m_list->PositionOf(ids);
        if (at >= 0)
            MoveCursor(BodyFirstRow() + at, 0, !m_selectQuietly);
    } else if (row >= 0 && tell) {
        // Asked for before the list held it: there only if it does now.
        if (HasRow(row))
            MoveCursor(row, qMax(0, m_cursorCol), true);
    } else if (row >= 0) {
        MoveCursor(qMin(row, RowCount() - 1), qMax(0, m_cursorCol), false);
    }
    for (const auto &[key, modifiers] : keys)
        CarryOutKey(key, modifiers);
}

// Keys that go past the rows known while a long list's ids are read wait for them; Ctrl+End goes to the last
// row whether the view has a current cell or not (the view's own would go to the first).
bool Grid::InterceptKey(const QKeyEvent *event)
{
    const int key = event->key();
    const bool toEnd = key == Qt::Key_End && (event->modifiers() & Qt::ControlModifier);
    const bool moves = toEnd || key == Qt::Key_Down || key == Qt::Key_PageDown || key == Qt::Key_Up ||
                       key == Qt::Key_PageUp || key == Qt::Key_Home || key == Qt::Key_End;
    if (!moves)
        return false;
    if (HasList() && !m_list->IdsKnown() && m_list->Failure().isEmpty()) {
        const int at = qMax(m_cursorRow, BodyFirstRow() - 1);
        const int page = qMax(1, m_bodyView->viewport()->height() / GridModel::DefaultRowHeight);
        const int reach = key == Qt::Key_PageDown ? at + page : key == Qt::Key_Down ? at + 1 : at;
        if (toEnd || CursorPending() || reach >= RowCount()) {
            m_pendingKeys.append({key, event->modifiers()});
            return true;
        }
        return false;
    }
    if (!toEnd)
        return false;
    MoveToEnd();
    return true;
}

void Grid::CarryOutKey(int key, Qt::KeyboardModifiers modifiers)
{
    if (key == Qt::Key_End && (modifiers & Qt::ControlModifier)) {
        MoveToEnd();
        return;
    }
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    m_bodyView->CarryOut(&event);
}

void Grid::MoveToEnd()
{
    const int last = RowCount() - 1;
    if (last < BodyFirstRow())
        return;
    MoveCursor(last, qMax(0, m_cursorCol), last != m_cursorRow);
}

// After the rows changed under it, the cursor stays on its row number if the grid has it, else on the last
// row (silently, as after a refill). A long list whose ids are not read yet may hold that row: the cursor
// waits for them, on no row.
void Grid::KeepCursorInRows()
{
    if (m_cursorRow >= RowCount() && HasList() && !m_list->IdsKnown()) {
        m_pendingRow = m_cursorRow;
        m_cursorRow = -1;
    } else if (m_cursorRow >= RowCount()) {
        m_cursorRow = RowCount() - 1;
    }
    PinCursorRow();
    SyncViewsToCursor();
}

void Grid::PinCursorRow()
{
    if (HasList())
        m_list->Pin(m_cursorRow >= BodyFirstRow() ? m_cursorRow - BodyFirstRow() : -1);
}

// A long list's rows changed: the cursor follows its row; where that row went (deleted meanwhile, or the file
// replaced), the cursor stays on its row number, on the row now there, and says so.
void Grid::FollowPinnedRow()
{
    m_followQueued = false;
    if (m_showing || !HasList() || m_cursorRow < BodyFirstRow())
        return;
    const int pinned = m_list->PinnedRow();
    if (pinned >= 0) {
        m_cursorRow = BodyFirstRow() + pinned;
        SyncViewsToCursor();
        return;
    }
    m_cursorRow = qMin(m_cursorRow, RowCount() - 1);
    PinCursorRow();
    SyncViewsToCursor();
    emit cursorMoved(m_cursorRow);
}

void Grid::SetCursor(int row, int col)
{
    if (row < 0 || !HasRow(row))
        return;
    ClearPending();
    MoveCursor(row, col, true);
}

void Grid::MoveCursor(int row, int col, bool tell)
{
    m_cursorRow = row;
    m_cursorCol = qBound(0, col, qMax(0, ColumnCount() - 1));
    PinCursorRow();
    SyncViewsToCursor();
    if (tell)
        emit cursorMoved(row);
}

void Grid::CursorFromView(int row, int col)
{
    const bool moved = row != m_cursorRow;
    // The user chose a row: nothing waits to move the cursor elsewhere.
    ClearPending();
    m_cursorRow = row;
    m_cursorCol = col;
    PinCursorRow();
    // Only one of the two views shows the cursor.
    GridView *view = row < BodyFirstRow() ? m_heading : m_bodyView;
    m_syncing = true;
    (view == m_heading ? m_bodyView : m_heading)->selectionModel()->clear();
    if (moved && view->isVisible()) {
        // The highlight is painted before the window reads what the row stands for (a click selects its row only
        // after this, in the view's own handler).
        const QModelIndex index =
            view == m_heading ? m_headingRows->index(row, col) : m_body->index(row - BodyFirstRow(), col);
        view->selectionModel()->select(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        view->viewport()->repaint();
    }
    m_syncing = false;
    if (moved)
        emit cursorMoved(row);
}

void Grid::SyncViewsToCursor()
{
    m_syncing = true;
    const int first = BodyFirstRow();
    const auto flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    if (m_cursorRow < 0 || ColumnCount() == 0) {
        m_heading->selectionModel()->clear();
        m_bodyView->selectionModel()->clear();
    } else if (m_cursorRow < first) {
        m_bodyView->selectionModel()->clear();
        m_heading->selectionModel()->setCurrentIndex(m_headingRows->index(m_cursorRow, m_cursorCol), flags);
    } else {
        m_heading->selectionModel()->clear();
        const QModelIndex index = m_body->index(m_cursorRow - first, m_cursorCol);
        m_bodyView->selectionModel()->setCurrentIndex(index, flags);
        m_bodyView->scrollTo(index);
    }
    m_syncing = false;
}

void Grid::ApplyLayout()
{
    for (int c = 0; c < ColumnCount(); ++c)
        ApplyColumnWidth(c);
    const int first = BodyFirstRow();
    for (int r = 0; r < first; ++r)
        m_heading->setRowHeight(r, m_model->RowHeight(r));
    if (!HasList())
        for (auto it = m_model->RowHeights().lower_bound(first); it != m_model->RowHeights().end(); ++it)
            m_bodyView->setRowHeight(it->first - first, it->second);
    FitHeadingHeight();
    ApplySpans();
}

void Grid::ApplyColumnWidth(int col)
{
    const int width = m_model->ColumnWidth(col);
    for (GridView *view : {m_heading, m_bodyView}) {
        view->setColumnHidden(col, width == 0);
        if (width > 0)
            view->setColumnWidth(col, width);
    }
}

void Grid::ApplyRowHeight(int row)
{
    const int first = BodyFirstRow();
    if (row < first) {
        m_heading->setRowHeight(row, m_model->RowHeight(row));
        FitHeadingHeight();
    } else if (!HasList()) {
        m_bodyView->setRowHeight(row - first, m_model->RowHeight(row));
    }
}

void Grid::FitHeadingHeight()
{
    const int first = BodyFirstRow();
    int height = 0;
    for (int r = 0; r < first; ++r)
        height += m_model->RowHeight(r);
    m_heading->setVisible(first > 0);
    m_heading->setFixedHeight(height);
}

void Grid::ApplySpans()
{
    m_heading->clearSpans();
    m_bodyView->clearSpans();
    const int first = BodyFirstRow();
    for (const CellRange &m : m_model->Merges()) {
        const int cols = m.right - m.left + 1;
        if (m.top < first)
            m_heading->setSpan(m.top, m.left, qMin(m.bottom, first - 1) - m.top + 1, cols);
        if (m.bottom >= first && !HasList()) {
            const int top = qMax(m.top, first);
            m_bodyView->setSpan(top - first, m.left, m.bottom - top + 1, cols);
        }
    }
}

void Grid::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        m_model->SetBaseFont(font());
    QFrame::changeEvent(event);
}

bool Grid::eventFilter(QObject *watched, QEvent *event)
{
    // Where the cursor stood when a click began: a click that did not move it is told apart.
    if (event->type() == QEvent::MouseButtonPress &&
        (watched == m_bodyView->viewport() || watched == m_heading->viewport()))
        m_rowBeforePress = m_cursorRow;
    // A taller list shows more rows: they are read before they are painted.
    if (watched == m_bodyView->viewport() && event->type() == QEvent::Resize)
        FetchShownRows();
    // The heading rows leave room for the list's scroll bar, so that their columns stay above the list's.
    if (watched == m_bodyView->verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        m_heading->SetRightMargin(event->type() == QEvent::Show ? m_bodyView->verticalScrollBar()->sizeHint().width()
                                                                : 0);
    return QFrame::eventFilter(watched, event);
}

QString Grid::JobName(const QString &docName) const
{
    return docName.isEmpty() ? window()->windowTitle() : docName;
}

void Grid::Print(const QString &docName)
{
    Printing::Print([this](QPrinter *printer) { return PaintPages(printer); }, JobName(docName));
}

void Grid::PrintPreview(const QString &docName)
{
    Printing::Preview([this](QPrinter *printer) { return PaintPages(printer); }, JobName(docName));
}

bool Grid::PrintToPdf(const QString &path)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    return PaintPages(&printer);
}

bool Grid::PaintPages(QPrinter *printer)
{
    // A long list prints the rows it holds that still exist, read back a page at a time as they are painted.
    if (HasList() && !m_list->ConfirmRows())
        return false;
    return PaintGrid(*this, printer);
}
