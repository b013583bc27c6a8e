// The past visit window, opened by a double-click in the reception's past-visit list, and its copy into the
// visit being entered.

#include "clinic/pastvisitwindow.h"
#include "receptionfixture.h"
#include "support/listrows.h"
#include "support/testmain.h"

namespace {

// Line r of a stored visit: quantity r at 2.5 (reform 2), with amounts stored wrong on purpose so that a
// copy shows the reception recomputing them.
QStringList StoredLine(int r)
{
    return {QStringLiteral("药%1").arg(r),
            QStringLiteral("规格%1").arg(r),
            QString::number(r),
            QStringLiteral("盒"),
            QStringLiteral("2.5"),
            QStringLiteral("2"),
            QStringLiteral("1片  口服  每日三次"),
            QStringLiteral("999"),
            QStringLiteral("888"),
            QStringLiteral("D%1").arg(r)};
}

// A visit of the patient with `lines` prescription lines and the given stored 行数.
void AddFullVisit(ReceptionFixture &f, int number, const QString &patientId, int lines, const QString &rowCount)
{
    // This list and the values below are matched by position only, so a column added to one needs
    // its value at the same place in the other. The prescription columns are appended to both in
    // the loop.
    QStringList columns = {"门诊号", "患者ID", "姓名",       "就诊日期", "体温", "心率",   "收缩压",
                           "舒张压", "主诉",   "症状及体征", "临床诊断", "行数", "总金额", "医改价总金额"};
    // Each value is SQL text pasted into the statement as it stands, so text needs its own quotes
    // here or through SqlQuote. The two totals differ so that the role's choice between them is
    // visible, and neither is the sum of the lines: two lines at 2.5 would give 7.5, not 30.5.
    QStringList values = {QString::number(number),
                          SqlQuote(patientId),
                          "'张三'",
                          "'2014-03-07 09:05:02'",
                          "'37.5'",
                          "'88'",
                          "120",
                          "80",
                          "'咳嗽三天'",
                          "'咽红'",
                          "'上感'",
                          SqlQuote(rowCount),
                          "'30.5'",
                          "'24'"};
    // The number of lines written is independent of rowCount, which lets a test store 14 lines
    // under a count of 2 or of "abc".
    for (int r = 1; r <= lines; ++r) {
        const QStringList cells = StoredLine(r);
        for (int c = 1; c <= 10; ++c) {
            columns << QStringLiteral("处方%1_%2").arg(r).arg(c);
            values << SqlQuote(cells[c - 1]);
        }
    }
    f.db.Exec("insert into 病历资料库 (" + columns.join(',') + ") values (" + values.join(',') + ")");
}

// The reception with 张三 received (his past visits listed), then `body`.
void Receive(ReceptionFixture &f, const std::function<void(ReceptionWindow *)> &body)
{
    f.Run([&](ReceptionWindow *w) {
        BoxOf(w, "编辑框姓名")->SetText(QStringLiteral("张三"));
        // Leaving the name box now, so that the clicks below do not run its handler again.
        BoxOf(w, "编辑框体温")->setFocus(Qt::TabFocusReason);
        body(w);
    });
}

// Double-clicks the first past visit and works the window with `step`.
void OpenFirstPastVisit(ReceptionFixture &f, ReceptionWindow *w, const std::function<void(PastVisitWindow *)> &step)
{
    // The step is handed to the runner before the double-click, because that click is what opens
    // the window. Callers check the reception right after this function returns, so the step has
    // to have run by then.
    f.runner.ThenAs<PastVisitWindow>(step);
    DoubleClickRow(GridOf(w, "高级表格1"), 1);
}

// The expected texts are the literals that AddFullVisit stores, so the two must be changed
// together. The stored 临床诊断 arrives in the reception's 编辑框初步诊断; the other boxes are named after
// their columns. One caller runs this while the past visit window is still open, the others after
// it has closed.
void CheckClinicalBoxesCopied(ReceptionWindow *w)
{
    QCOMPARE(BoxOf(w, "编辑框体温")->Text(), QStringLiteral("37.5"));
    QCOMPARE(BoxOf(w, "编辑框心率")->Text(), QStringLiteral("88"));
    QCOMPARE(BoxOf(w, "编辑框收缩压")->Text(), QStringLiteral("120"));
    QCOMPARE(BoxOf(w, "编辑框舒张压")->Text(), QStringLiteral("80"));
    QCOMPARE(BoxOf(w, "编辑框主诉")->Text(), QStringLiteral("咳嗽三天"));
    QCOMPARE(MemoOf(w, "编辑框症状及体征")->Text(), QStringLiteral("咽红"));
    QCOMPARE(BoxOf(w, "编辑框初步诊断")->Text(), QStringLiteral("上感"));
    // The diagnosis box ran its handler: the title row names it.
    QVERIFY(w->PrescriptionGrid()->CellText(0, 0).contains(QStringLiteral("诊断：上感")));
}

} // namespace

