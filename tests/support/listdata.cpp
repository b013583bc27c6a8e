/*
 * Fills database tables with repeatable made-up rows, and reads rows back from a statement or a
 * grid so that a test can compare the two. Each generator passes InsertAll a callback that turns a
 * row number and a shared random generator into one insert statement. Remainders of the row number
 * decide which values are NULL and when values repeat, while random draws choose names, amounts
 * and days. StatementRows and GridRows both return lists of texts, one list per row, so their
 * results can be compared directly. LastRowShown instead drives the visible table to its end.
 */
#include "support/listdata.h"

#include "db/recordset.h"
#include "support/listrows.h"
#include "text/text.h"
#include "ui/grid.h"

#include <QDate>
#include <QRandomGenerator>
#include <QTableView>
#include <QTest>

namespace {

// By character code 张 < 李 < 阿 and 刘 < 李; by pinyin ā, lǐ, liú, zhāng.
const QStringList Surnames = {"张", "李", "王", "刘", "陈", "阿", "欧阳", "白", "布", "赵"};
// Ten surnames by ten given names make at most 100 names, so a table of more than 100 named rows
// must contain ties.
const QStringList Given = {"伟", "娜", "刚", "秀英", "明", "依古丽", "雪", "海", "芳", "军"};
// Two entries begin with 头孢 and differ only from the third character on, and one has a Latin
// letter inside, so sorting has to look past the first character.
const QStringList Drugs = {"阿莫西林胶囊", "板蓝根颗粒", "布洛芬缓释胶囊", "头孢拉定胶囊", "头孢他啶",
                           "维C银翘片",    "甘草片",     "正骨水",         "感冒灵颗粒",   "藿香正气水"};

// A name from the pools: few enough that many rows share one.
QString Name(QRandomGenerator &random)
{
    return Surnames[int(random.bounded(Surnames.size()))] + Given[int(random.bounded(Given.size()))];
}

// Gives a complete SQL value, either the bare keyword NULL or a quoted text. The placeholder that
// takes it must therefore have no quotes of its own in the statement.
QString TextOrNull(const QString &text, bool null)
{
    return null ? QStringLiteral("NULL") : SqlQuote(text);
}

// Calls `statement` for rows 1 to `count` in order, all drawing from one generator. An extra or
// dropped draw in a callback therefore changes the random values of the rows after it.
void InsertAll(DatabaseFixture &f, int count, const std::function<QString(int, QRandomGenerator &)> &statement)
{
    // The fixed seed gives the same draws on each run; only values worked out from today's date
    // move.
    QRandomGenerator random(2014);
    // Without the surrounding transaction each insert would be committed on its own, which is slow
    // for long lists.
    f.Exec(QStringLiteral("begin"));
    for (int i = 1; i <= count; ++i)
        f.Exec(statement(i, random));
    f.Exec(QStringLiteral("commit"));
}

// A day of this year up to today's date, or of the same part of one of the `years` - 1 years before.
QDate RecentDay(QRandomGenerator &random, int years)
{
    // On day 60 of the year the offset runs from 0 to 59, so the latest result in this year is
    // today and never a future day. With `years` 3 the year is this one or one of the two before.
    const QDate today = QDate::currentDate();
    return QDate(today.year() - int(random.bounded(years)), 1, 1).addDays(random.bounded(today.dayOfYear()));
}

// An amount as stored: mostly two decimals, with `halfCent` a third decimal 5, which rounds up to the cent.
QString AmountText(QRandomGenerator &random, bool halfCent)
{
    // A draw of 37 gives "37.455" with `halfCent`; otherwise draws of 412 and 7 give "412.07", the
    // cents padded to two digits.
    return halfCent
               ? QStringLiteral("%1.455").arg(random.bounded(90))
               : QStringLiteral("%1.%2").arg(random.bounded(900)).arg(random.bounded(100), 2, 10, QLatin1Char('0'));
}

} // namespace

void GeneratePatients(DatabaseFixture &f, int count)
{
    // Each arg call fills the lowest placeholders still open, so the calls must stay in
    // placeholder order. Numbers have calls of their own because the form with several arguments
    // takes strings only.
    InsertAll(f, count, [](int i, QRandomGenerator &random) {
        const QString name = Name(random);
        // The initials come from the drawn name even where 姓名 itself is NULL. The phone number is
        // 139 and the row number padded to eight digits, so row 1 gets 13900000001.
        return QStringLiteral("insert into 患者资料库 (姓名,拼音简码,性别,年龄,家庭住址,电话,参合证号,身份证号,备注) "
                              "values (%1,%2,%3,'%4',%5,'139%6',%7,NULL,%8)")
            .arg(TextOrNull(name, i % 29 == 0), SqlQuote(PinyinInitials(name).toUpper()),
                 TextOrNull(i % 2 ? QStringLiteral("男") : QStringLiteral("女"), i % 13 == 0))
            .arg(20 + i % 60)
            .arg(TextOrNull(QStringLiteral("青山村%1组").arg(i % 9), i % 7 == 0))
            .arg(i, 8, 10, QLatin1Char('0'))
            .arg(TextOrNull(QStringLiteral("NH%1").arg(i % 500), i % 17 == 0),
                 TextOrNull(QStringLiteral("过敏"), i % 5 != 0));
    });
}

