// A clinic's first day, worked through the real windows from the started main window: log in at the gate,
// enter a drug in the dictionary, add a supplier, stock the drug in, and receive a new patient who is
// prescribed the drug. After each stage the test reads what the database holds.

#include "app/loginwindow.h"
#include "app/mainwindow.h"
#include "app/password.h"
#include "appfixture.h"
#include "clinic/receptionwindow.h"
#include "clinic/stockdrugpickerwindow.h"
#include "db/recordset.h"
#include "pharmacy/dictionarydrugpickerwindow.h"
#include "pharmacy/drugdictionarywindow.h"
#include "pharmacy/drugformwindow.h"
#include "pharmacy/stockinwindow.h"
#include "pharmacy/supplierwindow.h"
#include "session/session.h"
#include "support/answerer.h"
#include "support/listrows.h"
#include "support/modalrunner.h"
#include "support/testmain.h"
#include "support/typing.h"
#include "tables/visits.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QTest>

namespace {

// The day's drug, supplier and patient.
const QString TradeName = QStringLiteral("阿莫西林胶囊");
// Also the beginning of the trade name. Both pickers are searched with this text, and the row they
// find is then recognised by its trade name.
const QString GenericName = QStringLiteral("阿莫西林");
const QString Specification = QStringLiteral("0.25g*24");
const QString Unit = QStringLiteral("盒");
const QString Supplier = QStringLiteral("康达医药有限公司");
const QString PatientName = QStringLiteral("周小梅");

// Stops the test function when a stage has failed, so that later stages do not pile up follow-on failures.
#define STAGE(call)                                                                                                    \
    do {                                                                                                               \
        call;                                                                                                          \
        if (QTest::currentTestFailed())                                                                                \
            return;                                                                                                    \
    } while (false)

EditBox *Box(QWidget *w, const QString &name)
{
    return FindControl<EditBox>(w, name);
}

// A box that is not found gives a text naming it. An empty result would pass the checks that
// expect an empty box, and a null pointer would crash the test.
QString BoxText(QWidget *w, const QString &name)
{
    EditBox *box = Box(w, name);
    return box ? box->Text() : QStringLiteral("<missing %1>").arg(name);
}

// Does nothing when the box is not found, so the stages check the effect afterwards, on the window
// or in the database.
void SetBox(QWidget *w, const QString &name, const QString &text)
{
    if (EditBox *box = Box(w, name))
        box->SetText(text);
}

// The click is handled before this returns. When the button opens a modal window, that window has
// been worked and closed by then, so its handler must be given to the ModalRunner before the
// click.
void Click(QWidget *w, const QString &name)
{
    if (auto *button = FindControl<QAbstractButton>(w, name))
        QTest::mouseClick(button, Qt::LeftButton);
}

// Chooses an item of a fixed list as the user does with the mouse.
void Choose(ComboBox *combo, const QString &item)
{
    // findText gives -1 for an item that is not in the list; the comparison below then fails
    // instead of letting the test go on with no choice made.
    combo->SetSelectedIndex(combo->findText(item));
    QCOMPARE(combo->Text(), item);
}

// Fields of the single row a select finds, joined by '|' (null shows as "<null>").
QString Row(DatabaseFixture &db, const QString &fields, const QString &table, const QString &condition = QString())
{
    // Each name is wrapped on its own: "规格,单位" becomes
    // ifnull(规格,'<null>')||'|'||ifnull(单位,'<null>'). Without the ifnull a single null field would
    // turn the whole joined text into null. The list is split at each comma, so an expression that
    // contains a comma cannot be passed.
    QStringList parts;
    for (const QString &f : fields.split(QLatin1Char(',')))
        parts << QStringLiteral("ifnull(%1,'<null>')").arg(f);
    // The three texts go into one arg call, which fills all the places in one pass. Without a
    // condition the table must hold a single row, so the stages count the rows first.
    return db.Value(QStringLiteral("select %1 from %2%3")
                        .arg(parts.join(QStringLiteral("||'|'||")), table,
                             condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition));
}

} // namespace

// Has a single test slot, which works through the stages in order on one main window and one
// database. The stages are plain private methods because Qt Test would run private slots as
// separate tests, while each stage builds on what the ones before it stored.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void firstDayFromLoginToTheFirstVisit();