// Each test builds its own fixture, stores one visit for 张三 and opens it from the reception's
// list; what differs is the role, the stored row count or what happens before the copy button is
// pressed. The checks made inside the step look at the open window, those after OpenFirstPastVisit
// at what the reception was left with.
class PastVisitTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name ending in _data and runs it once for each
    // row added there. A renamed test therefore needs its data slot renamed with it, and QFETCH
    // must use the column names given there.
    void shownByRole_data();
    void shownByRole();
    void storedFee_data();
    void storedFee();
    void fourteenLinesIntoAnEmptyPrescription();
    void threeLinesTotalsFollow_data();
    void threeLinesTotalsFollow();
    void receptionWithALineKeepsIt();
    void closedWithoutCopying();
    void storedRowCount_data();
    void storedRowCount();
    void copiesTheVisitItRead_data();
    void copiesTheVisitItRead();
    void failingReadSaysWhy();
};

void PastVisitTest::shownByRole_data()
{
    QTest::addColumn<QString>("role");
    QTest::newRow("doctor") << RoleDoctor;
    QTest::newRow("leader") << RoleLeader;
}

void PastVisitTest::storedFee_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("stored"); // an SQL literal
    QTest::addColumn<QString>("line");
    // The literal goes into the statement unchanged, so this row writes a number and the next one
    // writes the same figure as quoted text. Both have to read 0.01 in the label.
    QTest::newRow("a real's remainder") << RoleDoctor << "0.00999999999999979"
                                        << "本次治疗费用总计 0.01元。 ";
    QTest::newRow("a real's remainder, leader") << RoleLeader << "'0.00999999999999979'"
                                                << "本次治疗费用总计 0.01元。 ";
    // The figure keeps its single decimal; padding it to 12.50 would fail here.
    QTest::newRow("whole, as stored") << RoleDoctor << "'12.5'"
                                      << "本次治疗费用总计 12.5元。 ";
    // A figure this large is not brought to cents either: the label shows it in exponent form.
    QTest::newRow("no amount, as stored") << RoleDoctor << "1e20"
                                          << "本次治疗费用总计 1.0e+20元。 ";
}

// The fee as an earlier build stored it: a real's remainder as its cent, a whole figure as stored.
void PastVisitTest::storedFee()
{
    QFETCH(QString, role);
    QFETCH(QString, stored);
    QFETCH(QString, line);
    ReceptionFixture f(role);
    const QString id = f.AddPatient(QStringLiteral("张三"));
    AddFullVisit(f, 41, id, 1, QStringLiteral("3"));
    // Both totals get the same literal because the label reads 总金额 for a doctor and 医改价总金额 for the
    // leader, and the rows cover both roles. The update has no where clause, as the test stores
    // just one visit.
    f.db.Exec(QStringLiteral("update 病历资料库 set 总金额 = %1, 医改价总金额 = %1").arg(stored));
    Receive(f, [&](ReceptionWindow *w) {
        OpenFirstPastVisit(f, w, [&](PastVisitWindow *p) { QCOMPARE(LabelOf(p, "透明标签12")->text(), line); });
    });
}

