#pragma once

#include <QPixmap>
#include <QSize>

// The pictures of the main window and the login window, drawn by the program itself.
enum class ToolbarPicture { DrugDictionary, ArrearsLedger, VisitQuery, Reception, StockIn, LowStock };

QPixmap MainBackgroundPicture(const QSize &size);
QPixmap ToolbarButtonPicture(ToolbarPicture kind, const QSize &size);
QPixmap LoginBackgroundPicture(const QSize &size);
