// The two patient forms, opened from the patient picker and from the patient registry.

#include "clinic/patientformwindow.h"
#include "clinic/patientpickerwindow.h"
#include "clinic/patientregistrywindow.h"
#include "receptionfixture.h"
#include "support/testmain.h"

namespace {

// Opens the form from its opener (the picker, reached from the reception, or the registry) with the cursor
// on the first patient, works it with `step`, then looks at the opener's list with `after`.
void WorkForm(ReceptionFixture &f, bool fromPicker, bool modify, const std::function<void(PatientFormBase *)> &step,
              const std::function<void(Grid *list)> &after = {})
{
    // Both routes end here. The step for the form is registered before the click that opens it,
    // and `after` looks at the list once the click has returned, when the form has been worked.
    // The cursor is set only if there is a row below the headings, since some tests start with no
    // patient.
    auto workOpener = [&](Window *opener, const char *button) {
        Grid *list = GridOf(opener, "高级表格1");
        if (list->RowCount() > 1)
            list->SetCursor(1);
        f.runner.Then([&](Window *form) {
            // The runner hands over a plain Window, and this check is what makes the cast below
            // valid. A mismatch returns from the lambda, so `step` does not run on some other
            // window.
            QCOMPARE(QString::fromUtf8(form->metaObject()->className()),
                     fromPicker ? QStringLiteral("PickerPatientFormWindow") : QStringLiteral("PatientFormWindow"));
            step(static_cast<PatientFormBase *>(form));
        });
        Click(opener, button);
        // Most callers pass a function here but some leave it out, and calling an empty
        // std::function would throw.
        if (after)
            after(list);
    };
    if (fromPicker) {
        f.Run([&](ReceptionWindow *w) {
            // The windows are nested: the reception's button opens the picker, and the picker's
            // button opens the form. Each step is registered just before the click that needs it,
            // the one for the form from within the one for the picker.
            f.runner.Then([&](Window *picker) { workOpener(picker, modify ? "超级按钮2" : "超级按钮1"); });
            Click(w, "按钮找人");
        });
    } else {
        // The registry needs no reception around it. Its step must be registered before Load,
        // which brings the window up.
        f.runner.Then([&](Window *registry) { workOpener(registry, modify ? "按钮修改" : "按钮添加"); });
        Window::Load<PatientRegistryWindow>();
    }
}

// The initials box is not set here: setting the name fills it, and a save is refused without
// initials. The address has a default because the registry form insists on one, while phone and
// scheme number may stay empty in both forms.
void Fill(PatientFormBase *form, const QString &name, const QString &sex, const QString &age,
          const QString &address = QStringLiteral("东街"), const QString &phone = QString(),
          const QString &scheme = QString())
{
    BoxOf(form, "编辑框姓名")->SetText(name);
    ComboOf(form, "组合框1")->SetText(sex);
    BoxOf(form, "编辑框年龄")->SetText(age);
    BoxOf(form, "编辑框住址")->SetText(address);
    BoxOf(form, "编辑框电话")->SetText(phone);
    BoxOf(form, "编辑框参合证号")->SetText(scheme);
}

} // namespace

// The same tests run on both forms, chosen by the fromPicker column, and the expected values spell
// out where the two differ: message texts, the letter case of the initials, whether an address is
// required and whether stored initials are recomputed. Each test has its own fixture and works the
// form through WorkForm.
class PatientFormsTest : public QObject
{
    Q_OBJECT

private slots:
    void requiredBoxes_data();
    void requiredBoxes();
    void initialsFromTheName_data();
    void initialsFromTheName();
    void addReloadsTheOpener_data();
    void addReloadsTheOpener();
    void modifyLoadAndSave_data();
    void modifyLoadAndSave();
    void failingSaveKeepsWhatWasTyped_data();
    void failingSaveKeepsWhatWasTyped();
};

void PatientFormsTest::requiredBoxes_data()
{
    QTest::addColumn<bool>("fromPicker");
    QTest::addColumn<QString>("emptied");
    QTest::addColumn<bool>("blocks");
    const QString picker = QStringLiteral("内容不完整，保存失败！");
    // Each form gets eight rows: four boxes that block the save in both, the address, which blocks
    // it only in the registry form, two boxes that are optional, and one row with a blank in the
    // age box.
    for (bool fromPicker : {true, false}) {
        const char *form = fromPicker ? "picker form" : "registry form";
        for (const char *box : {"编辑框姓名", "编辑框简码", "编辑框年龄", "组合框1"})
            QTest::addRow("%s, %s", form, box) << fromPicker << QString::fromUtf8(box) << true;
        QTest::addRow("%s, 编辑框住址", form) << fromPicker << QStringLiteral("编辑框住址") << !fromPicker;
        QTest::addRow("%s, 编辑框电话", form) << fromPicker << QStringLiteral("编辑框电话") << false;
        QTest::addRow("%s, 编辑框参合证号", form) << fromPicker << QStringLiteral("编辑框参合证号") << false;
        QTest::addRow("%s, blanks are not empty", form) << fromPicker << QString() << false;
    }
}