private:
    void LogInAtTheGate(StartedMainWindow &started);
    void EnterTheDrug(StartedMainWindow &started);
    void AddTheSupplier(StartedMainWindow &started);
    void StockTheDrugIn(StartedMainWindow &started);
    void ReceiveThePatient(StartedMainWindow &started);

    // Set by EnterTheDrug from the database; the stock-in and reception stages compare their
    // windows and rows with it.
    QString m_drugId;
    // Set inside the reception window's handler and needed again after that window has closed, to
    // check the saved visit.
    QString m_patientId;
};

void TestEndToEnd::firstDayFromLoginToTheFirstVisit()
{
    // Lives for the whole test, so the login and the stored rows carry over from stage to stage.
    StartedMainWindow started;
    QVERIFY(started.db.IsValid());
    for (const char *table : {"药品字典", "供货商", "药品入库", "库存表", "患者资料库", "病历资料库"})
        QVERIFY2(started.db.Count(QString::fromUtf8(table)) == 0, table);

    // The order matters: the dictionary is closed to a user who is not logged in, the receipt
    // needs the drug and the supplier, and the prescription needs the stock. STAGE is needed
    // because a failed QCOMPARE only returns from the stage it is in, not from this function.
    STAGE(LogInAtTheGate(started));
    STAGE(EnterTheDrug(started));
    STAGE(AddTheSupplier(started));
    STAGE(StockTheDrugIn(started));
    STAGE(ReceiveThePatient(started));
}

// A guarded item chosen while logged out asks first; Yes opens the login, and the doctor logs in there.
// The item itself stays closed until it is chosen again.
void TestEndToEnd::LogInAtTheGate(StartedMainWindow &started)
{
    MessageAnswerer answers;
    ModalRunner runner;
    // Answers and window handlers are set up before the menu item is chosen, because the choice
    // returns only after the windows it opened have closed.
    answers.Answer(MessageResult::Yes);
    runner.ThenAs<LoginWindow>([](LoginWindow *login) {
        LoginStep(QStringLiteral("医生"), InitialPassword())(login);
        QVERIFY2(!login->isVisible(), "the login window stays open after a correct password");
    });
    started.Choose(QStringLiteral("药品字典维护"));

    QCOMPARE(answers.Texts(), QStringList{QStringLiteral("您尚未登录不能进行此项操作，现在就登录吗？")});
    // Only the login window was opened, which shows that the dictionary did not follow by itself
    // after the login.
    QCOMPARE(runner.Opened(), QStringList{QStringLiteral("LoginWindow")});
    QCOMPARE(Session().loggedIn, 1);
    QCOMPARE(Session().currentUserName, QStringLiteral("医生"));
    QCOMPARE(Session().currentRole, RoleDoctor);
    // Asks whether the label would show within the main window, so the result does not depend on
    // the main window being on screen.
    QVERIFY(FindControl<QLabel>(&started.window, QStringLiteral("透明标签4"))->isVisibleTo(&started.window));
}