void PastVisitTest::shownByRole()
{
    QFETCH(QString, role);
    const bool leader = role == RoleLeader;
    ReceptionFixture f(role);
    const QString id = f.AddPatient(QStringLiteral("张三"));
    // The stored count is the number of lines plus 2, for the title and heading rows of the
    // reception's prescription grid: 2 lines are stored as "4".
    AddFullVisit(f, 41, id, 2, QStringLiteral("4"));
    Receive(f, [&](ReceptionWindow *w) {
        OpenFirstPastVisit(f, w, [&](PastVisitWindow *p) {
            QCOMPARE(p->size(), QSize(584, 559));
            QCOMPARE(p->windowTitle(), QStringLiteral("张三  2014-03-07的就诊记录"));
            QCOMPARE(BoxOf(p, "编辑框姓名")->Text(), QStringLiteral("张三"));
            QCOMPARE(BoxOf(p, "编辑框门诊号")->Text(), QStringLiteral("41"));
            QCOMPARE(BoxOf(p, "编辑框就诊日期")->Text(), QStringLiteral("2014-03-07"));
            QCOMPARE(BoxOf(p, "编辑框临床诊断")->Text(), QStringLiteral("上感"));
            QCOMPARE(p->storedRowCount(), QStringLiteral("4"));
            QCOMPARE(LabelOf(p, "透明标签12")->text(), leader ? QStringLiteral("本次治疗费用总计 24元。 ")
                                                              : QStringLiteral("本次治疗费用总计 30.5元。 "));
            Grid *g = GridOf(p, "高级表格1");
            // The grid has a heading row and room for 14 lines whatever the visit holds; here 2 of
            // them are filled and row 3 is checked to be empty.
            QCOMPARE(g->RowCount(), 15);
            QCOMPARE(g->ColumnCount(), 10);
            const QStringList headings = {"药品名称", "规格", "数量",     "单位",     "单价",
                                          "医改价",   "用法", "合计价格", "总计价格", "药品ID"};
            // A width of 0 hides a column. Both prices and the drug ID are hidden in either role,
            // and the role decides which one of the two amount columns gets the 60, so the visible
            // widths add up to 550 both ways.
            const int widths[] = {150, 90, 40, 40, 0, 0, 170, leader ? 0 : 60, leader ? 60 : 0, 0};
            for (int c = 0; c < 10; ++c) {
                QCOMPARE(g->CellText(0, c), headings[c]);
                // Column c of this grid is cell c of StoredLine, with no line number in front as
                // in the reception's grid. The amounts are expected as stored, 999 and 888: this
                // window shows them as they are, and recomputing is left to the copy.
                QCOMPARE(g->ColumnWidth(c), widths[c]);
                // The hidden columns carry the whole line.
                QCOMPARE(g->CellText(2, c), StoredLine(2)[c]);
            }
            QCOMPARE(g->Model()->Alignment(0, 8), Align::Centre);
            QCOMPARE(g->Model()->Alignment(1, 2), Align::Centre);
            QCOMPARE(g->Model()->Alignment(1, 6), Align::Left);
            QVERIFY(g->CellText(3, 0).isEmpty());
        });
        // These are checked once the window is done with: opening it must have noted the reception
        // as the caller and the visit number taken from the row that was clicked.
        QCOMPARE(Session().pastVisitCaller, PastVisitCaller::Reception);
        QCOMPARE(w->chosenVisitNumber(), QStringLiteral("41"));
    });
}

