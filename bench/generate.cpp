/*
 * Builds a keyed SQLite database file of invented clinic records, from nothing and inside a single
 * transaction. The tables are filled in an order that matters: drugs and patients stay in memory
 * after they are written, and the stock rows, stock-in lines and visits copy their fields from
 * them. One Writer carries the rows, holding one prepared insert at a time, and the flag ok links
 * the steps, so that the first failure skips the rest and the commit. The values come from one
 * generator with a constant seed, so adding, removing or moving a draw changes everything drawn
 * after it.
 */
#include "generate.h"

#include "db/keycache.h"
#include "deliver.h"
#include "text/text.h"

#include <QDate>
#include <QFile>
#include <QHash>
#include <QStringList>

#include <sqlcipher/sqlite3.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

extern const char *const DeliveredSchemaSql;

namespace {

// The literals are joined before the split, so each piece but the last must end in a space, or two
// entries melt into one. The surnames are single characters and 欧 is not among them, so a drawn
// name cannot equal BenchPatientName.
const QStringList Surnames =
    QStringLiteral("王 李 张 刘 陈 杨 黄 赵 吴 周 徐 孙 马 朱 胡 郭 何 高 林 罗 郑 梁 谢 宋 唐 许 韩 冯 邓 曹 彭 曾 肖 "
                   "田 董 袁 潘 "
                   "于 蒋 蔡 余 杜 叶 程 苏 魏 吕 丁 任 沈 姚 卢 姜 崔 钟 谭 陆 汪 范 金 石 廖 贾 夏 韦 付 方 白 邹 孟 "
                   "熊 秦 邱 江 尹 "
                   "薛 闫 段 雷 侯 龙 史 陶 黎 贺 顾 毛 郝 龚 邵 万 钱 严 覃 武 戴 莫 孔 向 汤")
        .split(QLatin1Char(' '));
// Indexed one UTF-16 unit at a time, so a character outside the basic plane would be cut in half
// here.
const QString GivenChars = QStringLiteral(
    "伟芳娜秀英敏静丽强磊军洋勇艳杰娟涛明超霞平刚桂兰华玉萍红建国志文辉鹏飞斌宇浩凯秀云海燕波宁琳晶颖雪梅春"
    "生德福荣凤玲桂珍淑贵成林香花金山东德清宝兴利仁义礼智信忠孝安康永长青松柏竹小大正光耀宏远");
// Taken in turn by drug number instead of by a draw, so a dictionary at least as long as this list
// holds each entry.
const QStringList Generics =
    QStringLiteral(
        "阿莫西林 头孢氨苄 头孢拉定 头孢呋辛 头孢曲松 阿奇霉素 罗红霉素 红霉素 克林霉素 左氧氟沙星 诺氟沙星 环丙沙星 "
        "甲硝唑 "
        "替硝唑 布洛芬 对乙酰氨基酚 阿司匹林 双氯芬酸 吲哚美辛 安乃近 复方氨酚烷胺 氨咖黄敏 维生素C 维生素B1 维生素B6 "
        "复合维生素B 葡萄糖 氯化钠 氯化钾 地塞米松 泼尼松 氢化可的松 氯苯那敏 西替利嗪 氯雷他定 奥美拉唑 雷尼替丁 "
        "西咪替丁 多潘立酮 蒙脱石 小檗碱 颠茄 山莨菪碱 阿托品 硝苯地平 卡托普利 氨氯地平 美托洛尔 复方降压 二甲双胍 "
        "格列本脲 阿卡波糖 辛伐他汀 丹参 银杏叶 板蓝根 感冒清热 银翘解毒 连花清瘟 双黄连 藿香正气 六味地黄 牛黄解毒 "
        "穿心莲 蒲地蓝 清开灵 复方甘草 氨溴索 溴己新 沙丁胺醇 氨茶碱 右美沙芬 甘草 川贝枇杷 止咳 利巴韦林 阿昔洛韦 "
        "吗啉胍 青霉素 链霉素 庆大霉素 林可霉素 氨苄西林 苯唑西林 肌苷 能量合剂 三磷酸腺苷 辅酶A 维生素K 酚磺乙胺 "
        "氨甲苯酸 呋塞米 氢氯噻嗪 螺内酯 硝酸甘油 速效救心 复方丹参 云南白药 红花油 风油精 碘伏 酒精")
        .split(QLatin1Char(' '));
const QStringList Forms =
    QStringLiteral("片 胶囊 颗粒 注射液 口服液 滴丸 软膏 糖浆 分散片 缓释片").split(QLatin1Char(' '));
const QStringList Units = QStringLiteral("盒 瓶 支 袋 板 粒 片").split(QLatin1Char(' '));
const QStringList Makers =
    QStringLiteral(
        "华北制药 哈药集团 石药集团 修正药业 三九医药 太极集团 同仁堂 白云山 扬子江药业 齐鲁制药 鲁南制药 华润双鹤 "
        "天津力生 上海信谊 广州白云 江西汇仁 吉林敖东 云南白药 东北制药 西南药业")
        .split(QLatin1Char(' '));
const QStringList Places =
    QStringLiteral(
        "东关村 西关村 南街 北街 前庄 后庄 李家湾 王家岭 河东村 河西村 新民村 张家堡 大营村 小营村 柳树屯 杏花村")
        .split(QLatin1Char(' '));
const QStringList Complaints =
    QStringLiteral("发热两天 咳嗽三天 头痛 腹痛腹泻 咽痛 乏力 头晕 胸闷 皮疹瘙痒 腰痛 关节痛 恶心呕吐 鼻塞流涕")
        .split(QLatin1Char(' '));
const QStringList Diagnoses =
    QStringLiteral(
        "上呼吸道感染 急性支气管炎 急性胃肠炎 高血压 糖尿病 咽炎 扁桃体炎 肺炎 腰肌劳损 关节炎 湿疹 感冒 胃炎")
        .split(QLatin1Char(' '));
const QStringList Usages = QStringLiteral("口服 肌肉注射 静脉滴注 外用 静脉注射").split(QLatin1Char(' '));
const QStringList Frequencies = QStringLiteral("每日一次 每日二次 每日三次").split(QLatin1Char(' '));

// Inserts rows through one prepared statement that is bound, stepped and reset for each row. The
// connection is borrowed: it must outlive the statement, and closing it is left to the caller.
class Writer
{
public:
    explicit Writer(sqlite3 *db) : m_db(db) {}
    ~Writer() { Finish(); }
    // May be called again at no cost, since finalizing null does nothing. GenerateClinicData
    // depends on that: it calls this before closing the connection, and the destructor runs after
    // the close.
    void Finish()
    {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }

