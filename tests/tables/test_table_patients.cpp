// The statements of the patient table, as the reception, the picker, the registry and the patient forms run
// them, without any window.

#include "db/recordset.h"
#include "support/dbfixture.h"
#include "support/records.h"
#include "support/testmain.h"
#include "tables/patients.h"
#include "tables/visits.h"
#include "text/text.h"

namespace {

// Stores a patient and returns the new ID. The largest ID is taken as the one just given, which
// holds while IDs grow with each insert, as they must in these tests. Age, address, phone,
// identity number and remark are fixed, and later tests compare against these very values.
QString AddPatient(DatabaseFixture &f, const QString &name, const QString &sex = QStringLiteral("男"),
                   const QString &scheme = QStringLiteral("NH1"))
{
    // The four values go into one arg call, which fills the places in a single pass, so a percent
    // sign inside a name is not taken for another place. SqlQuote adds the quotes, which is why %1
    // to %4 stand bare.
    f.Exec(QStringLiteral("insert into 患者资料库 (姓名,拼音简码,性别,年龄,家庭住址,电话,参合证号,身份证号,备注) "
                          "values (%1,%2,%3,'30','东街','139',%4,'110101','老病号')")
               .arg(SqlQuote(name), SqlQuote(PinyinInitials(name).toUpper()), SqlQuote(sex), SqlQuote(scheme)));
    return f.Value(QStringLiteral("select max(ID) from 患者资料库"));
}

} // namespace

// Each test fills a fixture of its own, since the patient table starts out empty; the bodies below
// follow in a different order from the declarations, which is the order Qt runs them in.
class PatientTableTest : public QObject
{
    Q_OBJECT

private slots:
    void findByName();
    void appendAndLargestId();
    void appendThatCannotWriteFails();
    void searchByNameOrInitials_data();
    void searchByNameOrInitials();
    void registrySearch_data();
    void registrySearch();
    void findById();
    void writeAddsAndRewrites();
    void deleteKeepsTheVisits();
    void failuresCarryTheirReason();
};

// The expected names are in the order the patients are stored, so the rows check the order of the
// list as well as its content.
void PatientTableTest::searchByNameOrInitials_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("empty finds all") << "" << QStringList{"张三", "李四", "张小三", "三张", "王张"};
    QTest::newRow("one character") << "张" << QStringList{"张三", "张小三", "三张", "王张"};
    // The blank stands for any run of characters, also an empty one: 张三 fits with nothing between,
    // 张小三 with 小 between. 三张 has both characters but in the wrong order.
    QTest::newRow("a blank is any run, in order") << "张 三" << QStringList{"张三", "张小三"};
    QTest::newRow("initials, any case") << "ls" << QStringList{"李四"};
    // The search runs over name and initials joined together. 李四 with LS gives 李四LS, and 四L lies
    // across the seam.
    QTest::newRow("name and initials joined") << "四L" << QStringList{"李四"};
    // Taken as SQL this would list everybody; taken as text it is in nobody's name or initials.
    QTest::newRow("a quote stays a character") << "' or '1'='1" << QStringList{};
}

void PatientTableTest::searchByNameOrInitials()
{
    QFETCH(QString, text);
    QFETCH(QStringList, names);
    DatabaseFixture f;
    for (const char *name : {"张三", "李四", "张小三", "三张", "王张"})
        AddPatient(f, QString::fromUtf8(name));
    ListQuery list;
    QString error;
    QVERIFY2(Tables::OpenPatientPickerList(f.Db(), text, &list, &error), qPrintable(error));
    QCOMPARE(ListField(list, 患者资料库::姓名), names);
}

// The three texts go to the name, sex and scheme number of the search and are joined by "and"; an
// empty one sets no limit among patients who have that field.
void PatientTableTest::registrySearch_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sex");
    QTest::addColumn<QString>("scheme");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("three empty boxes match all") << ""
                                                 << ""
                                                 << "" << QStringList{"张三", "李四", "张梅"};
    QTest::newRow("sex alone") << ""
                               << "女"
                               << "" << QStringList{"李四", "张梅"};
    // 张三 fits the name but is 男, 李四 is 女 but does not fit the name, so 张梅 alone is left.
    QTest::newRow("all three must hold") << "张"
                                         << "女"
                                         << "" << QStringList{"张梅"};
    QTest::newRow("scheme number") << ""
                                   << ""
                                   << "NH2" << QStringList{"李四"};
    QTest::newRow("nothing") << "王"
                             << ""
                             << "" << QStringList{};
}

