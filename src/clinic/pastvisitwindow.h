#pragma once

#include "clinic/prescriptionline.h"
#include "db/database.h"
#include "ui/window.h"

#include <QList>

class EditBox;
class Grid;
class PictureButton;
class TransparentLabel;

// SessionState::pastVisitCaller of the one opener, the reception.
enum class PastVisitCaller { Reception = 2 };

// What the past visit hands to the reception: the vital signs, complaint, findings and diagnosis always, and
// the prescription lines when the reception had none.
struct PastVisitCopy
{
    QString temperature;
    QString heartRate;
    QString systolic;
    QString diastolic;
    QString complaint;
    QString symptoms;
    QString diagnosis;
    // The reception's prescription was empty: `lines` (possibly none) become its lines and its totals are
    // recomputed. Otherwise its lines stay as they are.
    bool withLines = false;
    QList<PrescriptionLine> lines;
};

// One earlier visit of the patient being received, which the doctor can take over into the new visit.
class PastVisitWindow : public Window
{
    Q_OBJECT

public:
    // What the reception shows when it opens the window: the visit number double-clicked, its name box, the
    // visit's day in its past-visit list and the row count of its prescription grid.
    PastVisitWindow(const QString &visitNumber, const QString &receptionName, const QString &visitDay,
                    int receptionPrescriptionRows, QWidget *parent = nullptr);
    ~PastVisitWindow() override;

    void OnCreated() override;
    void SetupPrescriptionGridHeader();
    void LoadPastVisit();
    void OnCopyToReceptionClicked();

    // The visit's 行数 as stored (lines + 2), as read (编辑框行数 shows it).
    QString storedRowCount() const { return m_storedRowCount; }

signals:
    void copyToReception(const PastVisitCopy &copy);

private:
    bool OpenedByReception() const;

    QString m_visitNumber;
    QString m_receptionName;
    QString m_visitDay;
    int m_receptionPrescriptionRows;
    Database m_db;
    // The visit as read: its stored 行数 and its 14 lines (empty ones included), which the grid shows.
    QString m_storedRowCount;
    QList<PrescriptionLine> m_lines;

    EditBox *m_name = nullptr;             // 编辑框姓名
    EditBox *m_number = nullptr;           // 编辑框门诊号
    EditBox *m_date = nullptr;             // 编辑框就诊日期
    EditBox *m_temperature = nullptr;      // 编辑框体温
    EditBox *m_heartRate = nullptr;        // 编辑框心率
    EditBox *m_systolic = nullptr;         // 编辑框收缩压
    EditBox *m_diastolic = nullptr;        // 编辑框舒张压
    EditBox *m_complaint = nullptr;        // 编辑框主诉
    EditBox *m_symptoms = nullptr;         // 编辑框症状及体征
    EditBox *m_diagnosis = nullptr;        // 编辑框临床诊断
    EditBox *m_rowCount = nullptr;         // 编辑框行数, hidden
    TransparentLabel *m_fee = nullptr;     // 透明标签12
    Grid *m_grid = nullptr;                // 高级表格1
    PictureButton *m_copyButton = nullptr; // 超级按钮1
};
