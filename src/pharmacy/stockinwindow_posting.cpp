// Posting a receipt: one stock-in record per line, then each line's drug brought into the stock.

#include "pharmacy/stockinwindow.h"

#include "db/jetsql.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/messagebox.h"

#include <cmath>

namespace {

// The stock-in record's fields and the line cells they take, in the order they are written.
struct StoredField
{
    const char *field;
    int column;
};

constexpr StoredField StockInFields[] = {
    {"序号", ReceiptLine::Serial},
    {"药品ID", ReceiptLine::DrugId},
    {"商品名", ReceiptLine::TradeName},
    {"通用名", ReceiptLine::GenericName},
    {"商品名简码", ReceiptLine::TradeInitials},
    {"通用名简码", ReceiptLine::GenericInitials},
    {"规格", ReceiptLine::Specification},
    {"剂型", ReceiptLine::DosageForm},
    {"生产厂家", ReceiptLine::Maker},
    {"批准文号", ReceiptLine::ApprovalNumber},
    {"采购单价", ReceiptLine::UnitPrice},
    {"采购数量", ReceiptLine::Quantity},
    {"单位", ReceiptLine::Unit},
    {"处方价", ReceiptLine::PrescriptionPrice},
    {"医改价", ReceiptLine::ReformPrice},
    {"批号", ReceiptLine::BatchNumber},
    {"有效期", ReceiptLine::ExpiryDate},
    {"票据日期", ReceiptLine::BillDate},
    {"供货单位", ReceiptLine::Supplier},
    {"入库日期", ReceiptLine::StockInDate},
    {"票据号码", ReceiptLine::BillNumber},
    {"合计价格", ReceiptLine::Amount},
};

// A new stock row takes these from the line's first stock-in.
constexpr StoredField NewStockFields[] = {
    {"商品名", ReceiptLine::TradeName},
    {"通用名", ReceiptLine::GenericName},
    {"商品名简码", ReceiptLine::TradeInitials},
    {"通用名简码", ReceiptLine::GenericInitials},
    {"药品ID", ReceiptLine::DrugId},
    {"生产厂家", ReceiptLine::Maker},
    {"规格", ReceiptLine::Specification},
    {"处方单位", ReceiptLine::Unit},
    {"处方价", ReceiptLine::PrescriptionPrice},
    {"医改价", ReceiptLine::ReformPrice},
    {"累计入库", ReceiptLine::Quantity},
    {"最新库存", ReceiptLine::Quantity},
};

QString ErrorOf(const RecordSet &rs, const Database &db)
{
    if (!rs.LastError().isEmpty())
        return rs.LastError();
    return db.LastError().isEmpty() ? QStringLiteral("数据库未能写入") : db.LastError();
}

} // namespace

