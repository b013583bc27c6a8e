// A read that fails says why (the table another program renamed, the file that is not there) and the same
// windows read again as soon as the cause is gone, without being closed and opened again.

#include "clinic/arrearsledgerwindow.h"
#include "clinic/visitquerywindow.h"
#include "support/testmain.h"
#include "visitfixture.h"

#include <QFile>
#include <QPushButton>

namespace {

const QString Visits = QStringLiteral("病历资料库");
const QString VisitsAway = QStringLiteral("病历资料库_改名");
const QString TableGone = QStringLiteral("数据表“病历资料库”不存在");

// A patient with two visits of this year, the newer one owing 8.
QString AddPatientWithVisits(VisitFixture &f)
{
    f.db.Exec(QStringLiteral("insert into 患者资料库 (姓名, 拼音简码, 性别, 年龄) values ('张三', 'ZS', '男', '45')"));
    const QString id = f.db.Value(QStringLiteral("select max(ID) from 患者资料库"));
    VisitRow v = f.Visit(1, QStringLiteral("张三"));
    v.patientId = id;
    f.Add(v);
    v = f.Visit(2, QStringLiteral("张三"), QStringLiteral("8"));
    v.patientId = id;
    f.Add(v);
    return id;
}

// Another program renames the table, through a connection of its own.
void Rename(VisitFixture &f, const QString &from, const QString &to)
{
    f.db.Exec(QStringLiteral("alter table %1 rename to %2").arg(from, to));
}

void TypeName(QWidget *w, const QString &name)
{
    BoxOf(w, "编辑框姓名")->SetText(QString());
    BoxOf(w, "编辑框姓名")->SetText(name);
}

void Press(QWidget *w, const char *button)
{
    QTest::mouseClick(FindControl<QPushButton>(w, QString::fromUtf8(button)), Qt::LeftButton);
}

// The message says the read failed, names the cause and nothing else of the file.
void CheckNamed(const MessageAnswerer &answers, const QString &read, const QString &cause)
{
    const QString text = answers.Last().text;
    QVERIFY2(text.startsWith(read + QStringLiteral("读取失败：")), qPrintable(text));
    QVERIFY2(text.contains(cause), qPrintable(text));
    for (const char *wrong : {"不是本系统的数据库文件", "数据库未连接", "no such table"})
        QVERIFY2(!text.contains(QString::fromUtf8(wrong)), qPrintable(text));
}

// The table renamed under the open list: 查找 says so; renamed back, `again` lists once more, without a
// message.
void RenamedUnderTheList(VisitFixture &f, QWidget *w, const QString &read, const char *again)
{
    const int before = f.answers.Count();
    Rename(f, Visits, VisitsAway);
    Press(w, "按钮查找");
    QCOMPARE(f.answers.Count(), before + 1);
    CheckNamed(f.answers, read, TableGone);
    Rename(f, VisitsAway, Visits);
    Press(w, again);
    QCOMPARE(f.answers.Count(), before + 1);
}

} // namespace

class ReadRecoveryTest : public QObject
{
    Q_OBJECT

private slots:
    void aReceptionNamesTheRenamedTableAndReadsAgain();
    void aReceptionOpenedMeanwhileReadsOnceTheTableIsBack();
    void theVisitQueryAndTheLedgerNameTheRenamedTableAndReadAgain();
    void aWindowWhoseConnectionFailedConnectsAtItsNextRead();
};

void ReadRecoveryTest::aReceptionNamesTheRenamedTableAndReadsAgain()
{
    VisitFixture f;
    AddPatientWithVisits(f);
    f.answers.Answer(MessageResult::Ok);
    f.Run<ReceptionWindow>([&](ReceptionWindow *w) {
        Rename(f, Visits, VisitsAway);
        TypeName(w, QStringLiteral("张三"));
        QCOMPARE(f.answers.Count(), 1);
        CheckNamed(f.answers, QStringLiteral("既往就诊记录"), TableGone);
        QCOMPARE(GridOf(w, "高级表格1")->RowCount(), 1);

        Rename(f, VisitsAway, Visits);
        TypeName(w, QStringLiteral("张三"));
        QCOMPARE(f.answers.Count(), 1);
        QCOMPARE(GridOf(w, "高级表格1")->RowCount(), 3);
        QCOMPARE(FindControl<QLabel>(w, "透明标签32")->text(), QStringLiteral("此患者历史累计欠费：8.00元"));
    });
}

void ReadRecoveryTest::aReceptionOpenedMeanwhileReadsOnceTheTableIsBack()
{
    VisitFixture f;
    AddPatientWithVisits(f);
    Rename(f, Visits, VisitsAway);
    f.answers.Answer(MessageResult::Ok);
    f.Run<ReceptionWindow>([&](ReceptionWindow *w) {
        // The visit number is read when the reception opens; the file is still this program's.
        QCOMPARE(f.answers.Count(), 1);
        CheckNamed(f.answers, QStringLiteral("门诊号"), TableGone);
        // What does not need the table works meanwhile.
        QVERIFY(ComboOf(w, "组合框方法")->count() > 0);

        Rename(f, VisitsAway, Visits);
        TypeName(w, QStringLiteral("张三"));
        QCOMPARE(f.answers.Count(), 1);
        QCOMPARE(GridOf(w, "高级表格1")->RowCount(), 3);
        QCOMPARE(GridOf(w, "高级表格1")->CellText(1, 0), QStringLiteral("2"));
    });
}

void ReadRecoveryTest::theVisitQueryAndTheLedgerNameTheRenamedTableAndReadAgain()
{
    VisitFixture f;
    AddPatientWithVisits(f);
    f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        QCOMPARE(GridOf(w, "高级表格1")->RowCount(), 3);
        RenamedUnderTheList(f, w, QStringLiteral("就诊记录"), "按钮显示全部");
        QCOMPARE(GridOf(w, "高级表格1")->RowCount(), 3);
        QCOMPARE(GridOf(w, "高级表格1")->CellText(1, 1), QStringLiteral("张三"));
    });
    f.Run<ArrearsLedgerWindow>([&](ArrearsLedgerWindow *w) {
        QCOMPARE(GridOf(w, "高级表格1")->RowCount(), 2);
        RenamedUnderTheList(f, w, QStringLiteral("欠费记录"), "按钮查找");
        QCOMPARE(GridOf(w, "高级表格1")->RowCount(), 2);
        QCOMPARE(GridOf(w, "高级表格1")->CellText(1, 8), QStringLiteral("8.00"));
    });
}

void ReadRecoveryTest::aWindowWhoseConnectionFailedConnectsAtItsNextRead()
{
    VisitFixture f;
    AddPatientWithVisits(f);
    // The file is away while the window opens (moved aside by hand, say): its connection cannot be opened.
    const QString aside = f.db.Path() + QStringLiteral(".aside");
    QVERIFY(QFile::rename(f.db.Path(), aside));
    f.answers.Answer(MessageResult::Ok);
    f.Run<VisitQueryWindow>([&](VisitQueryWindow *w) {
        QCOMPARE(f.answers.Count(), 1);
        CheckNamed(f.answers, QStringLiteral("就诊记录"), QStringLiteral("数据库文件不存在：") + f.db.Path());

        QVERIFY(QFile::rename(aside, f.db.Path()));
        Press(w, "按钮显示全部");
        QCOMPARE(f.answers.Count(), 1);
        QCOMPARE(GridOf(w, "高级表格1")->RowCount(), 3);
    });
}

QST_TEST_MAIN(ReadRecoveryTest)
#include "test_readrecovery.moc"