void PastVisitTest::fourteenLinesIntoAnEmptyPrescription()
{
    ReceptionFixture f;
    const QString id = f.AddPatient(QStringLiteral("张三"));
    // 14 lines with the count 14 + 2 = 16, the most a prescription takes, so that the attempt to
    // add one more below meets the limit.
    AddFullVisit(f, 5, id, 14, QStringLiteral("16"));
    f.AddStock(QStringLiteral("S1"), QStringLiteral("再加一种"), QStringLiteral("50"));
    Receive(f, [&](ReceptionWindow *w) {
        OpenFirstPastVisit(f, w, [&](PastVisitWindow *p) {
            Grid *g = GridOf(p, "高级表格1");
            QCOMPARE(g->CellText(14, 0), QStringLiteral("药14"));
            Click(p, "超级按钮1");
            QVERIFY(!p->isVisible());
        });
        CheckClinicalBoxesCopied(w);
        Grid *g = w->PrescriptionGrid();
        QCOMPARE(g->RowCount(), 16);
        QCOMPARE(w->prescriptionRowCount(), QStringLiteral("16"));
        // Line k sits in row k + 1, below the title and heading rows, and column 0 holds its
        // number. That moves each stored cell one column to the right: the name from cell 0 to
        // column 1, the drug ID from cell 9 to column 10.
        for (int k = 1; k <= 14; ++k) {
            QCOMPARE(g->CellText(k + 1, 0), QString::number(k));
            QCOMPARE(g->CellText(k + 1, 1), QStringLiteral("药%1").arg(k));
            QCOMPARE(g->CellText(k + 1, 10), QStringLiteral("D%1").arg(k));
        }
        // 2.5 x (1 + ... + 14) = 262.5; the prescription is full.
        QCOMPARE(w->prescriptionTotal(), QStringLiteral("262.50"));
        // At the reform price the same quantities give 2 x 105 = 210.
        QCOMPARE(w->reformTotal(), QStringLiteral("210.00"));
        Prepare(w, QStringLiteral("S1"));
        BoxOf(w, "编辑框数量")->SetText(QStringLiteral("1"));
        BoxOf(w, "编辑框每次")->SetText(QStringLiteral("1"));
        // The answer is set before the click, since the refusal message comes up while the click
        // is being handled.
        f.answers.Answer(MessageResult::Ok);
        Click(w, "按钮添加");
        QCOMPARE(f.answers.Last().text, QStringLiteral("用药太多了，很危险!单次最多可使用14种药品！"));
        QCOMPARE(g->RowCount(), 16);
    });
}

void PastVisitTest::threeLinesTotalsFollow_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<QString>("charged");
    // With quantities 1, 2 and 3, a doctor charges 2.5 x 6 = 15.00 and the leader, at the reform
    // price, 2 x 6 = 12.00.
    QTest::newRow("doctor") << RoleDoctor << "15.00";
    QTest::newRow("leader") << RoleLeader << "12.00";
}

void PastVisitTest::threeLinesTotalsFollow()
{
    QFETCH(QString, role);
    QFETCH(QString, charged);
    ReceptionFixture f(role);
    const QString id = f.AddPatient(QStringLiteral("张三"));
    AddFullVisit(f, 5, id, 3, QStringLiteral("5"));
    Receive(f, [&](ReceptionWindow *w) {
        OpenFirstPastVisit(f, w, [&](PastVisitWindow *p) {
            Click(p, "超级按钮1");
            QVERIFY(!p->isVisible());
        });
        Grid *g = w->PrescriptionGrid();
        QCOMPARE(g->RowCount(), 5);
        QCOMPARE(w->prescriptionRowCount(), QStringLiteral("5"));
        for (int k = 1; k <= 3; ++k) {
            QCOMPARE(g->CellText(k + 1, 0), QString::number(k));
            QCOMPARE(g->CellText(k + 1, 3), QString::number(k));
            QCOMPARE(g->CellText(k + 1, 7), QStringLiteral("1片  口服  每日三次"));
            // Amounts recomputed from quantity and prices, not taken over as stored.
            QCOMPARE(g->CellText(k + 1, 8), Convert::ToText(2.5 * k));
            QCOMPARE(g->CellText(k + 1, 9), Convert::ToText(2.0 * k));
        }
        QCOMPARE(g->Model()->Alignment(3, 1), Align::Left);
        QCOMPARE(g->Model()->Alignment(3, 7), Align::Left);
        // Both totals are kept in either role; only the charged total follows the role. The
        // arrears equal it because the test enters no payment.
        QCOMPARE(w->prescriptionTotal(), QStringLiteral("15.00"));
        QCOMPARE(w->reformTotal(), QStringLiteral("12.00"));
        QCOMPARE(w->chargedTotal(), charged);
        QCOMPARE(w->arrears(), charged);
    });
}