void PatientFormsTest::requiredBoxes()
{
    QFETCH(bool, fromPicker);
    QFETCH(QString, emptied);
    QFETCH(bool, blocks);
    ReceptionFixture f;
    f.answers.Answer(MessageResult::Ok);
    WorkForm(f, fromPicker, false, [&](PatientFormBase *form) {
        Fill(form, QStringLiteral("孙七"), QStringLiteral("女"), QStringLiteral("33"), QStringLiteral("东街"),
             QStringLiteral("139"), QStringLiteral("NH7"));
        // The emptying comes after Fill, which would otherwise write the box again. The row that
        // names no box puts a single space into the age, and the save accepts it. For the others
        // findChild returns null unless the name belongs to a combo box, and the edit box is
        // looked up instead.
        if (emptied.isEmpty())
            BoxOf(form, "编辑框年龄")->SetText(QStringLiteral(" "));
        else if (auto *combo = form->findChild<ComboBox *>(emptied))
            combo->SetText(QString());
        else
            FindControl<EditBox>(form, emptied)->SetText(QString());
        Click(form, "按钮1");
        // A refused save leaves the form open and a successful one closes it, so visibility must
        // match `blocks` exactly.
        QCOMPARE(form->isVisible(), blocks);
        if (blocks) {
            // A refusal must not clear the other boxes: the name is empty only where the test
            // emptied it, and the scheme number is still there.
            QCOMPARE(BoxOf(form, "编辑框姓名")->Text().isEmpty(), emptied == QStringLiteral("编辑框姓名"));
            QCOMPARE(BoxOf(form, "编辑框参合证号")->Text(), QStringLiteral("NH7"));
        }
    });
    // Success and refusal each bring up one message, so a single answer serves all rows.
    QCOMPARE(f.answers.Count(), 1);
    if (blocks) {
        QCOMPARE(f.answers.Last().text,
                 fromPicker ? QStringLiteral("内容不完整，保存失败！") : QStringLiteral("资料不完整，不能保存！"));
        QCOMPARE(f.answers.Last().flags, 48);
        QCOMPARE(f.answers.Last().title, QStringLiteral("温馨提示"));
        QCOMPARE(f.db.Count(QStringLiteral("患者资料库")), 0);
    } else {
        QCOMPARE(f.answers.Last().text, QStringLiteral("患者资料保存成功！"));
        QCOMPARE(f.db.Count(QStringLiteral("患者资料库")), 1);
    }
}

void PatientFormsTest::initialsFromTheName_data()
{
    QTest::addColumn<bool>("fromPicker");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("initials");
    // The same name gives ZSF in the picker form and zsf in the registry form.
    QTest::newRow("picker form upper-cases") << true << "张三丰"
                                             << "ZSF";
    QTest::newRow("registry form as given") << false << "张三丰"
                                            << "zsf";
    QTest::newRow("a Latin letter gives nothing, the rest still count") << true << "A张三"
                                                                        << "ZS";
    QTest::newRow("registry form, Latin letter") << false << "A张三"
                                                 << "zs";
}

void PatientFormsTest::initialsFromTheName()
{
    QFETCH(bool, fromPicker);
    QFETCH(QString, name);
    QFETCH(QString, initials);
    ReceptionFixture f;
    f.answers.Answer(MessageResult::Ok);
    WorkForm(f, fromPicker, false, [&](PatientFormBase *form) {
        // The name is typed rather than set, and the initials are checked before anything else is
        // filled in, so they can only come from the name box.
        Type(BoxOf(form, "编辑框姓名"), name);
        QCOMPARE(BoxOf(form, "编辑框简码")->Text(), initials);
        // Fill sets the name once more, which fills the initials again, so the hand edit has to
        // come after it.
        Fill(form, name, QStringLiteral("男"), QStringLiteral("60"));
        // A hand edit of the initials is what is stored.
        BoxOf(form, "编辑框简码")->SetText(initials + QStringLiteral("x"));
        Click(form, "按钮1");
    });
    QCOMPARE(f.db.Value("select 拼音简码 from 患者资料库"), initials + QStringLiteral("x"));
}

