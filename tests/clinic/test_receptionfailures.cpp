// The reception refuses quantities that cannot be right, tells a failed read from an empty stock, and saves
// under the next number when another writer took the visit number meanwhile.

#include "db/database.h"
#include "db/keycache.h"
#include "receptionfixture.h"
#include "support/testmain.h"

#include <QFile>

namespace {

void FillPatient(ReceptionWindow *w, const QString &name)
{
    BoxOf(w, "编辑框年龄")->setFocus(Qt::TabFocusReason);
    BoxOf(w, "编辑框姓名")->SetText(name);
    BoxOf(w, "编辑框初步诊断")->SetText(QStringLiteral("上呼吸道感染"));
}

} // namespace

class ReceptionFailuresTest : public QObject
{
    Q_OBJECT

private slots:
    void quantityMustBeANumberAboveZero_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("plain") << "3"
                               << "3";
        QTest::newRow("full-width digits") << "１２"
                                           << "12";
        QTest::newRow("exponent") << "1e3"
                                  << "";
        QTest::newRow("comma") << "1,5"
                               << "";
        QTest::newRow("NaN") << "NaN"
                             << "";
        QTest::newRow("negative") << "-2"
                                  << "";
        QTest::newRow("zero") << "0"
                              << "";
        QTest::newRow("huge negative") << "-99999999999999999999"
                                       << "";
    }
    void quantityMustBeANumberAboveZero()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        ReceptionFixture f;
        f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("50"));
        if (stored.isEmpty())
            f.answers.Answer(MessageResult::Ok);
        f.Run([&](ReceptionWindow *w) {
            AddLine(w, QStringLiteral("1"), typed);
            Grid *g = w->PrescriptionGrid();
            if (stored.isEmpty()) {
                QCOMPARE(g->RowCount(), 2);
                QCOMPARE(f.answers.Count(), 1);
                QVERIFY2(f.answers.Last().text.startsWith(QStringLiteral("数量")), qPrintable(f.answers.Last().text));
                QCOMPARE(f.answers.Last().flags, 48);
                QCOMPARE(BoxOf(w, "编辑框数量")->Text(), typed); // kept for correcting
            } else {
                QCOMPARE(g->RowCount(), 3);
                QCOMPARE(g->CellText(2, 3), stored);
                QCOMPARE(f.answers.Count(), 0);
            }
        });
    }

    void takenVisitNumberMovesToTheNextFreeOne()
    {
        ReceptionFixture f;
        const QString id = f.AddPatient(QStringLiteral("钱二"));
        f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("10"));
        f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
        f.Run([&](ReceptionWindow *w) {
            FillPatient(w, QStringLiteral("钱二"));
            AddLine(w, QStringLiteral("1"), QStringLiteral("4"));
            BoxOf(w, "编辑框已付款")->SetText(QStringLiteral("10"));
            QCOMPARE(LabelOf(w, "透明标签门诊号1")->text(), QStringLiteral("1"));
            // Another writer saves visit 1 after the window numbered its own.
            f.AddVisit(1, id, QStringLiteral("钱二"), QStringLiteral("2014-01-01"), QStringLiteral("旧病"));
            Click(w, "按钮1");
            const QStringList texts = f.answers.Texts();
            QCOMPARE(texts.size(), 2);
            QCOMPARE(texts[0], QStringLiteral("门诊号1已被其他用户占用，本次病历已改用门诊号2保存。"));
            QCOMPARE(texts[1], QStringLiteral("保存成功!"));
        });
        QCOMPARE(f.db.Value(QStringLiteral("select 临床诊断 from 病历资料库 where 门诊号 =2")),
                 QStringLiteral("上呼吸道感染"));
        QCOMPARE(f.db.Value(QStringLiteral("select 临床诊断 from 病历资料库 where 门诊号 =1")), QStringLiteral("旧病"));
        QCOMPARE(f.db.Value(QStringLiteral("select 最新库存 from 库存表")), QStringLiteral("6"));
    }

    void unreadableStockIsNotTakenForNoStock()
    {
        ReceptionFixture f;
        f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("10"));
        const qint64 page =
            f.db.Value(QStringLiteral("select rootpage from sqlite_master where name ='库存表'")).toLongLong();
        Database::CloseIdleConnections();
        {
            QFile file(f.db.Path());
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek((page - 1) * DatabasePageSize + 1000));
            file.write(QByteArray(100, 'z'));
        }
        f.answers.Answer(MessageResult::Ok);
        f.Run([&](ReceptionWindow *w) {
            Prepare(w, QStringLiteral("1"));
            QCOMPARE(f.answers.Count(), 1);
            const QString text = f.answers.Last().text;
            QVERIFY2(text.contains(QStringLiteral("数据库文件已损坏，请用备份恢复数据")), qPrintable(text));
        });
    }
};

QST_TEST_MAIN(ReceptionFailuresTest)
#include "test_receptionfailures.moc"