// 药品字典维护 → 添加 → the drug form; saved, the drug is in the list and in 药品字典.
void TestEndToEnd::EnterTheDrug(StartedMainWindow &started)
{
    MessageAnswerer answers;
    ModalRunner runner;
    answers.Answer(MessageResult::Ok);
    runner.ThenAs<DrugDictionaryWindow>([&](DrugDictionaryWindow *dictionary) {
        // The heading counts as a row, so an empty list has one row and the first drug is row 1.
        QCOMPARE(dictionary->DrugList()->RowCount(), 1);
        // Registered from within the dictionary's handler, before the click on 按钮添加 that opens the
        // form. The outer lambda captures by reference to reach the runner.
        runner.ThenAs<DrugFormWindow>([](DrugFormWindow *form) {
            QCOMPARE(form->windowTitle(), QStringLiteral("药品信息添加"));
            SetBox(form, QStringLiteral("编辑框商品名"), TradeName);
            SetBox(form, QStringLiteral("编辑框通用名"), GenericName);
            SetBox(form, QStringLiteral("编辑框规格"), Specification);
            SetBox(form, QStringLiteral("编辑框单位"), Unit);
            SetBox(form, QStringLiteral("编辑框剂型"), QStringLiteral("胶囊"));
            SetBox(form, QStringLiteral("编辑框厂家"), QStringLiteral("联邦制药"));
            SetBox(form, QStringLiteral("编辑框批准文号"), QStringLiteral("国药准字H44021351"));
            Click(form, QStringLiteral("按钮1"));
            QVERIFY(form->Saved());
            QVERIFY(!form->isVisible());
        });
        Click(dictionary, QStringLiteral("按钮添加"));

        // The click has returned, so the form is closed and the list should already show the new
        // drug without being opened again.
        Grid *list = dictionary->DrugList();
        QCOMPARE(ColumnTexts(list, 1), QStringList{TradeName});
        QCOMPARE(list->CellText(1, 2), GenericName);
        QCOMPARE(list->CellText(1, 3), Specification);
        QCOMPARE(list->CellText(1, 4), Unit);
        QCOMPARE(FindControl<QLabel>(dictionary, QStringLiteral("透明标签3"))->text(),
                 QStringLiteral("共找到 1 个品种"));
    });
    started.Choose(QStringLiteral("药品字典维护"));

    QCOMPARE(runner.Opened(), (QStringList{QStringLiteral("DrugDictionaryWindow"), QStringLiteral("DrugFormWindow")}));
    QCOMPARE(answers.Texts(), QStringList{QStringLiteral("添加成功！")});
    QCOMPARE(started.db.Count(QStringLiteral("药品字典")), 1);
    // The ID is read back instead of assumed, and the count above makes sure there is only one row
    // to read it from.
    m_drugId = started.db.Value(QStringLiteral("select 药品ID from 药品字典"));
    QVERIFY(!m_drugId.isEmpty());
    // The two short codes were never entered in the form. They are made from the pinyin initials
    // of the names: 阿莫西林胶囊 gives AMXLJN and 阿莫西林 gives AMXL.
    QCOMPARE(Row(started.db, QStringLiteral("商品名,通用名,商品名简码,通用名简码,规格,单位,剂型,生产厂家,批准文号"),
                 QStringLiteral("药品字典")),
             QStringLiteral("阿莫西林胶囊|阿莫西林|AMXLJN|AMXL|0.25g*24|盒|胶囊|联邦制药|国药准字H44021351"));
}

// 药品供货商管理: the supplier is added and listed.
void TestEndToEnd::AddTheSupplier(StartedMainWindow &started)
{
    MessageAnswerer answers;
    ModalRunner runner;
    answers.Answer(MessageResult::Ok);
    runner.ThenAs<SupplierWindow>([](SupplierWindow *suppliers) {
        SetBox(suppliers, QStringLiteral("编辑框供货商"), Supplier);
        Click(suppliers, QStringLiteral("超级按钮添加"));
        QCOMPARE(ColumnTexts(FindControl<Grid>(suppliers, QStringLiteral("高级表格1")), 1), QStringList{Supplier});
        // The box is emptied after a successful save, ready for another supplier.
        QCOMPARE(BoxText(suppliers, QStringLiteral("编辑框供货商")), QString());
    });
    started.Choose(QStringLiteral("药品供货商管理"));

    QCOMPARE(runner.Opened(), QStringList{QStringLiteral("SupplierWindow")});
    QCOMPARE(answers.Texts(), QStringList{QStringLiteral("保存成功！")});
    // group_concat joins the names of all rows, so one comparison checks both the name and that no
    // second supplier was stored.
    QCOMPARE(started.db.Value(QStringLiteral("select group_concat(供货商全称) from 供货商")), Supplier);
}

