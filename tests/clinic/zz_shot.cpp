/*
 * Fills in one visit in the reception window for each of two roles and saves pictures of the
 * window and of the drug picker to /tmp. Nothing is compared, so the pictures have to be looked at
 * by eye.
 */
#include "receptionfixture.h"
#include "support/testmain.h"
class Shot : public QObject { Q_OBJECT
private slots:
void shot() {
    for (const QString &role : {RoleDoctor, RoleLeader}) {
    ReceptionFixture f(role);
    f.AddStock("1", "阿莫西林胶囊", "30", "2.50", "2.00");
    f.AddStock("2", "复方甘草片", "30", "1.20", "1.00");
    const QString id = f.AddPatient("刘一");
    f.AddVisit(1, id, "刘一", "2014-03-01", "感冒", "3.5");
    f.Run([&](ReceptionWindow *w) {
        BoxOf(w, "编辑框姓名")->SetText("刘一");
        BoxOf(w, "编辑框初步诊断")->SetText("急性咽炎");
        AddLine(w, "1", "2"); AddLine(w, "2", "3");
        Prepare(w, "1");
        BoxOf(w, "编辑框已付款")->SetText("5");
        w->grab().save(QStringLiteral("/tmp/reception_%1.png").arg(role == RoleLeader ? "leader" : "doctor"));
        BoxOf(w, "编辑框用药")->SetText("");
        // Set up before the click that brings up the picker. Both roles write the same picture
        // name, so the second pass replaces the first.
        f.runner.ThenAs<StockDrugPickerWindow>([](StockDrugPickerWindow *p) { p->grab().save("/tmp/picker.png"); });
        Click(w, "按钮查找");
    });
    }
}
};
QST_TEST_MAIN(Shot)
#include "zz_shot.moc"
