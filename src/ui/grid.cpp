#include "ui/grid.h"

#include "ui/colour.h"
#include "ui/controls.h"
#include "ui/messagebox.h"
#include "ui/printing.h"

#include <QApplication>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPrinter>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

// Cells drawn as Qt draws them, but for the rules, which are drawn as lines (IsRuleText).
class GridDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (!IsRuleText(index.data(Qt::DisplayRole).toString())) {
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
        DrawRule(*painter, QRectF(option.rect), cell.font.bold(), colour);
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
    // True while Qt picks a current cell on its own as the view gets the focus.
    bool focusing = false;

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
        // Enter belongs to the grid's own handler, not to the window's default button.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }
};

Grid::Grid(const QString &name, QWidget *parent)
    : QFrame(parent), m_model(new GridModel(this)), m_headingRows(new GridSection(m_model, true, this)),
      m_bodyRows(new GridSection(m_model, false, this)), m_heading(new GridView(this)), m_body(new GridView(this))
{
    if (!name.isEmpty())
        NameControl(this, name);
    setFrameShape(QFrame::StyledPanel);
    m_model->SetColumnCount(1);
    m_model->SetRowCount(1);
    m_model->SetBaseFont(font());

    m_heading->setModel(m_headingRows);
    m_body->setModel(m_bodyRows);
    m_heading->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_heading->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_heading->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(m_body);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_heading);
    layout->addWidget(m_body, 1);

    // The heading rows scroll sideways with the list.
    connect(m_body->horizontalScrollBar(), &QScrollBar::valueChanged, m_heading->horizontalScrollBar(),
            &QScrollBar::setValue);
    connect(m_heading->horizontalScrollBar(), &QScrollBar::valueChanged, m_body->horizontalScrollBar(),
            &QScrollBar::setValue);
    m_body->verticalScrollBar()->installEventFilter(this);

    for (GridView *view : {m_heading, m_body}) {
        const bool heading = view == m_heading;
        connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, heading, view](const QModelIndex &current) {
                    if (m_syncing || view->focusing || !current.isValid())
                        return;
                    CursorFromView(current.row() + (heading ? 0 : m_bodyRows->FirstRow()), current.column());
                });
        connect(view, &QAbstractItemView::doubleClicked, this, [this, heading](const QModelIndex &index) {
            emit doubleClicked(index.row() + (heading ? 0 : m_bodyRows->FirstRow()));
        });
        view->viewport()->installEventFilter(this);
        connect(view, &QAbstractItemView::clicked, this, [this, heading](const QModelIndex &index) {
            const int row = index.row() + (heading ? 0 : m_bodyRows->FirstRow());
            if (row == m_rowBeforePress && row == m_cursorRow)
                emit cursorRowClicked(row);
        });
        view->onKey = [this](int key) { emit keyPressed(key); };
    }
    connect(m_heading, &QAbstractItemView::pressed, this, [this] { m_body->setFocus(Qt::MouseFocusReason); });

    connect(m_model, &GridModel::layoutAltered, this, &Grid::ApplyLayout);
    connect(m_model, &GridModel::rowHeightChanged, this, &Grid::ApplyRowHeight);
    connect(m_model, &GridModel::columnWidthChanged, this, &Grid::ApplyColumnWidth);
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] {
        // A list keeps the cursor on a row it has not read yet; ShowList settles it.
        if (!m_model->HasList() && m_cursorRow >= m_model->rowCount())
            m_cursorRow = m_model->rowCount() - 1;
        ApplyLayout();
        if (m_cursorRow < m_model->rowCount())
            SyncViewsToCursor();
    });
    // Rows a list loses when its last rows are read (deleted meanwhile) take the cursor with them.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (m_cursorRow >= m_model->rowCount()) {
            m_cursorRow = m_model->rowCount() - 1;
            SyncViewsToCursor();
            emit cursorMoved(m_cursorRow);
        }
    });
    connect(m_model, &GridModel::listReadFailed, this, [](const QString &reason) {
        MessageBox(QStringLiteral("列表未能读完：") + reason, Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
    });
    m_totalsTimer.setSingleShot(true);
    m_totalsTimer.setInterval(200);
    connect(&m_totalsTimer, &QTimer::timeout, this, &Grid::CompleteList);
    m_body->viewport()->installEventFilter(this);
    ApplyLayout();
}

Grid::~Grid() = default;

QTableView *Grid::HeadingView() const
{
    return m_heading;
}

QTableView *Grid::BodyView() const
{
    return m_body;
}

void Grid::SetRowCount(int rows)
{
    m_model->SetRowCount(rows);
}

void Grid::SetColumnCount(int columns)
{
    m_model->SetColumnCount(columns);
}

void Grid::SetFixedRows(int rows)
{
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
    const int before = m_cursorRow;
    m_model->DeleteRow(row);
    if (m_cursorRow != before)
        emit cursorMoved(m_cursorRow);
}

void Grid::InsertRows(int at, int count)
{
    m_model->InsertRows(at, count);
}

void Grid::ShowList(ListQuery list, const QList<ListColumn> &columns, ListTotalsHandler onTotals)
{
    m_model->ShowList(std::move(list), columns, std::move(onTotals));
    KeepCursorInRows();
    m_totalsAfterPaint = !m_model->ListComplete();
    if (m_totalsAfterPaint)
        m_totalsTimer.start();
    else
        m_totalsTimer.stop();
}

