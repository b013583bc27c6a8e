// The stock-in window and the suppliers window under real modal runs (QDialog::exec, no modal runner).

#include "pharmacy/stockinwindow.h"
#include "pharmacy/supplierwindow.h"
#include "session/session.h"
#include "support/answerer.h"
#include "support/dbfixture.h"
#include "support/modalloop.h"
#include "support/testmain.h"
#include "ui/controls.h"

#include <QAbstractButton>
#include <QTest>

// Checks that closing the suppliers window, opened from the stock-in window, leaves the stock-in
// window open and its supplier list up to date. The outer step clicks 按钮管理, which runs a second
// modal loop inside the first; the inner step adds a supplier there and closes that window. The
// inner step must be set up before the click, because the click does not return until the
// suppliers window has closed.
class StockInModalTest : public QObject
{
    Q_OBJECT

private slots:
    void suppliersReturnToTheOpenStockIn();
};

void StockInModalTest::suppliersReturnToTheOpenStockIn()
{
    DatabaseFixture db;
    MessageAnswerer answers;
    answers.Answer(MessageResult::Ok);
    Session().institutionName = QStringLiteral("青穗堂社区门诊");

    // The steps only note what they saw, and the checks follow after Load. A failing QVERIFY
    // returns from its function, which inside a step would skip Destroy and leave the modal loop
    // running.
    bool suppliersWorked = false;
    bool stockInOpenAfterSuppliers = false;
    bool closedByTest = false;
    QStringList combo;
    auto stockIn = ModalLoopStep::When<StockInWindow>([&](StockInWindow *w) {
        auto suppliers = ModalLoopStep::When<SupplierWindow>([&](SupplierWindow *s) {
            s->findChild<EditBox *>(QStringLiteral("编辑框供货商"))->SetText(QStringLiteral("九州通"));
            QTest::mouseClick(s->findChild<QAbstractButton *>(QStringLiteral("超级按钮添加")), Qt::LeftButton);
            s->Destroy();
        });
        QTest::mouseClick(w->findChild<QAbstractButton *>(QStringLiteral("按钮管理")), Qt::LeftButton);
        suppliersWorked = suppliers->Worked();
        stockInOpenAfterSuppliers = w->isVisible();
        // Read from the window that stayed open, so 九州通 must have reached its list without
        // reopening it.
        for (int i = 0; i < w->SupplierCombo()->count(); ++i)
            combo << w->SupplierCombo()->itemText(i);
        closedByTest = true;
        w->Destroy();
    });
    Window::Load<StockInWindow>();

    QVERIFY(stockIn->Worked());
    QVERIFY(suppliersWorked);
    QVERIFY(stockInOpenAfterSuppliers);
    QVERIFY(closedByTest);
    QVERIFY(combo.contains(QStringLiteral("九州通")));
    QCOMPARE(answers.Texts(), QStringList{QStringLiteral("保存成功！")});
}

QST_TEST_MAIN(StockInModalTest)
#include "test_stockinmodal.moc"
