#pragma once

#include <QColor>
#include <QPixmap>
#include <QSize>

class QLabel;

// The pictures of the main window and the login window, drawn by the program itself.
enum class ToolbarPicture { DrugDictionary, ArrearsLedger, VisitQuery, Reception, StockIn, LowStock };

QPixmap MainBackgroundPicture(const QSize &size);
QPixmap ToolbarButtonPicture(ToolbarPicture kind, const QSize &size);
QPixmap LoginBackgroundPicture(const QSize &size);

// The look of a label drawn on those pictures: font size in pixels, weight, colour and alignment.
void SetLabelLook(QLabel *label, int pixelSize, bool bold, const QColor &colour, Qt::Alignment alignment);
