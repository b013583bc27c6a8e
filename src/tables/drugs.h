#pragma once

// The drug dictionary (药品字典).

#include <QString>

// Table 药品字典: its name and the names of its fields.
namespace 药品字典 {
inline const QString Table = QStringLiteral("药品字典");
inline const QString 药品ID = QStringLiteral("药品ID");
inline const QString 商品名 = QStringLiteral("商品名");
inline const QString 通用名 = QStringLiteral("通用名");
inline const QString 商品名简码 = QStringLiteral("商品名简码");
inline const QString 通用名简码 = QStringLiteral("通用名简码");
inline const QString 规格 = QStringLiteral("规格");
inline const QString 单位 = QStringLiteral("单位");
inline const QString 剂型 = QStringLiteral("剂型");
inline const QString 生产厂家 = QStringLiteral("生产厂家");
inline const QString 批准文号 = QStringLiteral("批准文号");
} // namespace 药品字典