    // Drops the former statement first. When the SQL does not compile, m_stmt is left null and the
    // result is false; callers then stop before binding a row.
    bool Prepare(const QString &sql)
    {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
        return sqlite3_prepare_v2(m_db, sql.toUtf8().constData(), -1, &m_stmt, nullptr) == SQLITE_OK;
    }
    // Values in column order: a QString, an int or a double each.
    template <typename... T> bool Row(const T &...values)
    {
        // SQLite numbers its parameters from 1. The fold below calls Bind from left to right and
        // each call moves m_column on, so the arguments must stand in the order of the columns
        // named in the insert.
        m_column = 1;
        (Bind(values), ...);
        // An insert yields no rows, so success is SQLITE_DONE and not SQLITE_ROW. The result is
        // kept before the reset, which makes the statement ready to be bound again.
        const int rc = sqlite3_step(m_stmt);
        sqlite3_reset(m_stmt);
        return rc == SQLITE_DONE;
    }
    // A row whose width is known only at run time, all given as text. numericColumns holds
    // parameter numbers counted from 1, not indexes into texts: 13 means texts[12]. A filled text
    // in such a column is bound as a double, and an empty text in any column becomes null.
    bool RowOf(const std::vector<QString> &texts, const std::vector<int> &numericColumns)
    {
        int c = 1;
        for (const QString &t : texts) {
            if (std::find(numericColumns.begin(), numericColumns.end(), c) != numericColumns.end() && !t.isEmpty())
                sqlite3_bind_double(m_stmt, c, t.toDouble());
            else if (t.isEmpty())
                sqlite3_bind_null(m_stmt, c);
            else {
                // These bytes are gone at the end of the block, before the statement is stepped,
                // so SQLite is told to take its own copy (SQLITE_TRANSIENT).
                const QByteArray utf8 = t.toUtf8();
                sqlite3_bind_text(m_stmt, c, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
            }
            ++c;
        }
        const int rc = sqlite3_step(m_stmt);
        sqlite3_reset(m_stmt);
        return rc == SQLITE_DONE;
    }

private:
    // Unlike RowOf, an empty string is stored here as empty text and not as null.
    void Bind(const QString &v)
    {
        const QByteArray utf8 = v.toUtf8();
        sqlite3_bind_text(m_stmt, m_column++, utf8.constData(), utf8.size(), SQLITE_TRANSIENT);
    }
    void Bind(int v) { sqlite3_bind_int64(m_stmt, m_column++, v); }
    void Bind(double v) { sqlite3_bind_double(m_stmt, m_column++, v); }

    sqlite3 *m_db;
    sqlite3_stmt *m_stmt = nullptr;
    int m_column = 1;
};

// The placeholders of an insert: Marks(3) gives "?,?,?". The number must equal the columns named
// in the statement, otherwise SQLite refuses to prepare it.
QString Marks(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QLatin1Char(','));
}

// A dictionary drug as kept in memory. Stock rows, stock-in lines and prescription lines copy from
// it, so the same ID has the same name, specification and prices wherever it appears.
struct Drug
{
    int id;
    QString name, generic, nameCode, genericCode, spec, unit, form, maker, approval;
    double price, reformPrice;
};

// The days of the visits in order: each day takes its share of the visits by its weight.
std::vector<QDate> VisitDates(const QDate &first, const QDate &last, int visits)
{
    // Two passes: the first finds the total weight, the second hands out the visits in proportion
    // to it.
    std::vector<double> weights;
    double total = 0;
    for (QDate d = first; d <= last; d = d.addDays(1)) {
        weights.push_back(VisitWeight(first, d));
        total += weights.back();
    }
    std::vector<QDate> dates;
    dates.reserve(visits);
    double reached = 0;
    QDate day = first;
    for (double w : weights) {
        reached += w;
        // The running share is rounded, not each day's own, so rounding errors do not add up. With
        // weights 1, 0.4 and 1 and 10 visits, the running counts are 4, 6 and 10, so the days get
        // 4, 2 and 4 visits.
        const qint64 upTo = std::min<qint64>(visits, qint64(reached / total * visits + 0.5));
        while (qint64(dates.size()) < upTo)
            dates.push_back(day);
        day = day.addDays(1);
    }
    // Fills up with the last day when the loop left too few, as it does when first lies after last
    // and there are no days at all. The caller indexes one date per visit and needs exactly this
    // many.
    while (int(dates.size()) < visits)
        dates.push_back(last);
    return dates;
}

} // namespace

