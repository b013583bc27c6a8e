#pragma once

// The stock (库存表): one row a drug in stock.

#include <QString>

// Table 库存表: its name and the names of its fields.
namespace 库存表 {
inline const QString Table = QStringLiteral("库存表");
inline const QString 药品ID = QStringLiteral("药品ID");
inline const QString 商品名 = QStringLiteral("商品名");
inline const QString 通用名 = QStringLiteral("通用名");
inline const QString 商品名简码 = QStringLiteral("商品名简码");
inline const QString 通用名简码 = QStringLiteral("通用名简码");
inline const QString 规格 = QStringLiteral("规格");
inline const QString 生产厂家 = QStringLiteral("生产厂家");
inline const QString 处方单位 = QStringLiteral("处方单位");
inline const QString 处方价 = QStringLiteral("处方价");
inline const QString 医改价 = QStringLiteral("医改价");
inline const QString 累计入库 = QStringLiteral("累计入库");
inline const QString 累计出库 = QStringLiteral("累计出库");
inline const QString 最新库存 = QStringLiteral("最新库存");
inline const QString 报警量 = QStringLiteral("报警量");
inline const QString 修改时间 = QStringLiteral("修改时间");
} // namespace 库存表