// Runs the registry list twice with the same three texts, first with the search on, then with it
// off, and at last compares a whole row.
void PatientTableTest::registrySearch()
{
    QFETCH(QString, name);
    QFETCH(QString, sex);
    QFETCH(QString, scheme);
    QFETCH(QStringList, names);
    DatabaseFixture f;
    AddPatient(f, QStringLiteral("张三"), QStringLiteral("男"), QStringLiteral("NH1"));
    AddPatient(f, QStringLiteral("李四"), QStringLiteral("女"), QStringLiteral("NH2"));
    AddPatient(f, QStringLiteral("张梅"), QStringLiteral("女"), QStringLiteral("NH3"));
    // A patient without a sex is matched by no pattern of the sex, but listed by the plain list.
    f.Exec("insert into 患者资料库 (姓名) values ('无性别')");
    ListQuery list;
    QString error;
    // With true the three texts filter the list. 无性别 has NULL for its sex, and in SQL a NULL
    // matches no LIKE pattern, not even one that fits any text, so it is missing even when the
    // three boxes are empty.
    QVERIFY2(Tables::OpenPatientRegistryList(f.Db(), true, name, sex, scheme, &list, &error), qPrintable(error));
    QCOMPARE(ListField(list, 患者资料库::姓名), names);
    // With false the texts are ignored: the same arguments now list the four patients, the one
    // without a sex included.
    QVERIFY(Tables::OpenPatientRegistryList(f.Db(), false, name, sex, scheme, &list, &error));
    QCOMPARE(ListField(list, 患者资料库::姓名), (QStringList{"张三", "李四", "张梅", "无性别"}));
    QVERIFY(Tables::OpenPatientRegistryList(f.Db(), false, QString(), QString(), QString(), &list, &error));
    const QList<QStringList> rows = ListRows(list);
    // Pins the order of the list's columns: name, sex, age, address, scheme number, phone,
    // identity number, initials, remark and, last, the ID. A change of that order in the query
    // breaks this line.
    QCOMPARE(rows[1], (QStringList{"李四", "女", "30", "东街", "NH2", "139", "110101", "LS", "老病号",
                                   f.Value("select ID from 患者资料库 where 姓名 = '李四'")}));
}

void PatientTableTest::findById()
{
    DatabaseFixture f;
    AddPatient(f, QStringLiteral("张三"));
    // The second patient is the one looked up, so a query that ignored its ID and returned the
    // first row would be caught.
    const QString id = AddPatient(f, QStringLiteral("李四"));
    PatientRecord row;
    bool found = false;
    QString error;
    QVERIFY(Tables::FindPatientById(f.Db(), id, &row, &found, &error));
    QVERIFY(found);
    QCOMPARE(row.ID, id);
    QCOMPARE(row.姓名, QStringLiteral("李四"));
    // Neither a missing ID nor one that is not a number finds anybody, and neither is an error.
    for (const QString &other : {QStringLiteral("999"), QString(), QStringLiteral("1 or 1=1")}) {
        // The record still holds 李四 on the first pass, so the empty name shows that a miss clears
        // it. The patient table differs here from the drug dictionary, where an ID that is no
        // number is an error.
        QVERIFY(Tables::FindPatientById(f.Db(), other, &row, &found, &error));
        QVERIFY(!found);
        QVERIFY(row.姓名.isEmpty());
    }
}

// The ID decides what a write does: with one it rewrites that patient, with an empty one it adds a
// new patient.
void PatientTableTest::writeAddsAndRewrites()
{
    DatabaseFixture f;
    const QString id = AddPatient(f, QStringLiteral("张三"));
    QString error;
    // A rewrite touches only the fields given; blanks are kept as typed.
    QVERIFY2(Tables::WritePatient(
                 f.Db(), id, PatientValueBlank::One,
                 {{患者资料库::姓名, QStringLiteral(" 张三丰 ")}, {患者资料库::年龄, QStringLiteral("99")}}, &error),
             qPrintable(error));
    QCOMPARE(f.Value("select 姓名 from 患者资料库 where ID = " + id), QStringLiteral(" 张三丰 "));
    QCOMPARE(f.Value("select 年龄 from 患者资料库 where ID = " + id), QStringLiteral("99"));
    // Identity number and remark were not among the fields given, so they must still hold what
    // AddPatient stored.
    QCOMPARE(f.Value("select 身份证号 from 患者资料库 where ID = " + id), QStringLiteral("110101"));
    QCOMPARE(f.Value("select 备注 from 患者资料库 where ID = " + id), QStringLiteral("老病号"));

    QVERIFY(Tables::WritePatient(f.Db(), QString(), PatientValueBlank::None,
                                 {{患者资料库::姓名, QStringLiteral("新人")}, {患者资料库::性别, QStringLiteral("女")}},
                                 &error));
    QCOMPARE(f.Count(患者资料库::Table), 2);
    QCOMPARE(f.Value("select 性别 from 患者资料库 where 姓名 = '新人'"), QStringLiteral("女"));
    // A field not given for a new patient stays NULL and does not become an empty text.
    QCOMPARE(f.Value("select count(*) from 患者资料库 where 姓名 = '新人' and 身份证号 is null"), QStringLiteral("1"));

    // A patient deleted meanwhile is not silently "saved".
    QVERIFY(!Tables::WritePatient(f.Db(), QStringLiteral("999"), PatientValueBlank::None,
                                  {{患者资料库::姓名, QStringLiteral("幽灵")}}, &error));
    // The update of a missing patient changes no row and so raises no engine error; the reason has
    // to say that the patient does not exist. The count shows that no new patient was added in its
    // place.
    QVERIFY(error.contains(QStringLiteral("不存在")));
    QCOMPARE(f.Count(患者资料库::Table), 2);
}