void PastVisitTest::receptionWithALineKeepsIt()
{
    ReceptionFixture f;
    f.AddStock(QStringLiteral("S1"), QStringLiteral("阿莫西林"), QStringLiteral("50"));
    const QString id = f.AddPatient(QStringLiteral("张三"));
    AddFullVisit(f, 5, id, 3, QStringLiteral("5"));
    Receive(f, [&](ReceptionWindow *w) {
        // The line has to be there before the past visit is opened, as it is what makes the copy
        // leave the lines out. One line plus title and headings gives the 3 rows checked next.
        AddLine(w, QStringLiteral("S1"), QStringLiteral("2"));
        Grid *g = w->PrescriptionGrid();
        QCOMPARE(g->RowCount(), 3);
        OpenFirstPastVisit(f, w, [&](PastVisitWindow *p) {
            Click(p, "超级按钮1");
            // The boxes came over, the lines did not, and the window stays open.
            QVERIFY(p->isVisible());
            CheckClinicalBoxesCopied(w);
            QCOMPARE(g->RowCount(), 3);
        });
        QCOMPARE(g->CellText(2, 1), QStringLiteral("阿莫西林"));
        QCOMPARE(w->prescriptionRowCount(), QStringLiteral("3"));
        // The three stored lines would have brought another 15.00, so 5.00 shows that none of them
        // was added.
        QCOMPARE(w->prescriptionTotal(), QStringLiteral("5.00"));
    });
}

void PastVisitTest::closedWithoutCopying()
{
    ReceptionFixture f;
    const QString id = f.AddPatient(QStringLiteral("张三"));
    AddFullVisit(f, 5, id, 3, QStringLiteral("5"));
    // Run is used directly because Receive would fill in the name box. Setting the patient's ID is
    // enough to list the visits.
    f.Run([&](ReceptionWindow *w) {
        // The past visits listed without a name in the name box: the caption stays empty.
        BoxOf(w, "编辑框体温")->setFocus(Qt::TabFocusReason);
        w->SetPatientId(id);
        // This text differs from the stored 咳嗽三天, so a copy made without the button being pressed
        // would be noticed below.
        BoxOf(w, "编辑框主诉")->SetText(QStringLiteral("头痛"));
        OpenFirstPastVisit(f, w, [&](PastVisitWindow *p) {
            QVERIFY(p->windowTitle().isEmpty());
            QCOMPARE(BoxOf(p, "编辑框主诉")->Text(), QStringLiteral("咳嗽三天"));
        });
        QCOMPARE(BoxOf(w, "编辑框主诉")->Text(), QStringLiteral("头痛"));
        QVERIFY(BoxOf(w, "编辑框体温")->Text().isEmpty());
        // The two rows are the title and the headings: no line came over.
        QCOMPARE(w->PrescriptionGrid()->RowCount(), 2);
    });
}

void PastVisitTest::storedRowCount_data()
{
    QTest::addColumn<QString>("rowCount");
    QTest::addColumn<int>("copied");
    // The lines copied are the count cut to a whole number, less 2, and held between 0 and 14.
    // "4.9" becomes 4 and gives 2 lines, "99" would give 97 and is held at 14, and a text that is
    // no number gives none.
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("not a number") << "abc" << 0;
    QTest::newRow("two: no line") << "2" << 0;
    QTest::newRow("truncated toward zero") << "4.9" << 2;
    // A damaged count copies no more than the lines a visit can hold.
    QTest::newRow("beyond 14 lines") << "99" << 14;
}

void PastVisitTest::storedRowCount()
{
    QFETCH(QString, rowCount);
    QFETCH(int, copied);
    ReceptionFixture f;
    const QString id = f.AddPatient(QStringLiteral("张三"));
    // All 14 lines are stored in each row of the table, so the number copied can depend on the
    // count alone.
    AddFullVisit(f, 5, id, 14, rowCount);
    Receive(f, [&](ReceptionWindow *w) {
        OpenFirstPastVisit(f, w, [&](PastVisitWindow *p) {
            Click(p, "超级按钮1");
            // The window closes even when no line is copied, and the clinical boxes come over all
            // the same.
            QVERIFY(!p->isVisible());
        });
        CheckClinicalBoxesCopied(w);
        QCOMPARE(w->PrescriptionGrid()->RowCount(), copied + 2);
        QCOMPARE(w->prescriptionRowCount(), QString::number(copied + 2));
        QCOMPARE(w->chargedTotal(), copied == 0 ? QStringLiteral("0.00") : w->prescriptionTotal());
    });
}

