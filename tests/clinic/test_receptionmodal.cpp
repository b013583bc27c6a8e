// The reception and its stock drug picker under real modal runs (QDialog::exec, no modal runner).

#include "clinic/receptionwindow.h"
#include "clinic/stockdrugpickerwindow.h"
#include "session/session.h"
#include "support/answerer.h"
#include "support/dbfixture.h"
#include "support/modalloop.h"
#include "support/testmain.h"
#include "ui/controls.h"
#include "ui/grid.h"

#include <QAbstractButton>
#include <QTableView>
#include <QTest>

// Drives the reception and the stock drug picker through their real, nested modal loops and checks
// that the picker hands its choice to a reception that is still open. Each step is armed before
// the call that starts its loop, because that call returns only once the window has closed. The
// picker's step therefore runs inside the reception's step, and both leave their results in locals
// that are checked after the loops have ended.
class ReceptionModalTest : public QObject
{
    Q_OBJECT

private slots:
    void pickerReturnsToTheOpenReception();
};

void ReceptionModalTest::pickerReturnsToTheOpenReception()
{
    DatabaseFixture db;
    MessageAnswerer answers;
    Session().institutionName = QStringLiteral("青穗堂社区门诊");
    Session().currentRole = RoleDoctor;
    db.Exec(QStringLiteral("insert into 库存表 (药品ID, 商品名, 商品名简码, 处方单位, 处方价, 医改价, 最新库存) values "
                           "('1', '阿莫西林胶囊', 'AMXLJN', '盒', 2.5, 2, 10)"));

    // These start false and are set inside the loop, so a step that never ran, or stopped half
    // way, fails the checks at the end.
    bool pickerWorked = false;
    bool receptionOpenAfterPicker = false;
    bool closedByTest = false;
    QString chosen, drugName;
    auto reception = ModalLoopStep::When<ReceptionWindow>([&](ReceptionWindow *w) {
        w->findChild<EditBox *>(QStringLiteral("编辑框用药"))->SetText(QStringLiteral("阿莫"));
        auto picker = ModalLoopStep::When<StockDrugPickerWindow>([&](StockDrugPickerWindow *p) {
            Grid *list = p->findChild<Grid *>(QStringLiteral("高级表格1"));
            QTest::keyClick(list->BodyView(), Qt::Key_Return);
        });
        // Runs the picker's own exec; returns once the picker has closed.
        QTest::mouseClick(w->findChild<QAbstractButton *>(QStringLiteral("按钮查找")), Qt::LeftButton);
        pickerWorked = picker->Worked();
        receptionOpenAfterPicker = w->isVisible();
        chosen = w->selectedDrugId();
        drugName = w->findChild<EditBox *>(QStringLiteral("编辑框药品名称"))->Text();
        closedByTest = true;
        // Must come last: the lines above read the window and its boxes.
        w->Destroy();
    });
    Window::Load<ReceptionWindow>();

    QVERIFY(reception->Worked());
    QVERIFY(pickerWorked);
    QVERIFY(receptionOpenAfterPicker);
    QVERIFY(closedByTest);
    QCOMPARE(chosen, QStringLiteral("1"));
    QCOMPARE(drugName, QStringLiteral("阿莫西林胶囊"));
}

QST_TEST_MAIN(ReceptionModalTest)
#include "test_receptionmodal.moc"