// Visits refer to a patient through 患者ID. Deleting the patient removes just that row and leaves
// both visits with the ID they had, so the record of past treatment outlives the registration.
void PatientTableTest::deleteKeepsTheVisits()
{
    DatabaseFixture f;
    const QString keep = AddPatient(f, QStringLiteral("张三"));
    const QString gone = AddPatient(f, QStringLiteral("李四"));
    f.Exec("insert into 病历资料库 (门诊号,患者ID,姓名) values (1," + SqlQuote(gone) + ",'李四')");
    f.Exec("insert into 病历资料库 (门诊号,患者ID,姓名) values (2," + SqlQuote(gone) + ",'李四')");
    QString error;
    QVERIFY2(Tables::DeletePatient(f.Db(), gone, PatientValueBlank::None, &error), qPrintable(error));
    QCOMPARE(f.Count(患者资料库::Table), 1);
    QCOMPARE(f.Value("select ID from 患者资料库"), keep);
    QCOMPARE(f.Value("select count(*) from 病历资料库 where 患者ID = " + SqlQuote(gone)), QStringLiteral("2"));
    // An ID that is not a number deletes nothing.
    QVERIFY(!Tables::DeletePatient(f.Db(), QStringLiteral("1 or 1=1"), PatientValueBlank::One, &error));
    QVERIFY(!Tables::DeletePatient(f.Db(), QString(), PatientValueBlank::One, &error));
    // The patient left over from the first deletion would be gone if "1 or 1=1" had reached the
    // statement as SQL.
    QCOMPARE(f.Count(患者资料库::Table), 1);
}

void PatientTableTest::failuresCarryTheirReason()
{
    DatabaseFixture f;
    // The patient has to be stored before the triggers exist, because no_insert would refuse it
    // too.
    const QString id = AddPatient(f, QStringLiteral("张三"));
    f.Exec("CREATE TRIGGER no_update BEFORE UPDATE ON 患者资料库 BEGIN SELECT RAISE(ABORT,'locked for audit'); END;");
    f.Exec("CREATE TRIGGER no_insert BEFORE INSERT ON 患者资料库 BEGIN SELECT RAISE(ABORT,'locked for audit'); END;");
    f.Exec("CREATE TRIGGER no_delete BEFORE DELETE ON 患者资料库 BEGIN SELECT RAISE(ABORT,'locked for audit'); END;");
    QString error;
    QVERIFY(
        !Tables::WritePatient(f.Db(), id, PatientValueBlank::One, {{患者资料库::姓名, QStringLiteral("改")}}, &error));
    QVERIFY2(error.contains(QStringLiteral("locked for audit")), qPrintable(error));
    // The three triggers give the same text, so the error is emptied before each call; otherwise a
    // message left from the one before could pass the next check.
    error.clear();
    QVERIFY(!Tables::WritePatient(f.Db(), QString(), PatientValueBlank::One, {{患者资料库::姓名, QStringLiteral("新")}},
                                  &error));
    QVERIFY2(error.contains(QStringLiteral("locked for audit")), qPrintable(error));
    error.clear();
    QVERIFY(!Tables::DeletePatient(f.Db(), id, PatientValueBlank::None, &error));
    QVERIFY2(error.contains(QStringLiteral("locked for audit")), qPrintable(error));
    // After three refused writes the one patient is still there under the old name.
    QCOMPARE(f.Value("select 姓名 from 患者资料库"), QStringLiteral("张三"));

    // A read that fails is a failure, never an empty list.
    f.Exec("DROP TRIGGER no_update");
    // Once the table has another name, the queries of both lists fail to run, and each must report
    // that with a reason.
    f.Exec("ALTER TABLE 患者资料库 RENAME TO 患者资料库_old");
    ListQuery list;
    error.clear();
    QVERIFY(!Tables::OpenPatientRegistryList(f.Db(), false, QString(), QString(), QString(), &list, &error));
    QVERIFY(!error.isEmpty());
    error.clear();
    QVERIFY(!Tables::OpenPatientPickerList(f.Db(), QString(), &list, &error));
    QVERIFY(!error.isEmpty());
}