void PatientFormsTest::addReloadsTheOpener_data()
{
    QTest::addColumn<bool>("fromPicker");
    QTest::newRow("picker form") << true;
    QTest::newRow("registry form") << false;
}

void PatientFormsTest::addReloadsTheOpener()
{
    QFETCH(bool, fromPicker);
    ReceptionFixture f;
    f.AddPatient(QStringLiteral("张三"));
    f.answers.Answer(MessageResult::Ok);
    // The registry starts in search mode so that finding All at the end shows that the save
    // switched it back.
    if (!fromPicker)
        Session().patientRegistryListMode = PatientRegistryListMode::Search;
    WorkForm(
        f, fromPicker, false,
        [&](PatientFormBase *form) {
            QCOMPARE(form->size(), QSize(406, 251));
            QVERIFY(form->windowTitle().isEmpty());
            // modeSlot is a pointer to a member of the session, so this reads the mode field that
            // belongs to the form under test.
            QCOMPARE(Session().*form->Rules().modeSlot, FormMode::Add);
            // The picker form's title line reads 修改 even when adding.
            QCOMPARE(LabelOf(form, "透明标签1")->text(),
                     fromPicker ? QStringLiteral("患者资料修改") : QStringLiteral("患者资料添加"));
            // In modify mode this label holds the patient's ID; a patient being added has none
            // yet.
            QVERIFY(LabelOf(form, "透明标签6")->text().isEmpty());
            QVERIFY(Convert::ToDateTime(LabelOf(form, "透明标签5")->text()).isValid());
            QVERIFY(ComboOf(form, "组合框1")->Text().isEmpty());
            QCOMPARE(ComboOf(form, "组合框1")->count(), 2);
            Fill(form, QStringLiteral("张新"), QStringLiteral("女"), QStringLiteral("8"), QStringLiteral("南街"),
                 QStringLiteral("135"), QStringLiteral("NH9"));
            Click(form, "按钮1");
            QVERIFY(!form->isVisible());
        },
        [&](Grid *list) {
            // The opener lists again, the new patient included.
            QCOMPARE(list->RowCount(), 3);
            QCOMPARE(list->CellText(2, 1), QStringLiteral("张新"));
        });
    QCOMPARE(f.answers.Last().text, QStringLiteral("患者资料保存成功！"));
    QCOMPARE(f.answers.Last().flags, 48);
    QCOMPARE(f.answers.Last().title, fromPicker ? QStringLiteral("温馨提示") : QStringLiteral("提示"));
    const QString where = QStringLiteral(" from 患者资料库 where 姓名 = '张新'");
    // Joining with || yields null as soon as one part is null, so the comparison also shows that
    // all six columns were written.
    QCOMPARE(f.db.Value("select 性别||'/'||年龄||'/'||家庭住址||'/'||电话||'/'||参合证号||'/'||拼音简码" + where),
             fromPicker ? QStringLiteral("女/8/南街/135/NH9/ZX") : QStringLiteral("女/8/南街/135/NH9/zx"));
    // Both columns must be null, which is not the same as an empty text.
    QCOMPARE(f.db.Value("select count(*)" + where + " and 身份证号 is null and 备注 is null"), QStringLiteral("1"));
    if (!fromPicker)
        QCOMPARE(Session().patientRegistryListMode, PatientRegistryListMode::All);
}

void PatientFormsTest::modifyLoadAndSave_data()
{
    QTest::addColumn<bool>("fromPicker");
    QTest::newRow("picker form recomputes the initials") << true;
    QTest::newRow("registry form shows the stored initials") << false;
}