void PastVisitTest::copiesTheVisitItRead_data()
{
    QTest::addColumn<QString>("tamper");
    // The row without any tampering is the control: it enters neither branch below and must give
    // the same lines as the other two.
    QTest::newRow("nothing") << "nothing";
    QTest::newRow("line cells") << "line cells";
    QTest::newRow("编辑框行数") << "编辑框行数";
}

// The lines copied are those of the visit as read, whatever the window's grid or its hidden box show.
void PastVisitTest::copiesTheVisitItRead()
{
    QFETCH(QString, tamper);
    ReceptionFixture f;
    const QString id = f.AddPatient(QStringLiteral("张三"));
    AddFullVisit(f, 5, id, 3, QStringLiteral("5"));
    Receive(f, [&](ReceptionWindow *w) {
        OpenFirstPastVisit(f, w, [&](PastVisitWindow *p) {
            if (tamper == QStringLiteral("line cells")) {
                Grid *g = GridOf(p, "高级表格1");
                // Were the lines taken from the grid, the quantity 50 would make the first amount
                // 125 and the total 137.50, and row 4 would add a line that the visit does not
                // have.
                g->SetCell(1, 0, QStringLiteral("别的药"));
                g->SetCell(1, 2, QStringLiteral("50"));
                g->SetCell(1, 9, QStringLiteral("D9"));
                g->SetCell(4, 0, QStringLiteral("多出的一行"));
            } else if (tamper == QStringLiteral("编辑框行数")) {
                // A count read back from this box would allow 16 - 2 = 14 lines instead of 3.
                BoxOf(p, "编辑框行数")->SetText(QStringLiteral("16"));
            }
            QCOMPARE(p->storedRowCount(), QStringLiteral("5"));
            Click(p, "超级按钮1");
        });
        const QList<PrescriptionLine> &lines = w->PrescriptionLines();
        QCOMPARE(lines.size(), 3);
        // Both amounts are left out of the comparison because the copy recomputes them; the total
        // of 15.00 below covers the first. Lines and cells count from 1 here, so the list and
        // StoredLine are indexed with 1 taken off.
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= PrescriptionCellsPerLine; ++c)
                if (c != PrescriptionLine::AmountColumn && c != PrescriptionLine::ReformAmountColumn)
                    QCOMPARE(lines[r - 1].Cell(c), StoredLine(r)[c - 1]);
        QCOMPARE(w->PrescriptionGrid()->RowCount(), 5);
        QCOMPARE(w->prescriptionTotal(), QStringLiteral("15.00"));
    });
}

void PastVisitTest::failingReadSaysWhy()
{
    ReceptionFixture f;
    const QString id = f.AddPatient(QStringLiteral("张三"));
    AddFullVisit(f, 5, id, 3, QStringLiteral("5"));
    f.answers.Answer(MessageResult::Ok);
    Receive(f, [&](ReceptionWindow *w) {
        // The table is renamed after 张三 has been received, so his visits are already listed and
        // the read started by the double-click is the one that fails. Renaming it earlier would
        // break the listing instead.
        f.db.Exec("ALTER TABLE 病历资料库 RENAME TO 病历资料库_moved");
        OpenFirstPastVisit(f, w, [&](PastVisitWindow *p) {
            // The window still opens after the failed read, with its boxes left empty.
            QVERIFY(BoxOf(p, "编辑框门诊号")->Text().isEmpty());
            QVERIFY(p->isVisible());
        });
    });
    // One failure gives one message. Only the opening of its text is checked, not the reason that
    // follows.
    QCOMPARE(f.answers.Count(), 1);
    QVERIFY(f.answers.Last().text.startsWith(QStringLiteral("就诊记录读取失败：")));
}

// The class is declared with Q_OBJECT in a .cpp file, so the moc output has to be included after
// it; without that include the test does not link.
QST_TEST_MAIN(PastVisitTest)
#include "test_pastvisit.moc"