// 药品入库: the drug found through the dictionary picker, ten boxes on one receipt line, posted.
void TestEndToEnd::StockTheDrugIn(StartedMainWindow &started)
{
    MessageAnswerer answers;
    ModalRunner runner;
    answers.Answer(MessageResult::Ok);
    runner.ThenAs<StockInWindow>([&](StockInWindow *stockIn) {
        // The one entry is the supplier added in the stage before.
        QCOMPARE(stockIn->SupplierCombo()->count(), 1);
        // The two dates differ on purpose in the check: the first must end up as 票据日期 and the
        // second as 入库日期, so a swap would show in the stored row.
        FindControl<DateBox>(stockIn, QStringLiteral("日期框1"))->SetValue(QDate(2024, 3, 4));
        FindControl<DateBox>(stockIn, QStringLiteral("日期框2"))->SetValue(QDate(2024, 3, 5));
        SetBox(stockIn, QStringLiteral("编辑框票据编号"), QStringLiteral("KD-0001"));
        Choose(stockIn->SupplierCombo(), Supplier);

        stockIn->DrugNameBox()->SetText(GenericName);
        runner.ThenAs<DictionaryDrugPickerWindow>([](DictionaryDrugPickerWindow *picker) {
            QCOMPARE(ColumnTexts(picker->DrugList(), 1), QStringList{TradeName});
            // Return takes the row under the cursor, so the cursor must already be on the found
            // drug. The key goes to the grid's body view.
            QCOMPARE(picker->DrugList()->CursorRow(), 1);
            QTest::keyClick(picker->DrugList()->BodyView(), Qt::Key_Return);
            QVERIFY(!picker->isVisible());
        });
        Click(stockIn, QStringLiteral("按钮查找"));
        // The picker hands back the drug by its ID, and the name and specification boxes are
        // filled along with it.
        QCOMPARE(BoxText(stockIn, QStringLiteral("编辑框ID")), m_drugId);
        QCOMPARE(BoxText(stockIn, QStringLiteral("编辑框商品名")), TradeName);
        QCOMPARE(BoxText(stockIn, QStringLiteral("编辑框规格")), Specification);
        // Never stocked before: no stock and no price to propose.
        QCOMPARE(BoxText(stockIn, QStringLiteral("编辑框库存")), QString());
        QCOMPARE(BoxText(stockIn, QStringLiteral("编辑框处方价")), QString());

        SetBox(stockIn, QStringLiteral("编辑框单价"), QStringLiteral("12.5"));
        SetBox(stockIn, QStringLiteral("编辑框数量"), QStringLiteral("10"));
        SetBox(stockIn, QStringLiteral("编辑框单位"), Unit);
        // Both boxes are worked out by the window: 12.5 × 10 gives 125, and no stock yet plus 10
        // gives 10.
        QCOMPARE(BoxText(stockIn, QStringLiteral("编辑框合计")), QStringLiteral("125"));
        QCOMPARE(BoxText(stockIn, QStringLiteral("编辑框最新库存")), QStringLiteral("10"));
        SetBox(stockIn, QStringLiteral("编辑框处方价"), QStringLiteral("18.5"));
        SetBox(stockIn, QStringLiteral("编辑框医改价"), QStringLiteral("15"));
        SetBox(stockIn, QStringLiteral("编辑框批号"), QStringLiteral("A240301"));
        // Entered as eight digits; the receipt line and the stored row must show it as 2028-12-31.
        SetBox(stockIn, QStringLiteral("编辑框有效期"), QStringLiteral("20281231"));
        Click(stockIn, QStringLiteral("按钮添加到票据"));

        Grid *receipt = stockIn->ReceiptGrid();
        // The heading and one receipt line.
        QCOMPARE(receipt->RowCount(), 2);
        QCOMPARE(receipt->CellText(1, 2), TradeName);
        QCOMPARE(receipt->CellText(1, 11), QStringLiteral("10"));
        QCOMPARE(receipt->CellText(1, 16), QStringLiteral("2028-12-31"));
        // The line shows the total with two decimals, although the box above shows the same sum as
        // 125.
        QCOMPARE(receipt->CellText(1, 22), QStringLiteral("125.00"));
        QCOMPARE(FindControl<QLabel>(stockIn, QStringLiteral("透明标签13"))->text(),
                 QStringLiteral("总计： 1 个品种， 125.00  元。"));
        // Nothing is stored before the receipt is posted.
        QCOMPARE(started.db.Count(QStringLiteral("药品入库")), 0);
        QCOMPARE(started.db.Count(QStringLiteral("库存表")), 0);

        Click(stockIn, QStringLiteral("按钮保存入库"));
        // Only the heading is left: posting clears the receipt, so the same lines are not waiting
        // to be posted again.
        QCOMPARE(receipt->RowCount(), 1);
    });
    started.Choose(QStringLiteral("超级按钮药品入库"));

    QCOMPARE(runner.Opened(),
             (QStringList{QStringLiteral("StockInWindow"), QStringLiteral("DictionaryDrugPickerWindow")}));
    QCOMPARE(answers.Texts(), QStringList{QStringLiteral("票据保存成功！")});

    QCOMPARE(started.db.Count(QStringLiteral("药品入库")), 1);
    // The purchase price entered as 12.5 is stored as 12.50 and the total as 125.00, while the two
    // selling prices keep the form they were entered in.
    QCOMPARE(Row(started.db,
                 QStringLiteral("序号,药品ID,商品名,规格,采购单价,采购数量,单位,处方价,医改价,批号,有效期,票据日期,"
                                "供货单位,入库日期,票据号码,合计价格"),
                 QStringLiteral("药品入库")),
             QStringLiteral("1|%1|阿莫西林胶囊|0.25g*24|12.50|10|盒|18.5|15|A240301|2028-12-31|2024-03-04|"
                            "康达医药有限公司|2024-03-05|KD-0001|125.00")
                 .arg(m_drugId));
    QCOMPARE(started.db.Count(QStringLiteral("库存表")), 1);
    // The first receipt of a drug creates its stock row. Names and short code agree with the
    // dictionary, and 累计出库 is null, not 0, until something is dispensed.
    QCOMPARE(
        Row(started.db,
            QStringLiteral("药品ID,商品名,通用名,商品名简码,规格,处方单位,处方价,医改价,累计入库,累计出库,最新库存"),
            QStringLiteral("库存表")),
        QStringLiteral("%1|阿莫西林胶囊|阿莫西林|AMXLJN|0.25g*24|盒|18.5|15|10|<null>|10").arg(m_drugId));
}