void PatientFormsTest::modifyLoadAndSave()
{
    QFETCH(bool, fromPicker);
    ReceptionFixture f;
    const QString id = f.AddPatient(QStringLiteral("张三"), QStringLiteral("男"), QStringLiteral("40"),
                                    QStringLiteral("东街1号"), QStringLiteral("139"), QStringLiteral("NH1"));
    // XYZ cannot be derived from 张三, so it tells stored initials from recomputed ones. The ID card
    // number and the remark are not touched through the form, and the check at the end expects
    // them to survive the save.
    f.db.Exec("update 患者资料库 set 拼音简码 = 'XYZ', 身份证号 = '110101', 备注 = '青霉素过敏'");
    f.answers.Answer(MessageResult::Ok);
    const QString initials = fromPicker ? QStringLiteral("ZS") : QStringLiteral("XYZ");
    WorkForm(
        f, fromPicker, true,
        [&](PatientFormBase *form) {
            QCOMPARE(Session().*form->Rules().modeSlot, FormMode::Modify);
            QCOMPARE(LabelOf(form, "透明标签1")->text(), QStringLiteral("患者资料修改"));
            QCOMPARE(LabelOf(form, "透明标签6")->text(), id);
            QCOMPARE(BoxOf(form, "编辑框姓名")->Text(), QStringLiteral("张三"));
            QCOMPARE(ComboOf(form, "组合框1")->Text(), QStringLiteral("男"));
            QCOMPARE(BoxOf(form, "编辑框年龄")->Text(), QStringLiteral("40"));
            QCOMPARE(BoxOf(form, "编辑框住址")->Text(), QStringLiteral("东街1号"));
            QCOMPARE(BoxOf(form, "编辑框电话")->Text(), QStringLiteral("139"));
            QCOMPARE(BoxOf(form, "编辑框参合证号")->Text(), QStringLiteral("NH1"));
            // The picker form shows ZS as soon as it is loaded, before anything is typed, and
            // saving then replaces the stored XYZ. The registry form shows XYZ and leaves it as it
            // was.
            QCOMPARE(BoxOf(form, "编辑框简码")->Text(), initials);
            BoxOf(form, "编辑框年龄")->SetText(QStringLiteral("41"));
            Click(form, "按钮1");
            QVERIFY(!form->isVisible());
        },
        [&](Grid *list) { QCOMPARE(list->CellText(1, 3), QStringLiteral("41")); });
    // Still one patient: the save changed the record instead of adding a second one.
    QCOMPARE(f.db.Count(QStringLiteral("患者资料库")), 1);
    QCOMPARE(f.db.Value("select 年龄||'/'||拼音简码||'/'||身份证号||'/'||备注 from 患者资料库 where ID = " + id),
             QStringLiteral("41/") + initials + QStringLiteral("/110101/青霉素过敏"));
}

void PatientFormsTest::failingSaveKeepsWhatWasTyped_data()
{
    QTest::addColumn<bool>("fromPicker");
    QTest::addColumn<bool>("modify");
    QTest::newRow("picker form, add") << true << false;
    QTest::newRow("picker form, modify") << true << true;
    QTest::newRow("registry form, add") << false << false;
    QTest::newRow("registry form, modify") << false << true;
}

void PatientFormsTest::failingSaveKeepsWhatWasTyped()
{
    QFETCH(bool, fromPicker);
    QFETCH(bool, modify);
    ReceptionFixture f;
    f.AddPatient(QStringLiteral("张三"));
    // The triggers make inserts and updates both fail, which covers the add and modify rows alike.
    // They have to be created after AddPatient, whose insert would otherwise be aborted too.
    for (const char *when : {"INSERT", "UPDATE"})
        f.db.Exec(QStringLiteral("CREATE TRIGGER no_%1 BEFORE %1 ON 患者资料库 BEGIN SELECT RAISE(ABORT,'disk full'); "
                                 "END;")
                      .arg(QString::fromLatin1(when)));
    f.answers.Answer(MessageResult::Ok);
    WorkForm(
        f, fromPicker, modify,
        [&](PatientFormBase *form) {
            Fill(form, QStringLiteral("周九"), QStringLiteral("男"), QStringLiteral("70"));
            Click(form, "按钮1");
            // After a failed save the form stays open with the new values, so the user can try
            // again without typing them a second time.
            QVERIFY(form->isVisible());
            QCOMPARE(BoxOf(form, "编辑框姓名")->Text(), QStringLiteral("周九"));
            QCOMPARE(BoxOf(form, "编辑框年龄")->Text(), QStringLiteral("70"));
        },
        [&](Grid *list) { QCOMPARE(list->CellText(1, 1), QStringLiteral("张三")); });
    QCOMPARE(f.answers.Count(), 1);
    QVERIFY(f.answers.Last().text.startsWith(QStringLiteral("患者资料未能保存：")));
    // The text given to RAISE in the trigger must reach the message, so the user sees the
    // database's own reason.
    QVERIFY(f.answers.Last().text.contains(QStringLiteral("disk full")));
    // All names are joined into one text, so this single check catches an added row, which would
    // give a second name, as well as a changed one.
    QCOMPARE(f.db.Value("select group_concat(姓名) from 患者资料库"), QStringLiteral("张三"));
}

// As the Q_OBJECT class is defined in this .cpp file, its moc output must be included after it.
QST_TEST_MAIN(PatientFormsTest)
#include "test_patientforms.moc"
