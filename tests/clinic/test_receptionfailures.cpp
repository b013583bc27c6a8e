// The reception refuses quantities that cannot be right, tells a failed read from an empty stock, and saves
// under the next number when another writer took the visit number meanwhile.

#include "db/database.h"
#include "db/keycache.h"
#include "receptionfixture.h"
#include "support/testmain.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QToolTip>

namespace {

// Puts the focus on the age box before the name is set, so the name box does not hold it while its
// text changes. The tests read the id label straight after this call, so setting the name must
// itself look the patient up. The diagnosis is the text the save tests later read back from the
// visit.
void FillPatient(ReceptionWindow *w, const QString &name)
{
    BoxOf(w, "编辑框年龄")->setFocus(Qt::TabFocusReason);
    BoxOf(w, "编辑框姓名")->SetText(name);
    BoxOf(w, "编辑框初步诊断")->SetText(QStringLiteral("上呼吸道感染"));
}

// Overwrites part of the table's first page in the file, so that reading the table fails as damaged while
// the file still opens.
void DamageTable(ReceptionFixture &f, const QString &table)
{
    // SQLite counts pages from 1, so the page begins at (page - 1) times the page size. With pages
    // of 4096 bytes, root page 5 begins at byte 16384 and the write below starts at 17384. Page 1
    // with the file header is left alone, which is why the file still opens.
    const qint64 page =
        f.db.Value(QStringLiteral("select rootpage from sqlite_master where name =") + SqlQuote(table)).toLongLong();
    // A kept connection could go on answering from pages it cached before the damage, because
    // writing to the file directly does not tell SQLite that anything changed.
    Database::CloseIdleConnections();
    QFile file(f.db.Path());
    // ReadWrite keeps the existing content, so only the 100 bytes written below change. A QVERIFY
    // that fails here leaves this helper only; the calling test is marked failed but runs on.
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.seek((page - 1) * DatabasePageSize + 1000));
    file.write(QByteArray(100, 'z'));
}

} // namespace

