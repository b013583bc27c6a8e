/*
 * Lays out a fixed help text as labels in two columns under a title. The constructor walks the
 * passage table once, has MakeLabel build and measure a label for each entry, and places it below
 * the previous one. Position depends on measured heights, so changing a text or a font size shifts
 * everything after it.
 */
#include "session/helpwindow.h"

#include "ui/controls.h"

#include <QLabel>

namespace {

// The kind decides a passage's font, colour and alignment in MakeLabel and its spacing in the
// constructor.
enum class Kind { Title, Heading, Section, Body, Note };

// The text is held as UTF-8 bytes and becomes a QString only when its label is made.
struct Passage
{
    Kind kind;
    const char *text;
};

// The text, in reading order. The initial password of the delivered accounts is never given here.
const Passage Passages[] = {
    {Kind::Heading, "系统简介"},
    {Kind::Body, "本系统专为村卫生室、个体诊所、社区门诊等小型医疗单位设计，将药品的采购、销售与库存管理，患者接诊，"
                 "自动划价，欠费管理，高血压患者自动登记，多条件组合查询就诊记录，以及自动零差率计价融为一体，"
                 "操作简单，适合基层医疗单位日常使用。"},
    {Kind::Heading, "本版升级内容"},
    {Kind::Body, "1．主界面改为全屏显示；"},
    {Kind::Body, "2．重新设计了各个操作页面；"},
    {Kind::Body, "3．接诊时自动提醒患者以往的欠费；"},
    {Kind::Body, "4．增加数据库备份与恢复功能；"},
    {Kind::Body, "5．增加标准处方打印；"},
    {Kind::Body, "6．修正了同名患者资料的填写。"},
    {Kind::Heading, "3.0.7版使用教程"},
    {Kind::Section, "【关于登陆】"},
    {Kind::Body, "系统随带管理员、医生、领导三个账户，均使用初始密码。登录后请尽快在“基本设置→用户名及密码管理”"
                 "中修改密码。"},
    {Kind::Section, "【基本设置】"},
    {Kind::Body, "以管理员身份登录，在“基本设置”菜单中设置机构名称和联系电话，它们将显示在主界面上。"},
    {Kind::Section, "【完善基础数据】"},
    {Kind::Body, "先录入药品供货商，再在药品字典中录入本单位使用的药品。只有药品字典中的药品才能入库。"},
    {Kind::Section, "【药品入库】"},
    {Kind::Body, "接诊时只能从库存中取药，因此每种药品都必须先入库。入库时先选择供货商，初次使用时可选择“初始库存”。"
                 "按商品名或通用名的关键字或拼音首字母查找药品，例如输入“tbqs”即可找到“头孢曲松”。"
                 "入库窗口只用方向键和回车键即可完成全部操作。"},
    {Kind::Body, "数量、单位和价格请按开处方时使用的单位填写；医改价默认等于采购价；有效期按四位年、两位月、两位日"
                 "填写，如20160131。每种药品填好后加入入库单，最后保存入库单。"},
    {Kind::Section, "【关于接诊】"},
    {Kind::Body, "初次就诊的患者，填写完整资料后加入患者资料库，系统为其分配固定的ID；复诊患者只需输入姓名，"
                 "其余资料自动填入，同时列出既往就诊记录并提醒其欠费。双击既往记录可打开查看，并可复制到本次就诊中。"},
    {Kind::Body, "初步诊断必须填写。按关键字查找药品，填写数量、剂量和用法后加入处方，最后保存本次就诊。"
                 "血压高于140/90的患者自动登记，欠费自动记入电子记账簿。"},
    {Kind::Section, "【自动零差率】"},
    {Kind::Body, "三个账户对应三种权限：管理员和医生正常使用；领导账户在接诊和记录查询中显示零差率价格，"
                 "只应在实行零差率的单位使用。"},
    {Kind::Section, "【记录查询】"},
    {Kind::Body, "可按任意条件组合查询就诊记录；有欠费的记录可直接办理还款。"},
    {Kind::Section, "【标准处方打印】"},
    {Kind::Body, "打开记录查询，选中要打印的处方，按上方的打印按钮即可。"},
    {Kind::Section, "【欠费管理】"},
    {Kind::Body, "在电子记账簿或记录查询中都可以统计欠费并办理还款。"},
    {Kind::Heading, "联系我们"},
    {Kind::Body, "使用中遇到问题，或对本系统有意见和建议，请与本系统的开发维护人员联系，我们将竭诚为您服务。"},
    {Kind::Note, "2014年3月"},
};

// Returns a label already sized to the given width and to the height its wrapped text needs, so
// the caller can stack labels by their height().
QLabel *MakeLabel(QWidget *parent, int number, Kind kind, const QString &text, int width)
{
    auto *label = new TransparentLabel(QStringLiteral("透明标签%1").arg(number), text, parent);
    label->setWordWrap(true);
    // Plain text keeps Qt from guessing at rich text and reading characters such as < as markup.
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    // The colour for kinds that set none of their own below, Body and Note.
    QColor colour(0x2b, 0x3a, 0x35);
    switch (kind) {
    case Kind::Title:
        font.setPixelSize(24);
        font.setBold(true);
        colour = QColor(0x1f, 0x5f, 0x4a);
        label->setAlignment(Qt::AlignCenter);
        break;
    case Kind::Heading:
        font.setPixelSize(15);
        font.setBold(true);
        colour = QColor(0x1f, 0x5f, 0x4a);
        break;
    case Kind::Section:
        font.setPixelSize(13);
        font.setBold(true);
        colour = QColor(0x2d, 0x6e, 0x5a);
        break;
    case Kind::Body:
        font.setPixelSize(13);
        break;
    case Kind::Note:
        font.setPixelSize(13);
        label->setAlignment(Qt::AlignRight);
        break;
    }
    label->setFont(font);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, colour);
    label->setPalette(pal);
    // Must come after the font and word wrap are set, since heightForWidth measures with both.
    label->resize(width, label->heightForWidth(width));
    return label;
}

} // namespace