void StockInWindow::OnSaveReceiptClicked()
{
    if (m_grid->RowCount() <= 1)
        return;

    QString error;
    if (!PostReceipt(&error)) {
        // Nothing was stored: the receipt stays in the grid for another try.
        MessageBox(QStringLiteral("入库单未能保存，入库记录和库存都没有改动。\n原因：") + error,
                   Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
        return;
    }

    MessageBox(QStringLiteral("票据保存成功！"), Mb::Ok | Mb::Exclamation, QStringLiteral("提示"));
    ClearLineBoxes();
    m_billNumber->SetText(QString());
    m_grid->SetRowCount(1);
}

bool StockInWindow::PostReceipt(QString *error)
{
    Transaction transaction(m_db);
    if (!transaction.IsActive()) {
        *error = m_db.LastError().isEmpty() ? QStringLiteral("数据库未连接") : m_db.LastError();
        return false;
    }

    // All lines are stored first, so that each drug's cumulative stock-in below counts them.
    const int lines = int(Convert::ToNumber(m_rowCount->Text())) - 1;
    for (int row = 1; row < m_grid->RowCount(); ++row) {
        QString reason;
        const ReceiptLine line = ReceiptLine::FromGrid(*m_grid, row);
        if (!IsQuantityText(line[ReceiptLine::Quantity], &reason)) {
            *error = QStringLiteral("第") + Convert::ToText(row) + QStringLiteral("行（") +
                     line[ReceiptLine::TradeName] + QStringLiteral("）的数量") + reason;
            return false;
        }
    }
    if (!m_rs1.Open(QStringLiteral("select * from 药品入库 "), RecordSet::Kind::Sql)) {
        *error = ErrorOf(m_rs1, m_db);
        return false;
    }
    for (int row = 1; row <= lines; ++row) {
        if (!StoreStockInRecord(ReceiptLine::FromGrid(*m_grid, row), error))
            return false;
    }
    m_rs1.Close();

    for (int row = 1; row < m_grid->RowCount(); ++row) {
        if (!BringLineIntoStock(ReceiptLine::FromGrid(*m_grid, row), error))
            return false;
    }

    if (!transaction.Commit()) {
        *error = m_db.LastError();
        return false;
    }
    return true;
}

bool StockInWindow::StoreStockInRecord(const ReceiptLine &line, QString *error)
{
    m_rs1.AddNew();
    for (const StoredField &f : StockInFields)
        m_rs1.WriteText(QString::fromUtf8(f.field), line[f.column]);
    if (!m_rs1.Update()) {
        *error = ErrorOf(m_rs1, m_db);
        return false;
    }
    return true;
}

bool StockInWindow::BringLineIntoStock(const ReceiptLine &line, QString *error)
{
    const QString id = line[ReceiptLine::DrugId];
    const QString now = FormatDateTime(Clock::Now());

    // The drug's stock row, found through the index on 药品ID (the key is compared byte for byte).
    if (!m_rs3.Open(QStringLiteral("select * from 库存表 where 药品ID = ") + SqlQuote(id), RecordSet::Kind::Sql)) {
        *error = ErrorOf(m_rs3, m_db);
        return false;
    }

    if (m_rs3.RecordCount() > 0) {
        // Cumulative stock-in recounted from the stored lines, this receipt's included.
        if (!m_rs2.Open(QStringLiteral(" select * from 药品入库 where 药品ID =") + SqlNumber(id),
                        RecordSet::Kind::Sql)) {
            *error = ErrorOf(m_rs2, m_db);
            return false;
        }
        double cumulative = 0.0;
        const int count = m_rs2.RecordCount();
        for (int i = 1; i <= count; ++i) {
            cumulative = std::trunc(cumulative + Convert::ToNumber(m_rs2.ReadText(QStringLiteral("采购数量"))));
            m_rs2.MoveNext();
        }
        m_rs2.Close();

        const double stock = Convert::ToNumber(m_rs3.ReadText(QStringLiteral("最新库存"))) +
                             Convert::ToNumber(line[ReceiptLine::Quantity]);
        if (!(std::fabs(cumulative) < 1e18) || !(std::fabs(stock) < 1e18)) {
            *error = QStringLiteral("药品“") + line[ReceiptLine::TradeName] + QStringLiteral("”的库存数值超出范围");
            return false;
        }
        m_rs3.WriteText(QStringLiteral("处方价"), line[ReceiptLine::PrescriptionPrice]);
        m_rs3.WriteText(QStringLiteral("医改价"), line[ReceiptLine::ReformPrice]);
        m_rs3.WriteInteger(QStringLiteral("累计入库"), qint64(cumulative));
        m_rs3.WriteText(QStringLiteral("最新库存"), Convert::ToText(stock));
        m_rs3.WriteText(QStringLiteral("修改时间"), now);
        if (!m_rs3.Update()) {
            *error = ErrorOf(m_rs3, m_db);
            return false;
        }
        m_rs3.Close();
        return true;
    }
    m_rs3.Close();

    // First stock-in of the drug: its stock row is created from the line.
    if (!m_rs1.Open(QStringLiteral("select * from 库存表 "), RecordSet::Kind::Sql)) {
        *error = ErrorOf(m_rs1, m_db);
        return false;
    }
    m_rs1.AddNew();
    for (const StoredField &f : NewStockFields)
        m_rs1.WriteText(QString::fromUtf8(f.field), line[f.column]);
    m_rs1.WriteText(QStringLiteral("修改时间"), now);
    if (!m_rs1.Update()) {
        *error = ErrorOf(m_rs1, m_db);
        return false;
    }
    m_rs1.Close();
    return true;
}