// Less than one year counts as one. Ten years give the defaults of the struct; twenty give 100,000
// patients and 400,000 visits. The number of drugs and lastDay keep their defaults.
ClinicDataSize ClinicDataSize::ForYears(int years)
{
    ClinicDataSize size;
    size.years = std::max(1, years);
    size.patients = 5000 * size.years;
    size.visits = 20000 * size.years;
    size.stockInLines = 5000 * size.years;
    size.suppliers = std::max(4, 30 * size.years);
    size.schemeMembers = 2000 * size.years;
    return size;
}

// The product of three independent factors; only the proportion between days matters to
// VisitDates. A Sunday on 15 January at the very start weighs 1.0 × 0.4 × 1.3 = 0.52.
double VisitWeight(const QDate &first, const QDate &day)
{
    constexpr double pi = 3.14159265358979323846;
    // Grows in a straight line, by 6 % of the first year's level per year, and is not compounded:
    // ten years on the factor is 1.6, not 1.79.
    const double growth = 1.0 + 0.06 * (first.daysTo(day) / 365.25);
    const double sunday = day.dayOfWeek() == Qt::Sunday ? 0.4 : 1.0;
    // Highest in mid-January, lowest in mid-July.
    const double season = 1.0 + 0.3 * std::cos(2 * pi * (day.dayOfYear() - 15) / 365.25);
    return growth * sunday * season;
}