// Its callback draws only a name per row, as the one in GeneratePatients does, so with the same
// seed row i gets the same name in both tables unless one of them sets it to NULL.
void GenerateSchemeMembers(DatabaseFixture &f, int count)
{
    InsertAll(f, count, [](int i, QRandomGenerator &random) {
        const QString name = Name(random);
        // The day is 10 + i % 19, from 10 to 28, so it has two digits and is valid without
        // padding.
        return QStringLiteral("insert into 参合 (姓名,拼音简码,参合证号,性别,年龄,家庭住址,身份证号,添加时间) "
                              "values (%1,%2,%3,%4,'%5','东街',NULL,'2014-03-%6 09:05:02')")
            .arg(TextOrNull(name, i % 31 == 0), SqlQuote(PinyinInitials(name).toUpper()),
                 TextOrNull(QStringLiteral("NH-%1").arg(i), i % 11 == 0),
                 TextOrNull(i % 3 ? QStringLiteral("男") : QStringLiteral("女"), i % 19 == 0))
            .arg(30 + i % 50)
            .arg(10 + i % 19);
    });
}

void GenerateDrugs(DatabaseFixture &f, int count)
{
    InsertAll(f, count, [](int i, QRandomGenerator &random) {
        const QString name = Drugs[int(random.bounded(Drugs.size()))];
        // 通用名 is NULL in every third row and otherwise one of 40 texts, so it has ties and gaps of
        // its own, apart from those of 商品名.
        return QStringLiteral(
                   "insert into 药品字典 (商品名,通用名,商品名简码,通用名简码,规格,单位,剂型,生产厂家,批准文号) "
                   "values (%1,%2,%3,NULL,'0.25g*%4','盒','胶囊',%5,'国药准字H%6')")
            .arg(TextOrNull(name, i % 37 == 0), TextOrNull(QStringLiteral("通用%1").arg(i % 40), i % 3 == 0),
                 SqlQuote(PinyinInitials(name).toUpper()))
            .arg(i % 24)
            .arg(TextOrNull(QStringLiteral("制药%1厂").arg(i % 25), i % 23 == 0))
            .arg(i, 8, 10, QLatin1Char('0'));
    });
}

void GenerateStock(DatabaseFixture &f, int count)
{
    InsertAll(f, count, [](int i, QRandomGenerator &random) {
        const QString name = Drugs[int(random.bounded(Drugs.size()))];
        // Multiples of ten from 0 to 490. 最新库存 is written as this less 5, from -5 to 485, whatever
        // 累计出库 holds, and it stays a number in rows where 累计入库 is NULL.
        const int in = int(random.bounded(50)) * 10;
        const QString out = i % 9 == 0 ? QStringLiteral("NULL") : QString::number(random.bounded(30));
        return QStringLiteral("insert into 库存表 (药品ID,商品名,通用名,商品名简码,通用名简码,规格,生产厂家,处方单位,"
                              "处方价,医改价,累计入库,累计出库,最新库存,报警量,修改时间) values "
                              "('%1',%2,'通用名',%3,'','10g','制药厂','盒','2.50','2.00',%4,%5,%6,NULL,%7)")
            .arg(i)
            .arg(SqlQuote(name), SqlQuote(PinyinInitials(name).toUpper()),
                 i % 13 == 0 ? QStringLiteral("NULL") : QString::number(in), out, QString::number(in - 5))
            .arg(TextOrNull(QStringLiteral("2014-0%1-01 08:00:00").arg(1 + i % 9), i % 17 == 0));
    });
}