// 患者接诊: a new patient registered, diagnosed, prescribed three boxes of the drug, paid in full and saved.
void TestEndToEnd::ReceiveThePatient(StartedMainWindow &started)
{
    MessageAnswerer answers;
    ModalRunner runner;
    answers
        .Answer(MessageResult::Ok)  // registered
        .Answer(MessageResult::Ok); // saved
    runner.ThenAs<ReceptionWindow>([&](ReceptionWindow *reception) {
        // Visits are numbered from 1 when none is stored.
        QCOMPARE(reception->visitNumber(), QStringLiteral("1"));
        QCOMPARE(reception->visitDate(), FormatDate(QDate::currentDate()));

        // A name nobody has: the patient is registered with sex and age.
        Type(Box(reception, QStringLiteral("编辑框姓名")), PatientName);
        // An empty ID means that the name matched no registered patient, so the patient has to be
        // added below.
        QVERIFY(reception->patientId().isEmpty());
        ComboBox *sex = FindControl<ComboBox>(reception, QStringLiteral("组合框性别"));
        sex->setFocus(Qt::TabFocusReason);
        Choose(sex, QStringLiteral("女"));
        SetBox(reception, QStringLiteral("编辑框年龄"), QStringLiteral("34"));
        Click(reception, QStringLiteral("按钮添加信息"));
        QCOMPARE(answers.Last().text, QStringLiteral("患者周小梅的资料添加成功!"));
        // Registration gives the open reception window the new patient's ID, so the visit can go
        // on without looking the patient up.
        m_patientId = reception->patientId();
        QVERIFY(!m_patientId.isEmpty());
        QCOMPARE(started.db.Count(QStringLiteral("患者资料库")), 1);
        // The short code comes from the name's pinyin initials: 周小梅 gives ZXM.
        QCOMPARE(Row(started.db, QStringLiteral("ID,姓名,性别,年龄,拼音简码"), QStringLiteral("患者资料库")),
                 QStringLiteral("%1|周小梅|女|34|ZXM").arg(m_patientId));

        SetBox(reception, QStringLiteral("编辑框主诉"), QStringLiteral("咽痛两天"));
        SetBox(reception, QStringLiteral("编辑框初步诊断"), QStringLiteral("急性扁桃体炎"));

        // The drug, found in the stock through the picker.
        SetBox(reception, QStringLiteral("编辑框用药"), GenericName);
        // This picker lists the stock, not the dictionary, so the drug is found only because the
        // receipt was posted. The price in column 4 is the one entered on that receipt.
        runner.ThenAs<StockDrugPickerWindow>([](StockDrugPickerWindow *picker) {
            Grid *list = FindControl<Grid>(picker, QStringLiteral("高级表格1"));
            QCOMPARE(ColumnTexts(list, 1), QStringList{TradeName});
            QCOMPARE(list->CellText(1, 4), QStringLiteral("18.5"));
            QCOMPARE(list->CursorRow(), 1);
            QTest::keyClick(list->BodyView(), Qt::Key_Return);
            QVERIFY(!picker->isVisible());
        });
        Click(reception, QStringLiteral("按钮查找"));
        // The same ID has now passed from the dictionary through the stock to the prescription.
        QCOMPARE(reception->selectedDrugId(), m_drugId);
        QCOMPARE(BoxText(reception, QStringLiteral("编辑框药品名称")), TradeName);
        QCOMPARE(BoxText(reception, QStringLiteral("编辑框库存")), QStringLiteral("10"));
        QCOMPARE(BoxText(reception, QStringLiteral("编辑框处方价")), QStringLiteral("18.5"));

        SetBox(reception, QStringLiteral("编辑框数量"), QStringLiteral("3"));
        // Only the figure of the dose is set. The unit, route and frequency in the stored text 1片
        // 口服  每日三次 are what the window offers by itself.
        SetBox(reception, QStringLiteral("编辑框每次"), QStringLiteral("1"));
        Click(reception, QStringLiteral("按钮添加"));
        Grid *prescription = reception->PrescriptionGrid();
        // Counting the heading as row 0, the drug stands in row 2, with one more row between them.
        // The saved 行数 is this same 3.
        QCOMPARE(prescription->RowCount(), 3);
        QCOMPARE(prescription->CellText(2, 1), TradeName);
        // 3 boxes at 18.5 make 55.50, and all of it is owed until a payment is entered.
        QCOMPARE(reception->chargedTotal(), QStringLiteral("55.50"));
        QCOMPARE(reception->arrears(), QStringLiteral("55.50"));

        SetBox(reception, QStringLiteral("编辑框已付款"), QStringLiteral("55.50"));
        // Nothing owed shows as an empty text, not as 0.00, and the visit's 欠费 field is checked
        // for the same.
        QCOMPARE(reception->arrears(), QString());
        Click(reception, QStringLiteral("按钮1"));
        QCOMPARE(answers.Last().text, QStringLiteral("保存成功!"));
        // Ready for the next patient.
        QCOMPARE(reception->visitNumber(), QStringLiteral("2"));
        QCOMPARE(BoxText(reception, QStringLiteral("编辑框姓名")), QString());
    });
    started.Choose(QStringLiteral("超级按钮接诊"));

    QCOMPARE(runner.Opened(),
             (QStringList{QStringLiteral("ReceptionWindow"), QStringLiteral("StockDrugPickerWindow")}));
    // Exactly the two expected messages came up, so no warning was shown on the way.
    QCOMPARE(answers.Count(), 2);

    QCOMPARE(started.db.Count(QStringLiteral("病历资料库")), 1);
    RecordSet visit(started.db.Db());
    QVERIFY(visit.Open(QStringLiteral("select * from 病历资料库")));
    // The expected visit. The second total uses the price 15 from the receipt: 3 × 15 = 45.00.
    const QList<QPair<QString, QString>> fields = {
        {QStringLiteral("门诊号"), QStringLiteral("1")},
        {QStringLiteral("就诊日期"), FormatDate(QDate::currentDate())},
        {QStringLiteral("患者ID"), m_patientId},
        {QStringLiteral("姓名"), PatientName},
        {QStringLiteral("性别"), QStringLiteral("女")},
        {QStringLiteral("年龄"), QStringLiteral("34")},
        {QStringLiteral("主诉"), QStringLiteral("咽痛两天")},
        {QStringLiteral("临床诊断"), QStringLiteral("急性扁桃体炎")},
        {QStringLiteral("行数"), QStringLiteral("3")},
        {QStringLiteral("总金额"), QStringLiteral("55.50")},
        {QStringLiteral("医改价总金额"), QStringLiteral("45.00")},
        {QStringLiteral("欠费"), QString()},
    };
    // QVERIFY2 is used so that a failure names the field and shows what it holds.
    for (const auto &[field, value] : fields)
        QVERIFY2(visit.ReadText(field) == value, qPrintable(field + QStringLiteral(": ") + visit.ReadText(field)));
    // The first line's ten cells start at field 18.
    const QStringList cells = {TradeName,
                               Specification,
                               QStringLiteral("3"),
                               Unit,
                               QStringLiteral("18.5"),
                               QStringLiteral("15"),
                               QStringLiteral("1片  口服  每日三次"),
                               QStringLiteral("55.5"),
                               QStringLiteral("45"),
                               m_drugId};
    for (int c = 0; c < cells.size(); ++c)
        QCOMPARE(visit.ReadText(病历资料库::处方(1, c + 1)), cells[c]);
    QVERIFY(visit.ReadText(病历资料库::处方(2, 1)).isEmpty());
    visit.Close();

    // Saving the visit takes the boxes out of the stock: 10 − 3 leaves 7. The received total stays
    // 10, and the dispensed total goes from null to 3, which a plain addition in SQL would not
    // give, since null plus 3 is null.
    QCOMPARE(Row(started.db, QStringLiteral("最新库存,累计入库,累计出库"), QStringLiteral("库存表"),
                 QStringLiteral("药品ID = ") + SqlQuote(m_drugId)),
             QStringLiteral("7|10|3"));
}

QST_TEST_MAIN(TestEndToEnd)
#include "test_endtoend.moc"