// Replaces whatever stands at path. The result is true only after the commit; error may be null,
// and otherwise receives the reason for a failure.
bool GenerateClinicData(const QString &path, const QString &password, const ClinicDataSize &size, QString *error)
{
    QFile::remove(path);
    // A write-ahead log or shared-memory file left from the former database would be taken by
    // SQLite as belonging to the new one.
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    std::mt19937 rng(20161);
    auto pick = [&](const QStringList &list) -> const QString & { return list[rng() % list.size()]; };
    // Both ends are included: between(1, 14) is 1 plus a remainder of 0 to 13. hi must not be
    // below lo; hi = lo - 1 would divide by zero.
    auto between = [&](int lo, int hi) { return lo + int(rng() % unsigned(hi - lo + 1)); };

    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        if (error)
            *error = QStringLiteral("cannot create ") + path;
        return false;
    }
    // A fixed salt with the key the password gives for it: the file opens with the password.
    const QByteArray salt = QByteArray("QST10YEARDATA").leftJustified(16, 'Z');
    auto exec = [&](const QByteArray &sql) { return RunSqlScript(db, sql, error); };
    // The key comes first, because SQLCipher needs it before the database is read or written. The
    // file settings run ahead of BEGIN, outside the transaction. That one transaction then spans
    // the schema and all the rows; without it each insert would be committed by itself, which is
    // far slower.
    bool ok = KeyDatabase(db, RawKeyText(DeriveRawKey(password, salt), salt)) && exec(DatabaseFileSettingsSql()) &&
              exec("BEGIN;") && exec(DeliveredSchemaSql) && exec(DeliveredRows());
    if (!ok) {
        sqlite3_close(db);
        return false;
    }

    Writer w(db);
    QHash<QString, QString> initials;
    // Works out the initials of a text once and remembers them. Patient names come back with their
    // visits, so most of those look-ups are answered from the hash.
    auto code = [&](const QString &text) {
        auto found = initials.constFind(text);
        if (found != initials.constEnd())
            return *found;
        return *initials.insert(text, PinyinInitials(text).toUpper());
    };
    // A surname with one given character, or with two in about two draws out of three. 张, 秀 and 英
    // are all in the lists, so the namesakes' name can be drawn by chance and is then drawn anew;
    // otherwise there would be more namesakes than BenchNamesakes.
    auto personName = [&] {
        // The planted namesakes keep their name to themselves.
        for (;;) {
            QString n = pick(Surnames) + GivenChars[rng() % GivenChars.size()];
            if (rng() % 3)
                n += GivenChars[rng() % GivenChars.size()];
            if (n != BenchNamesakeName)
                return n;
        }
    };
    const QDate last = size.lastDay.isValid() ? size.lastDay : QDate::currentDate();
    // The period includes both its ends: a last day of 31 December gives a first day of 1 January.
    const QDate first = last.addYears(-size.years).addDays(1);
    // The distance between the two days, one less than their number, so first.addDays(days) is the
    // last day itself.
    const int days = first.daysTo(last);

    // Suppliers.
    QStringList suppliers;
    ok = ok && w.Prepare(QStringLiteral("insert into 供货商 (供货商全称) values (?)"));
    for (int i = 0; ok && i < size.suppliers; ++i) {
        // The running number keeps suppliers apart that drew the same place and maker.
        suppliers << pick(Places) + pick(Makers) + QStringLiteral("医药有限公司") + QString::number(i + 1) +
                         QStringLiteral("分公司");
        ok = w.Row(suppliers.last());
    }

    // Dictionary drugs and their stock rows.
    std::vector<Drug> drugs;
    ok = ok &&
         w.Prepare(QStringLiteral("insert into 药品字典 (药品ID,商品名,通用名,商品名简码,通用名简码,规格,单位,剂型,"
                                  "生产厂家,批准文号) values (") +
                   Marks(10) + QStringLiteral(")"));
    for (int i = 0; ok && i < size.drugs; ++i) {
        Drug d;
        // The ID is the position in drugs plus one.
        d.id = i + 1;
        d.generic = Generics[i % Generics.size()] + pick(Forms);
        // The number at the end counts the rounds through Generics, which keeps a later drug apart
        // from an earlier one with the same generic, form and maker.
        d.name = pick(Makers).left(2) + QStringLiteral("牌") + d.generic + QString::number(i / Generics.size() + 1);
        d.nameCode = code(d.name);
        d.genericCode = code(d.generic);
        d.spec = QString::number(between(1, 50) * 10) + QStringLiteral("mg×") + QString::number(between(6, 48));
        d.unit = pick(Units);
        d.form = pick(Forms);
        d.maker = pick(Makers) + QStringLiteral("股份有限公司");
        d.approval = QStringLiteral("国药准字H") + QString::number(20000000 + i * 37);
        d.price = between(50, 9000) / 100.0;
        d.reformPrice = d.price * 0.85;
        ok = w.Row(d.id, d.name, d.generic, d.nameCode, d.genericCode, d.spec, d.unit, d.form, d.maker, d.approval);
        drugs.push_back(d);
    }
    ok = ok && w.Prepare(QStringLiteral("insert into 库存表 (药品ID,商品名,通用名,商品名简码,通用名简码,规格,生产厂家,"
                                        "处方单位,处方价,医改价,累计入库,累计出库,最新库存,报警量,修改时间) values (") +
                         Marks(15) + QStringLiteral(")"));
    for (const Drug &d : drugs) {
        if (!ok)
            break;
        const int in = between(100, 3000);
        // About one drug in ten is out of stock. The outgoing quantity written below is in -
        // stock, so the three figures agree: 1000 received and 400 left give 600 issued.
        const int stock = rng() % 10 == 0 ? 0 : between(1, in);
        const QDateTime changed(first.addDays(between(0, days)), QTime(between(8, 18), between(0, 59), 0));
        ok = w.Row(QString::number(d.id), d.name, d.generic, d.nameCode, d.genericCode, d.spec, d.maker, d.unit,
                   MoneyFormat(d.price), MoneyFormat(d.reformPrice), in, in - stock, stock, between(5, 50),
                   FormatDateTime(changed));
    }

    // Stock-in lines, oldest first.
    ok = ok &&
         w.Prepare(QStringLiteral("insert into 药品入库 (序号,药品ID,商品名,通用名,商品名简码,通用名简码,规格,剂型,"
                                  "生产厂家,批准文号,采购单价,采购数量,单位,处方价,医改价,批号,有效期,票据日期,"
                                  "票据号码,供货单位,入库日期,合计价格) values (") +
                   Marks(22) + QStringLiteral(")"));
    for (int i = 0; ok && i < size.stockInLines; ++i) {
        const Drug &d = drugs[rng() % drugs.size()];
        // Spreads the lines evenly and never goes back a day, which keeps the oldest first. The
        // product is taken in 64 bits because it outgrows an int from about 35 years: 175,000
        // lines times 12,783 days is over 2.2 billion.
        const QDate date = first.addDays(qint64(i) * days / size.stockInLines);
        const int quantity = between(1, 200);
        const double unitPrice = d.reformPrice;
        ok = w.Row(QString::number(i % 20 + 1), d.id, d.name, d.generic, d.nameCode, d.genericCode, d.spec, d.form,
                   d.maker, d.approval, MoneyFormat(unitPrice), QString::number(quantity), d.unit, MoneyFormat(d.price),
                   MoneyFormat(d.reformPrice), QString::number(between(100000, 999999)), FormatDate(date.addYears(2)),
                   FormatDate(date), QString::number(100000 + i / 20), suppliers[rng() % suppliers.size()],
                   FormatDate(date), MoneyFormat(unitPrice * quantity));
    }

    // Patients; the last one is the planted patient of the look-up benchmark.
    struct Patient
    {
        QString name, sex, age, address, phone, card;
    };
    // Patient ID n is at index n - 1; the visits look patients up that way.
    std::vector<Patient> patients;
    // With 50,000 patients this is 49,999 / 6 = 8333, so the namesakes have the IDs 8333, 16666
    // and so on to 49998. Leaving the last patient out of the division keeps that place free for
    // the planted one.
    const int namesakeEvery = std::max(1, (size.patients - 1) / BenchNamesakes);
    ok = ok && w.Prepare(QStringLiteral(
                             "insert into 患者资料库 (ID,姓名,拼音简码,性别,年龄,家庭住址,电话,参合证号) values (") +
                         Marks(8) + QStringLiteral(")"));
    for (int i = 0; ok && i < size.patients; ++i) {
        Patient p;
        p.name = i == size.patients - 1                                                      ? BenchPatientName
                 : (i + 1) % namesakeEvery == 0 && (i + 1) / namesakeEvery <= BenchNamesakes ? BenchNamesakeName
                                                                                             : personName();
        p.sex = rng() % 2 ? QStringLiteral("男") : QStringLiteral("女");
        p.age = QString::number(between(1, 90));
        p.address = pick(Places) + QString::number(between(1, 120)) + QStringLiteral("号");
        p.phone = QStringLiteral("13") + QString::number(between(100000000, 999999999));
        p.card = QString::number(between(10000000, 99999999));
        ok = w.Row(i + 1, p.name, code(p.name), p.sex, p.age, p.address, p.phone, p.card);
        patients.push_back(p);
    }

    // Visits, in the order of their numbers and dates.
    QStringList columns = {QStringLiteral("门诊号"),     QStringLiteral("就诊日期"),     QStringLiteral("患者ID"),
                           QStringLiteral("姓名"),       QStringLiteral("姓名简码"),     QStringLiteral("性别"),
                           QStringLiteral("年龄"),       QStringLiteral("住址"),         QStringLiteral("电话"),
                           QStringLiteral("参合证号"),   QStringLiteral("体温"),         QStringLiteral("心率"),
                           QStringLiteral("收缩压"),     QStringLiteral("舒张压"),       QStringLiteral("主诉"),
                           QStringLiteral("症状及体征"), QStringLiteral("临床诊断"),     QStringLiteral("行数"),
                           QStringLiteral("总金额"),     QStringLiteral("医改价总金额"), QStringLiteral("欠费"),
                           QStringLiteral("还款金额"),   QStringLiteral("还款时间")};
    // The 23 columns named so far. The prescription cells follow line by line, ten to a line, so
    // 处方1_1 is at index 23 and 处方2_1 at index 33.
    const int named = columns.size();
    for (int r = 1; r <= 14; ++r)
        for (int c = 1; c <= 10; ++c)
            columns << QStringLiteral("处方%1_%2").arg(r).arg(c);
    ok = ok && w.Prepare(QStringLiteral("insert into 病历资料库 (") + columns.join(QLatin1Char(',')) +
                         QStringLiteral(") values (") + Marks(columns.size()) + QStringLiteral(")"));
    // Counted from 1, as RowOf expects: 门诊号, 收缩压, 舒张压, 欠费 and 还款金额. The other columns are bound as
    // text or null. A column inserted before one of these shifts the numbers.
    const std::vector<int> numeric = {1, 13, 14, 21, 22};
    const int planted = size.patients; // its ID
    // With 200,000 visits every 4000th belongs to the planted patient, which makes exactly 50. The
    // second test in isPlanted stops at 50 when the division leaves a remainder: 220 visits give a
    // step of 4 and would otherwise yield 55.
    const int plantedEvery = std::max(1, size.visits / BenchPatientVisits);
    const std::vector<QDate> visitDates = VisitDates(first, last, size.visits);
    for (int v = 1; ok && v <= size.visits; ++v) {
        const bool isPlanted = v % plantedEvery == 0 && v / plantedEvery <= BenchPatientVisits;
        // The draw stops one short of the planted patient's ID, so no further visit falls to that
        // patient by chance. It needs at least two patients.
        const int patientId = isPlanted ? planted : between(1, size.patients - 1);
        const Patient &p = patients[patientId - 1];
        const QDate &date = visitDates[v - 1];
        // Starts with all texts empty, so prescription lines beyond those drawn, and a debt that
        // is not there, are stored as null.
        std::vector<QString> t(columns.size());
        t[0] = QString::number(v);
        t[1] = FormatDate(date);
        t[2] = QString::number(patientId);
        t[3] = p.name;
        t[4] = code(p.name);
        t[5] = p.sex;
        t[6] = p.age;
        t[7] = p.address;
        t[8] = p.phone;
        t[9] = p.card;
        t[10] = QString::number(between(362, 395) / 10.0);
        t[11] = QString::number(between(60, 110));
        t[12] = QString::number(between(95, 175));
        t[13] = QString::number(between(55, 110));
        t[14] = pick(Complaints);
        t[15] = pick(Complaints);
        t[16] = pick(Diagnoses);
        const int lines = between(1, 14);
        // Stored as two more than the prescription lines filled: three lines give 5.
        t[17] = QString::number(lines + 2);
        double total = 0, reformTotal = 0;
        for (int r = 0; r < lines; ++r) {
            const Drug &d = drugs[rng() % drugs.size()];
            const int quantity = between(1, 5);
            // The first cell of this line: the third line (r = 2) begins at 23 + 20 = 43, which is
            // 处方3_1, and its drug ID is at 52, 处方3_10.
            const int at = named + r * 10;
            t[at + 0] = d.name;
            t[at + 1] = d.spec;
            t[at + 2] = QString::number(quantity);
            t[at + 3] = d.unit;
            t[at + 4] = MoneyFormat(d.price);
            t[at + 5] = MoneyFormat(d.reformPrice);
            t[at + 6] = QStringLiteral("1片  ") + pick(Usages) + QStringLiteral("  ") + pick(Frequencies);
            t[at + 7] = MoneyFormat(quantity * d.price);
            t[at + 8] = MoneyFormat(quantity * d.reformPrice);
            t[at + 9] = QString::number(d.id);
            // Sums the amounts themselves and not their formatted texts, so formatting a line does
            // not affect the total.
            total += quantity * d.price;
            reformTotal += quantity * d.reformPrice;
        }
        t[18] = MoneyFormat(total);
        t[19] = MoneyFormat(reformTotal);
        // About one visit in twenty leaves a debt of 10 to 100 % of its total. A third of those
        // are half repaid: of 20 owed, 10 are recorded as still owing and 10 as repaid. The
        // repayment date is held at the last day, so nothing is dated after the data ends.
        if (rng() % 20 == 0) {
            const double owed = total * between(10, 100) / 100.0;
            if (rng() % 3 == 0) {
                t[20] = MoneyFormat(owed / 2);
                t[21] = MoneyFormat(owed / 2);
                t[22] = FormatDateTime(QDateTime(std::min(date.addDays(between(1, 60)), last), QTime(10, 0, 0)));
            } else {
                t[20] = MoneyFormat(owed);
            }
        }
        ok = w.RowOf(t, numeric);
    }

    // Scheme members.
    ok =
        ok && w.Prepare(QStringLiteral("insert into 参合 (姓名,拼音简码,参合证号,性别,年龄,家庭住址,身份证号,添加时间) "
                                       "values (") +
                        Marks(8) + QStringLiteral(")"));
    // Members are drawn independently of the patients. Their card numbers run upwards from
    // 30000000, so no two members share one.
    for (int i = 0; ok && i < size.schemeMembers; ++i) {
        const QString name = personName();
        ok = w.Row(name, code(name), QString::number(30000000 + i),
                   rng() % 2 ? QStringLiteral("男") : QStringLiteral("女"), QString::number(between(1, 90)),
                   pick(Places),
                   QStringLiteral("1301") + QString::number(between(10000000, 99999999)) + QStringLiteral("1234"),
                   FormatDateTime(QDateTime(first.addDays(qint64(i) * days / size.schemeMembers), QTime(9, 0, 0))));
    }

    // A failed Prepare or row leaves error untouched, unlike a failed script, so SQLite's message
    // is fetched here. It has to happen before the finalize, commit and close below, which can
    // replace the message or end the connection.
    if (!ok && error && error->isEmpty())
        *error = QString::fromUtf8(sqlite3_errmsg(db));
    // The writer's statement goes before the connection: an open statement keeps a connection from closing.
    w.Finish();
    ok = ok && exec("COMMIT;");
    // After a failure the transaction is still open, and closing the connection rolls it back.
    sqlite3_close(db);
    return ok;
}