void GenerateVisits(DatabaseFixture &f, int count)
{
    InsertAll(f, count, [&](int i, QRandomGenerator &random) {
        const QString name = Name(random);
        // Numbers interleave with the row order; the last row has none.
        const QString number = i == count ? QStringLiteral("NULL") : QString::number(i % 2 ? 100000 + i : 50000 + i);
        // Drawn apart from the row number, so neither row order nor 门诊号 follows the dates.
        const QDate date = RecentDay(random, 3);
        QString arrears;
        // Six kinds of arrears take turns by row: NULL, a quoted decimal, zero, an unquoted real,
        // a negative number and a small whole number.
        switch (i % 6) {
        case 0:
            arrears = QStringLiteral("NULL");
            break;
        case 1:
            arrears =
                QStringLiteral("'%1.%2'").arg(random.bounded(100)).arg(random.bounded(100), 2, 10, QLatin1Char('0'));
            break;
        case 2:
            arrears = QStringLiteral("0");
            break;
        case 3:
            // A draw of 123 gives 1.235, so the third decimal is a 5 and the value lies between
            // two cents.
            arrears = QString::number(random.bounded(500) / 100.0 + 0.005); // a real
            break;
        case 4:
            arrears = QStringLiteral("-5");
            break;
        default:
            arrears = QString::number(random.bounded(30));
        }
        const QString total = SqlQuote(AmountText(random, i % 10 == 0));
        // Repayments go to rows divisible by 4. Those are even rows, so their arrears are NULL, 0
        // or -5. The repaid amount and its time share that condition and are thus set or NULL
        // together.
        return QStringLiteral(
                   "insert into 病历资料库 (门诊号,就诊日期,患者ID,姓名,姓名简码,性别,年龄,住址,临床诊断,总金额,"
                   "医改价总金额,欠费,还款金额,还款时间,收缩压,舒张压) values (%1,'%2','%3',%4,%5,%6,'%7',"
                   "'东街','感冒%8',%9,%10,%11,%12,%13,%14,80)")
            .arg(number, FormatDate(date))
            .arg(i % 500)
            .arg(TextOrNull(name, false), SqlQuote(PinyinInitials(name).toUpper()),
                 TextOrNull(i % 2 ? QStringLiteral("男") : QStringLiteral("女"), i % 23 == 0))
            .arg(20 + i % 60)
            .arg(i % 7)
            .arg(total, i % 9 == 0 ? QStringLiteral("8") : QStringLiteral("'%1.00'").arg(random.bounded(800)), arrears,
                 i % 4 == 0 ? QStringLiteral("'%1.5'").arg(random.bounded(20)) : QStringLiteral("NULL"),
                 i % 4 == 0 ? SqlQuote(FormatDate(date) + QStringLiteral(" 09:05:02")) : QStringLiteral("NULL"),
                 QString::number(120 + i % 40));
    });
}

void GenerateStockIn(DatabaseFixture &f, int count)
{
    const QStringList suppliers = {"国药控股", "九州通", "华润医药"};
    InsertAll(f, count, [&](int i, QRandomGenerator &random) {
        const QString name = Drugs[int(random.bounded(Drugs.size()))];
        const QDate date = RecentDay(random, 2);
        const QString amount = AmountText(random, i % 7 == 0);
        // 合计价格 is drawn on its own and not worked out from the price and quantity in the same row.
        return QStringLiteral(
                   "insert into 药品入库 (序号,药品ID,商品名,通用名,商品名简码,通用名简码,规格,剂型,生产厂家,"
                   "采购单价,采购数量,单位,批号,有效期,供货单位,入库日期,合计价格) values ('1',%1,%2,'通用%3',"
                   "%4,'','10g','片','制药厂','2.00','%5','盒','B%6','%7-12-31',%8,'%9','%10')")
            .arg(i % 300)
            .arg(SqlQuote(name))
            .arg(i % 40)
            .arg(SqlQuote(PinyinInitials(name).toUpper()))
            .arg(1 + i % 50)
            .arg(i)
            .arg(QDate::currentDate().year() + 2)
            .arg(SqlQuote(suppliers[i % 3]), FormatDate(date), amount);
    });
}

QList<QStringList> StatementRows(Database &db, const QString &sql, const QStringList &fields)
{
    QList<QStringList> rows;
    RecordSet rs(db);
    // A failure is recorded with the record set's error text. qFail does not leave the function,
    // hence the return; the caller then gets an empty list, as it would for a statement without
    // rows.
    if (!rs.Open(sql) || rs.RecordCount() < 0 || !rs.LastError().isEmpty()) {
        QTest::qFail(qPrintable(rs.LastError()), __FILE__, __LINE__);
        return rows;
    }
    for (; rs.HasRecord(); rs.MoveNext()) {
        QStringList row;
        for (const QString &field : fields)
            row << rs.ReadText(field);
        rows << row;
    }
    return rows;
}

QList<QStringList> GridRows(Grid *grid, const QList<int> &columns)
{
    // If a page cannot be read, ForEachDataRow fails the test and the rows gathered up to then are
    // returned.
    QList<QStringList> rows;
    ForEachDataRow(grid, [&](int r) {
        QStringList row;
        for (int c : columns)
            row << grid->CellText(r, c);
        rows << row;
    });
    return rows;
}

QString LastRowShown(Grid *grid, int column)
{
    // Rows here count from 0 in the body's model, unlike the grid's own row numbers used by
    // GridRows. The list must reach the bottom of the viewport: rowAt gives -1 for blank space, so
    // a shorter list times out and yields an empty string.
    QTableView *body = grid->BodyView();
    const int last = body->model()->rowCount() - 1;
    // The view lays its rows out after the events of the list that grew.
    const bool atEnd = QTest::qWaitFor(
        [&] {
            // Scrolling is repeated on every poll, because a scroll made before the new rows are
            // laid out stops at the old end.
            body->scrollToBottom();
            return body->rowAt(body->viewport()->height() - 1) == last;
        },
        2000);
    // Being scrolled into view is not enough for a grid with a list: the row must also be at hand
    // before its text is read.
    if (!atEnd || (grid->HasList() && !QTest::qWaitFor([&] { return grid->List()->AtHand(last); }, 2000)))
        return QString();
    return body->model()->index(last, column).data().toString();
}
