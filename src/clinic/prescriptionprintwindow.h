#pragma once

#include "clinic/prescriptionline.h"
#include "db/database.h"
#include "db/recordset.h"
#include "ui/window.h"

#include <QList>

class EditBox;
class Grid;
class QPushButton;

// The prescription sheet (处方笺) of a stored visit, laid out as a grid that is both the window and the
// printout. The visit query hands over the visit's number and its prescription lines as it shows them.
class PrescriptionPrintWindow : public Window
{
    Q_OBJECT

public:
    PrescriptionPrintWindow(const QString &visitNumber, const QList<PrescriptionLine> &lines,
                            QWidget *parent = nullptr);
    ~PrescriptionPrintWindow() override;

    void OnCreated() override;
    void LayoutSheet();
    void FillSheetHeaderAndFooter();
    void FillSheetItems();
    void OnPrintClicked();

    QString visitNumber() const;

private:
    QString m_givenVisitNumber;
    QList<PrescriptionLine> m_lines;

    Database m_db;                        // 数据库连接1
    Grid *m_sheet = nullptr;              // 高级表格1
    QPushButton *m_printButton = nullptr; // 按钮1
    EditBox *m_visitNumberBox = nullptr;  // 编辑框1
};