// The name must match as a whole: 张三 finds two patients but not 张三丰, who merely begins with it.
// Namesakes are all returned, and address, age and sex are there to tell them apart.
void PatientTableTest::findByName()
{
    DatabaseFixture fx;
    fx.Exec("insert into 患者资料库 (姓名, 性别, 年龄, 家庭住址, 参合证号) values "
            "('张三', '男', 40, '东村', 'C1'), ('张三', '女', 8, '西村', NULL), ('张三丰', '男', 90, NULL, NULL),"
            "('O''Neil', '男', 3, NULL, NULL)");
    QList<PatientRecord> found;
    QVERIFY(Tables::FindPatientsByName(fx.Db(), "张三", &found, nullptr));
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0].家庭住址, QStringLiteral("东村"));
    // The age was stored from the number 40 and comes back as text.
    QCOMPARE(found[0].年龄, QStringLiteral("40"));
    QCOMPARE(found[1].性别, QStringLiteral("女"));
    QVERIFY(!found[0].ID.isEmpty());
    // A quote inside the name is part of it and must neither end the SQL literal nor break the
    // statement.
    QVERIFY(Tables::FindPatientsByName(fx.Db(), "O'Neil", &found, nullptr));
    QCOMPARE(found.size(), 1);
    QVERIFY(Tables::FindPatientsByName(fx.Db(), "x' or '1'='1", &found, nullptr));
    QCOMPARE(found.size(), 0);
}

void PatientTableTest::appendAndLargestId()
{
    DatabaseFixture fx;
    QString id;
    QVERIFY(Tables::LargestPatientId(fx.Db(), &id, nullptr));
    // In an empty table max(ID) is NULL; the read succeeds and gives an empty string, so callers
    // must expect no ID here.
    QCOMPARE(id, QString());
    PatientRecord p;
    p.姓名 = "李四";
    p.年龄 = "33";
    p.性别 = "女";
    p.参合证号 = "C9";
    p.家庭住址 = "南村";
    p.拼音简码 = "LS";
    p.电话 = "123";
    // Set on purpose to show that appending leaves 备注 out; the last check of this test finds it
    // empty.
    p.备注 = "not stored";
    QString error;
    QVERIFY2(Tables::AppendPatient(fx.Db(), p, &error), qPrintable(error));
    // The same record is appended again and becomes a second patient, so nothing here keeps
    // duplicates out. A null error pointer is accepted by a caller who does not want the reason.
    QVERIFY(Tables::AppendPatient(fx.Db(), p, nullptr));
    QVERIFY(Tables::LargestPatientId(fx.Db(), &id, nullptr));
    QCOMPARE(id, fx.Value("select max(ID) from 患者资料库"));
    QList<PatientRecord> found;
    QVERIFY(Tables::FindPatientsByName(fx.Db(), "李四", &found, nullptr));
    QCOMPARE(found.size(), 2);
    QCOMPARE(found[0].拼音简码, QStringLiteral("LS"));
    QCOMPARE(found[0].电话, QStringLiteral("123"));
    QCOMPARE(found[0].备注, QString());
}

// The trigger refuses the insert, and the call must hand on its text and leave the table empty.
// Without the failure the caller would go on to read the largest ID and get another patient's, or
// none.
void PatientTableTest::appendThatCannotWriteFails()
{
    DatabaseFixture fx;
    fx.Exec("CREATE TRIGGER stop BEFORE INSERT ON 患者资料库 BEGIN SELECT RAISE(ABORT,'read only'); END;");
    PatientRecord p;
    p.姓名 = "王五";
    QString error;
    QVERIFY(!Tables::AppendPatient(fx.Db(), p, &error));
    QVERIFY2(error.contains("read only"), qPrintable(error));
    QCOMPARE(fx.Count("患者资料库"), 0);
}

QST_TEST_MAIN(PatientTableTest)
#include "test_table_patients.moc"