void Grid::CompleteList()
{
    m_totalsAfterPaint = false;
    m_totalsTimer.stop();
    m_model->CompleteList();
}

// After the rows changed under it, the cursor stays on its row if the list has one, else on the last row
// (silently, as after a refill).
void Grid::KeepCursorInRows()
{
    if (m_cursorRow < m_model->rowCount())
        return;
    if (!m_model->HasRow(m_cursorRow))
        m_cursorRow = m_model->RowCount() - 1;
    m_model->SyncViewRows();
    SyncViewsToCursor();
}

void Grid::SetCursor(int row, int col)
{
    if (row < 0 || !m_model->HasRow(row))
        return;
    m_model->SyncViewRows();
    m_cursorRow = row;
    m_cursorCol = qBound(0, col, qMax(0, ColumnCount() - 1));
    SyncViewsToCursor();
    emit cursorMoved(row);
}

void Grid::CursorFromView(int row, int col)
{
    const bool moved = row != m_cursorRow;
    m_cursorRow = row;
    m_cursorCol = col;
    // Only one of the two views shows the cursor.
    m_syncing = true;
    (row < m_bodyRows->FirstRow() ? m_body : m_heading)->selectionModel()->clear();
    m_syncing = false;
    if (moved)
        emit cursorMoved(row);
}

void Grid::SyncViewsToCursor()
{
    m_syncing = true;
    const int first = m_bodyRows->FirstRow();
    const auto flags = QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows;
    if (m_cursorRow < 0 || ColumnCount() == 0) {
        m_heading->selectionModel()->clear();
        m_body->selectionModel()->clear();
    } else if (m_cursorRow < first) {
        m_body->selectionModel()->clear();
        m_heading->selectionModel()->setCurrentIndex(m_headingRows->index(m_cursorRow, m_cursorCol), flags);
    } else {
        m_heading->selectionModel()->clear();
        const QModelIndex index = m_bodyRows->index(m_cursorRow - first, m_cursorCol);
        m_body->selectionModel()->setCurrentIndex(index, flags);
        m_body->scrollTo(index);
    }
    m_syncing = false;
}

void Grid::ApplyLayout()
{
    for (int c = 0; c < ColumnCount(); ++c)
        ApplyColumnWidth(c);
    const int first = m_bodyRows->FirstRow();
    for (int r = 0; r < first; ++r)
        m_heading->setRowHeight(r, m_model->RowHeight(r));
    for (auto it = m_model->RowHeights().lower_bound(first); it != m_model->RowHeights().end(); ++it)
        m_body->setRowHeight(it->first - first, it->second);
    FitHeadingHeight();
    ApplySpans();
}

void Grid::ApplyColumnWidth(int col)
{
    const int width = m_model->ColumnWidth(col);
    for (GridView *view : {m_heading, m_body}) {
        view->setColumnHidden(col, width == 0);
        if (width > 0)
            view->setColumnWidth(col, width);
    }
}

void Grid::ApplyRowHeight(int row)
{
    const int first = m_bodyRows->FirstRow();
    if (row < first) {
        m_heading->setRowHeight(row, m_model->RowHeight(row));
        FitHeadingHeight();
    } else {
        m_body->setRowHeight(row - first, m_model->RowHeight(row));
    }
}

void Grid::FitHeadingHeight()
{
    const int first = m_bodyRows->FirstRow();
    int height = 0;
    for (int r = 0; r < first; ++r)
        height += m_model->RowHeight(r);
    m_heading->setVisible(first > 0);
    m_heading->setFixedHeight(height);
}

void Grid::ApplySpans()
{
    m_heading->clearSpans();
    m_body->clearSpans();
    const int first = m_bodyRows->FirstRow();
    for (const CellRange &m : m_model->Merges()) {
        const int cols = m.right - m.left + 1;
        if (m.top < first)
            m_heading->setSpan(m.top, m.left, qMin(m.bottom, first - 1) - m.top + 1, cols);
        if (m.bottom >= first) {
            const int top = qMax(m.top, first);
            m_body->setSpan(top - first, m.left, m.bottom - top + 1, cols);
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
        (watched == m_body->viewport() || watched == m_heading->viewport()))
        m_rowBeforePress = m_cursorRow;
    // The list's first frame is on its way: its totals are read after it, not before.
    if (m_totalsAfterPaint && watched == m_body->viewport() && event->type() == QEvent::Paint) {
        m_totalsAfterPaint = false;
        QMetaObject::invokeMethod(this, &Grid::CompleteList, Qt::QueuedConnection);
    }
    // The heading rows leave room for the list's scroll bar, so that their columns stay above the list's.
    if (watched == m_body->verticalScrollBar() && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
        m_heading->SetRightMargin(event->type() == QEvent::Show ? m_body->verticalScrollBar()->sizeHint().width() : 0);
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

bool Grid::PaintPages(QPrinter *printer) const
{
    // A list hands every row to the printer.
    m_model->FetchAll();
    return PaintGrid(*m_model, printer);
}