// Every test builds its own fixture, seeds it, queues the answers to the messages it expects, and
// then drives the window inside Run. A failed check in the lambda returns from the lambda only, so
// checks placed after Run are still made. Reads are made to fail either by renaming a table, which
// can be undone in mid-test, or by damaging its page.
class ReceptionFailuresTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs the test of the same name once for each row added here.
    void quantityMustBeANumberAboveZero_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("plain") << "3"
                               << "3";
        // Full-width digits count as a number but are stored in their plain form.
        QTest::newRow("full-width digits") << "１２"
                                           << "12";
        // A plain conversion to double would take this as 1000, so the row holds only if the
        // notation itself is refused.
        QTest::newRow("exponent") << "1e3"
                                  << "";
        QTest::newRow("comma") << "1,5"
                               << "";
        // Qt converts this text to a double without an error, and NaN compared with zero is false
        // either way, so a check for "zero or less" alone would let it through.
        QTest::newRow("NaN") << "NaN"
                             << "";
        QTest::newRow("negative") << "-2"
                                  << "";
        QTest::newRow("zero") << "0"
                              << "";
        // Twenty digits do not fit in a 64-bit integer, so a conversion that overflows must not
        // turn this into an acceptable quantity.
        QTest::newRow("huge negative") << "-99999999999999999999"
                                       << "";
    }
    void quantityMustBeANumberAboveZero()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        ReceptionFixture f;
        f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("50"));
        // An answer is queued only where a message is expected; an accepted quantity must raise
        // none.
        if (stored.isEmpty())
            f.answers.Answer(MessageResult::Ok);
        f.Run([&](ReceptionWindow *w) {
            AddLine(w, QStringLiteral("1"), typed);
            Grid *g = w->PrescriptionGrid();
            if (stored.isEmpty()) {
                // The grid has two rows before any drug is added, so a count of 2 means no line
                // and the first line lands in row 2. Column 3 of that row holds the quantity.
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
        // One answer is for the notice that the number changed, the other for the notice of
        // success, in that order.
        f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok);
        f.Run([&](ReceptionWindow *w) {
            FillPatient(w, QStringLiteral("钱二"));
            AddLine(w, QStringLiteral("1"), QStringLiteral("4"));
            BoxOf(w, "编辑框已付款")->SetText(QStringLiteral("10"));
            // The number must already be shown before the other visit is stored; otherwise the
            // window would simply start at 2 and no clash would occur.
            QCOMPARE(LabelOf(w, "透明标签门诊号1")->text(), QStringLiteral("1"));
            // Another writer saves visit 1 after the window numbered its own.
            f.AddVisit(1, id, QStringLiteral("钱二"), QStringLiteral("2014-01-01"), QStringLiteral("旧病"));
            Click(w, "按钮1");
            const QStringList texts = f.answers.Texts();
            QCOMPARE(texts.size(), 2);
            QCOMPARE(texts[0], QStringLiteral("门诊号1已被其他用户占用，本次病历已改用门诊号2保存。"));
            QCOMPARE(texts[1], QStringLiteral("保存成功!"));
        });
        // Both visits must survive: the new one under 2, and the other writer's under 1 with its
        // own diagnosis.
        QCOMPARE(f.db.Value(QStringLiteral("select 临床诊断 from 病历资料库 where 门诊号 =2")),
                 QStringLiteral("上呼吸道感染"));
        QCOMPARE(f.db.Value(QStringLiteral("select 临床诊断 from 病历资料库 where 门诊号 =1")), QStringLiteral("旧病"));
        // 10 - 4 = 6. Had the stock been taken once for the refused number and again for the new
        // one, it would be 2.
        QCOMPARE(f.db.Value(QStringLiteral("select 最新库存 from 库存表")), QStringLiteral("6"));
    }

    // The visit register cannot be read: the window says so and shows no made-up visit number, no empty
    // history and no sum of arrears; the save refuses until the number can be read, then numbers the visit.
    void unreadableVisitRegisterIsNeverShownAsEmpty()
    {
        ReceptionFixture f;
        const QString id = f.AddPatient(QStringLiteral("钱二"));
        f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("10"));
        f.AddVisit(7, id, QStringLiteral("钱二"), QStringLiteral("2014-01-01"), QStringLiteral("旧病"),
                   QStringLiteral("5"));
        // The four answers are for the unread visit number, the unread history, the refused save
        // and the final success.
        for (int i = 0; i < 4; ++i)
            f.answers.Answer(MessageResult::Ok);
        f.Run([&](ReceptionWindow *w) {
            QCOMPARE(LabelOf(w, "透明标签门诊号1")->text(), QStringLiteral("8"));
            // The next visit starts (as after a save) while the register cannot be read.
            f.db.Exec(QStringLiteral("alter table 病历资料库 rename to 病历资料库旧"));
            // The renamed table makes each query on the register fail while its rows stay intact,
            // so the same window can recover once the name is put back.
            w->StartNewVisit();
            QCOMPARE(f.answers.Count(), 1);
            QVERIFY2(f.answers.Last().text.startsWith(QStringLiteral("门诊号读取失败：")),
                     qPrintable(f.answers.Last().text));
            QCOMPARE(f.answers.Last().flags, 48);
            // Neither the 8 shown before nor a restart at 1 may appear, since both would look like
            // a number that had been read.
            QCOMPARE(LabelOf(w, "透明标签门诊号1")->text(), QString());

            // The patient table is untouched, so the id is still found; only the history and the
            // arrears of that patient fail.
            FillPatient(w, QStringLiteral("钱二"));
            QCOMPARE(LabelOf(w, "id")->text(), id);
            QCOMPARE(f.answers.Count(), 2);
            QVERIFY2(f.answers.Last().text.startsWith(QStringLiteral("既往就诊记录读取失败：")),
                     qPrintable(f.answers.Last().text));
            QCOMPARE(GridOf(w, "高级表格1")->RowCount(), 1);
            QCOMPARE(LabelOf(w, "透明标签32")->text(), QStringLiteral("此患者历史累计欠费未能读取"));

            AddLine(w, QStringLiteral("1"), QStringLiteral("4"));
            BoxOf(w, "编辑框已付款")->SetText(QStringLiteral("10"));
            Click(w, "按钮1");
            QCOMPARE(f.answers.Count(), 3);
            QVERIFY2(f.answers.Last().text.startsWith(QStringLiteral("病历未能保存，库存和病历均未改动。")),
                     qPrintable(f.answers.Last().text));
            // The refused save must leave the stock at 10, as its message promises.
            QCOMPARE(f.db.Value(QStringLiteral("select 最新库存 from 库存表")), QStringLiteral("10"));

            f.db.Exec(QStringLiteral("alter table 病历资料库旧 rename to 病历资料库"));
            // The form is not filled in again: the refusal must have kept the patient, the line
            // and the payment for this second click.
            Click(w, "按钮1");
            QCOMPARE(f.answers.Last().text, QStringLiteral("保存成功!"));
            // The visit was saved as 8, and the label has already moved on to the number for the
            // next one.
            QCOMPARE(LabelOf(w, "透明标签门诊号1")->text(), QStringLiteral("9"));
        });
        QCOMPARE(f.answers.Count(), 4);
        QCOMPARE(f.db.Value(QStringLiteral("select 患者ID from 病历资料库 where 门诊号 =8")), id);
        QCOMPARE(f.db.Value(QStringLiteral("select 最新库存 from 库存表")), QStringLiteral("6"));
    }

    // A look-up of the name or of a pick list that fails is told; the patient of the name before does not
    // stay, and the namesake question is not skipped in silence.
    void unreadablePatientsAndPickListsAreTold()
    {
        ReceptionFixture f;
        f.AddPatient(QStringLiteral("钱二"));
        f.AddPatient(QStringLiteral("孙三"));
        // The damage is done before the window opens, so the failure appears while the pick lists
        // are being filled. The dosage list must still be filled after it.
        DamageTable(f, QStringLiteral("用法"));
        for (int i = 0; i < 3; ++i)
            f.answers.Answer(MessageResult::Ok);
        f.Run([&](ReceptionWindow *w) {
            QCOMPARE(f.answers.Texts().size(), 1);
            QVERIFY2(f.answers.Last().text.startsWith(QStringLiteral("用法读取失败：")),
                     qPrintable(f.answers.Last().text));
            QVERIFY(ComboOf(w, "组合框剂量")->count() > 0);

            FillPatient(w, QStringLiteral("钱二"));
            QVERIFY(!LabelOf(w, "id")->text().isEmpty());
            f.db.Exec(QStringLiteral("alter table 患者资料库 rename to 患者资料库旧"));
            FillPatient(w, QStringLiteral("孙三"));
            QCOMPARE(f.answers.Count(), 2);
            QVERIFY2(f.answers.Last().text.startsWith(QStringLiteral("患者资料读取失败：")),
                     qPrintable(f.answers.Last().text));
            // If the earlier id stayed, the window would show the name 孙三 with the record of 钱二.
            QCOMPARE(LabelOf(w, "id")->text(), QString());
            QCOMPARE(BoxOf(w, "编辑框住址")->Text(), QString());

            // Registering cannot look for a double entry: nothing is added.
            BoxOf(w, "编辑框年龄")->SetText(QStringLiteral("30"));
            ComboOf(w, "组合框性别")->SetText(QStringLiteral("男"));
            Click(w, "按钮添加信息");
            QCOMPARE(f.answers.Count(), 3);
            QVERIFY(f.answers.Last().text.startsWith(QStringLiteral("患者资料读取失败：")));
        });
        f.db.Exec(QStringLiteral("alter table 患者资料库旧 rename to 患者资料库"));
        // The table has its name back, so the count covers the two seeded patients; a third would
        // mean that 孙三 was registered twice.
        QCOMPARE(f.db.Count(QStringLiteral("患者资料库")), 2);
    }

    // A paste longer than a box of one line holds is refused whole and said, never cut; what fits is stored
    // as the box shows it. The box of several lines takes it all.
    void pastingMoreThanABoxHoldsIsRefusedNotCut()
    {
        ReceptionFixture f;
        const QString id = f.AddPatient(QStringLiteral("钱二"));
        f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("10"));
        // The single answer is for the successful save. A refused paste is told in a tooltip and
        // uses up no answer.
        f.answers.Answer(MessageResult::Ok);
        // Exactly one character over the limit, with a different last character so that a cut
        // would show in the comparison.
        const QString tooLong = QString(MaxBoxTextLength, QChar(u'咳')) + QStringLiteral("尾");
        const QString findings = QString(MaxBoxTextLength * 2, QChar(u'热')) + QStringLiteral("尾");
        f.Run([&](ReceptionWindow *w) {
            // Focus, key events and tooltips need a window that is really on screen.
            w->show();
            QVERIFY(QTest::qWaitForWindowExposed(w));
            FillPatient(w, QStringLiteral("钱二"));
            AddLine(w, QStringLiteral("1"), QStringLiteral("4"));
            BoxOf(w, "编辑框已付款")->SetText(QStringLiteral("10"));

            EditBox *complaint = BoxOf(w, "编辑框主诉");
            complaint->setFocus(Qt::MouseFocusReason);
            QTest::keyClicks(complaint, QStringLiteral("ab"));
            QToolTip::hideText();
            // Qt hides a tooltip after a short delay, so the test waits; otherwise an old tooltip
            // could pass for the new one.
            QTRY_VERIFY(!QToolTip::isVisible());
            QGuiApplication::clipboard()->setText(tooLong);
            QTest::keySequence(complaint, QKeySequence::Paste);
            QCOMPARE(complaint->Text(), QStringLiteral("ab"));
            QVERIFY(QToolTip::isVisible());
            QCOMPARE(QToolTip::text(), QStringLiteral("此框最多只能容纳32767个字，这次输入的文字太长，没有接收"));
            QCOMPARE(QGuiApplication::clipboard()->text(), tooLong); // still there to paste elsewhere

            // What fits is taken whole.
            QGuiApplication::clipboard()->setText(tooLong.left(MaxBoxTextLength - 2));
            // The box already holds "ab", so with the limit of 32767 named in the message, 32765
            // pasted characters fill it exactly.
            QTest::keySequence(complaint, QKeySequence::Paste);
            QCOMPARE(complaint->Text().size(), MaxBoxTextLength);
            // Full now: one more key is refused too, said the same way.
            QToolTip::hideText();
            QTRY_VERIFY(!QToolTip::isVisible());
            QTest::keyClicks(complaint, QStringLiteral("c"));
            QCOMPARE(complaint->Text().size(), MaxBoxTextLength);
            QVERIFY(QToolTip::isVisible());

            MemoBox *symptoms = MemoOf(w, "编辑框症状及体征");
            symptoms->setFocus(Qt::MouseFocusReason);
            QGuiApplication::clipboard()->setText(findings);
            QTest::keySequence(symptoms, QKeySequence::Paste);
            QCOMPARE(symptoms->Text(), findings);

            Click(w, "按钮1");
            QCOMPARE(f.answers.Last().text, QStringLiteral("保存成功!"));
        });
        const QString where = QStringLiteral(" from 病历资料库 where 患者ID =") + SqlQuote(id);
        QCOMPARE(f.db.Value(QStringLiteral("select 主诉") + where),
                 QStringLiteral("ab") + tooLong.left(MaxBoxTextLength - 2));
        QCOMPARE(f.db.Value(QStringLiteral("select 症状及体征") + where), findings);
    }

    // After a failed read of drug 2, the name, price and stock of drug 1 must be gone, or a line
    // could be made up from the wrong drug.
    void aDrugThatCannotBeReadKeepsNoDataOfTheDrugBefore()
    {
        ReceptionFixture f;
        f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("10"));
        f.AddStock(QStringLiteral("2"), QStringLiteral("乙药"), QStringLiteral("10"));
        f.answers.Answer(MessageResult::Ok).Answer(MessageResult::Ok).Answer(MessageResult::Ok);
        f.Run([&](ReceptionWindow *w) {
            // Fills the boxes from drug 1 first, so that there is something to clear.
            Prepare(w, QStringLiteral("1"));
            QCOMPARE(BoxOf(w, "编辑框药品名称")->Text(), QStringLiteral("甲药"));
            f.db.Exec(QStringLiteral("alter table 库存表 rename to 库存表旧"));
            AddLine(w, QStringLiteral("2"), QStringLiteral("4"));
            // Told the read failed; the quantity then finds no stock, and the line is not added.
            QCOMPARE(f.answers.Count(), 3);
            QVERIFY(f.answers.Messages()[0].text.startsWith(QStringLiteral("无法读取药品库存")));
            QCOMPARE(f.answers.Last().text, QStringLiteral("用药资料不完整，请完善!"));
            QCOMPARE(w->PrescriptionGrid()->RowCount(), 2);
            for (const char *box : {"编辑框药品名称", "编辑框处方价", "编辑框库存"})
                QCOMPARE(BoxOf(w, box)->Text(), QString());
            f.db.Exec(QStringLiteral("alter table 库存表旧 rename to 库存表"));
        });
    }

    // The table exists but its page is damaged, so the message must speak of a damaged file and
    // not of a drug without stock.
    void unreadableStockIsNotTakenForNoStock()
    {
        ReceptionFixture f;
        f.AddStock(QStringLiteral("1"), QStringLiteral("甲药"), QStringLiteral("10"));
        DamageTable(f, QStringLiteral("库存表"));
        f.answers.Answer(MessageResult::Ok);
        f.Run([&](ReceptionWindow *w) {
            Prepare(w, QStringLiteral("1"));
            // Just one message in all: opening the window raised none, and the failed read is told
            // once.
            QCOMPARE(f.answers.Count(), 1);
            const QString text = f.answers.Last().text;
            QVERIFY2(text.contains(QStringLiteral("数据库文件已损坏，请用备份恢复数据")), qPrintable(text));
        });
    }
};

// The class is declared in this source file, so the moc output has to be included below for its
// slots to be found.
QST_TEST_MAIN(ReceptionFailuresTest)
#include "test_receptionfailures.moc"