HelpWindow::HelpWindow(QWidget *parent) : Window(parent)
{
    const QString caption = QStringLiteral("青穗堂社区门诊管理系统简介及使用帮助");
    setWindowTitle(caption);
    // The layout is computed once from this size and not redone, so the window cannot be resized.
    setFixedSize(1024, 738);
    SetBackgroundColour(0xF7FBF9);

    const int margin = 28;
    const int gap = 36;
    const int top = 64;
    // (1024 - 56 - 36) / 2 = 466, which puts the columns at x = 28 and x = 530, the second ending
    // 28 short of the right edge.
    const int columnWidth = (width() - 2 * margin - gap) / 2;

    // Numbers the labels' names: the title takes 1, the first passage 2, and so on in table order.
    int number = 1;
    QLabel *title = MakeLabel(this, number++, Kind::Title, caption, width() - 2 * margin);
    title->move(margin, 16);

    // Two columns, filled in reading order; a heading moves on with the text it introduces.
    int column = 0;
    int y = top;
    const int bottom = height() - 16;
    const int count = int(std::size(Passages));
    for (int i = 0; i < count; ++i) {
        const Passage &passage = Passages[i];
        QLabel *label = MakeLabel(this, number++, passage.kind, QString::fromUtf8(passage.text), columnWidth);
        int need = label->height();
        // A heading asks for its own height plus a gap and three lines in its own font, so it is
        // not left alone at the foot of the first column. The last passage has nothing after it
        // and needs no such reserve.
        if ((passage.kind == Kind::Heading || passage.kind == Kind::Section) && i + 1 < count)
            need += 4 + QFontMetrics(label->font()).height() * 3;
        // Only the first column breaks. Whatever follows goes into the second however long it
        // gets, so added text has to fit above the window's bottom edge.
        if (column == 0 && y + need > bottom) {
            column = 1;
            y = top;
        }
        // A Heading gets 10 pixels above it except at the top of a column, a Section always 4, and
        // other kinds none.
        const int spaceBefore = passage.kind == Kind::Heading && y > top ? 10 : (passage.kind == Kind::Section ? 4 : 0);
        y += spaceBefore;
        label->move(margin + column * (columnWidth + gap), y);
        y += label->height() + 4;
    }
}
