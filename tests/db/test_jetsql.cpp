/*
 * Checks how TranslateJetSql turns Jet SQL into SQLite's and how refused numbers are recognised.
 * translate_data pairs each input with the exact output wanted, and Qt Test runs translate once
 * per row, so a new case needs only a new row. numbers works without rows, joining SqlNumber's
 * result into statements itself.
 */
#include "db/jetsql.h"

#include <QTest>

class TestJetSql : public QObject
{
    Q_OBJECT

private slots:
    void translate_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QString>("sqlite");
        // In SQLite NULL || text is NULL, so without ifnull a row lacking either field could never
        // match.
        QTest::newRow("concatenation")
            << "select * from 患者资料库 where 姓名&拼音简码 like '%张%'"
            << "select * from 患者资料库 where (ifnull(姓名,'')||ifnull(拼音简码,'')) like '%张%'";
        // A longer chain becomes one flat group, not nested pairs.
        QTest::newRow("four fields")
            << "select * from 库存表 where 商品名&通用名&商品名简码&通用名简码 like '%a%'"
            << "select * from 库存表 where (ifnull(商品名,'')||ifnull(通用名,'')||ifnull(商品名简码,'')||"
               "ifnull(通用名简码,'')) like '%a%'";
        QTest::newRow("dates") << "select * from 病历资料库 where 就诊日期 between #2014-01-01# and #2014-12-31#"
                               << "select * from 病历资料库 where 就诊日期 between '2014-01-01' and '2014-12-31'";
        QTest::newRow("delete star") << "delete * from admin where 编号 =3"
                                     << "delete from admin where 编号 =3";
        // Quoted text stays as it is, yet the & after the literal is still translated.
        QTest::newRow("literals left alone")
            << "select * from t where a ='x&y #1# delete * from' and b&c like '%&%'"
            << "select * from t where a ='x&y #1# delete * from' and (ifnull(b,'')||ifnull(c,'')) like '%&%'";
        QTest::newRow("doubled apostrophe") << "select * from t where a ='it''s & #2#'"
                                            << "select * from t where a ='it''s & #2#'";
        QTest::newRow("plain") << "select * from admin"
                               << "select * from admin";
        // Only the missing blank is added: 0and becomes 0 and, while BETWEEN keeps its capitals.
        QTest::newRow("number then word")
            << "select * from 病历资料库 where 欠费 > 0and 就诊日期 BETWEEN #2014-01-01# and #2014-12-31#"
            << "select * from 病历资料库 where 欠费 > 0 and 就诊日期 BETWEEN '2014-01-01' and '2014-12-31'";
        QTest::newRow("decimal then word") << "select * from t where a > 2.5or b < 1"
                                           << "select * from t where a > 2.5 or b < 1";
        // Digits next to letters are not always a number's end: split, 1e5 would read as column 1
        // named e5.
        QTest::newRow("names and exponents kept") << "select 处方1_2, a1b, 1e5, 2E from t where x =10"
                                                  << "select 处方1_2, a1b, 1e5, 2E from t where x =10";
        QTest::newRow("number then word inside a literal") << "select * from t where a ='0and'"
                                                           << "select * from t where a ='0and'";
        // The blank inside the # goes, or the date text would start with it; both blanks before it
        // stay.
        QTest::newRow("blank after the opening #")
            << "select * from 病历资料库 where 就诊日期 between #2014-01-01# and  # 2014-12-31# order by 门诊号 desc"
            << "select * from 病历资料库 where 就诊日期 between '2014-01-01' and  '2014-12-31' order by 门诊号 desc";
    }
    void translate()
    {
        QFETCH(QString, jet);
        QFETCH(QString, sqlite);
        QCOMPARE(TranslateJetSql(jet), sqlite);
    }

    // A refusal shows in the finished statement's text, so callers can join first and check once;
    // empty input is refused too.
    void numbers()
    {
        QCOMPARE(SqlNumber(" 12 "), QString("12"));
        QCOMPARE(SqlNumber("-3.5"), QString("-3.5"));
        QVERIFY(!HasRefusedNumber("select * from admin where 编号 =" + SqlNumber("12")));
        QVERIFY(HasRefusedNumber("select * from admin where 编号 =" + SqlNumber("1 or 1=1")));
        QVERIFY(HasRefusedNumber("select * from admin where 编号 =" + SqlNumber("")));
    }
};

QTEST_GUILESS_MAIN(TestJetSql)
#include "test_jetsql.moc"
