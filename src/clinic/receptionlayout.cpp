// The reception's controls: names, captions, positions and sizes.

#include "clinic/receptionwindow.h"
#include "ui/buttonpictures.h"
#include "ui/controls.h"
#include "ui/grid.h"
#include "ui/layout.h"

#include <QGroupBox>
#include <QPushButton>

namespace {

// Shared by the one-line edit boxes and the combo boxes; captions are mostly 20 high and the memo
// box sets its own height.
constexpr int BoxHeight = 22;

// For lists built with the FixedList type; the items are added by the caller.
ComboBox *List(QWidget *parent, const QString &name, int x, int y, int width)
{
    auto *box = new ComboBox(name, parent, ComboType::FixedList);
    box->setGeometry(x, y, width, BoxHeight);
    return box;
}

// The parent owns the group and deletes it. Controls placed in a group use coordinates counted
// from the group's own corner, so moving the group moves its contents with it.
QGroupBox *Group(QWidget *parent, const QString &name, const QString &title, const QRect &geometry)
{
    auto *group = new QGroupBox(title, parent);
    NameControl(group, name);
    group->setGeometry(geometry);
    return group;
}

} // namespace

void ReceptionWindow::BuildTopBar()
{
    m_topBar = Group(this, QStringLiteral("分组框7"), QString(), QRect(5, 2, 1009, 45));
    m_titleLabel = new TransparentLabel(QStringLiteral("透明标签1"), QString(), m_topBar);
    m_titleLabel->setGeometry(12, 8, 600, 32);
    // A changed font takes effect only when it is set back on the label, because this is a copy.
    // The same holds for the link's palette below.
    QFont titleFont = m_titleLabel->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    m_helpLink = new TransparentLabel(QStringLiteral("透明标签38"), QStringLiteral("使用帮助"), m_topBar);
    m_helpLink->setGeometry(930, 14, 70, 20);
    // The hand cursor and the blue text make a plain label look like a link; nothing is connected
    // to it here.
    m_helpLink->setCursor(Qt::PointingHandCursor);
    QPalette linkPalette = m_helpLink->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    m_helpLink->setPalette(linkPalette);

    // State kept in boxes the user never sees.
    m_patientIdBox = PlaceBox(m_topBar, QStringLiteral("编辑框患者ID"), {620, 12, 40, BoxHeight});
    m_initialsBox = PlaceBox(m_topBar, QStringLiteral("编辑框简码"), {664, 12, 40, BoxHeight});
    m_chosenVisitBox = PlaceBox(m_topBar, QStringLiteral("编辑框门诊号2"), {708, 12, 40, BoxHeight});
    m_selectedDrugBox = PlaceBox(m_topBar, QStringLiteral("编辑框药品序号"), {752, 12, 40, BoxHeight});
    m_rowCountBox = PlaceBox(m_topBar, QStringLiteral("编辑框行数"), {796, 12, 40, BoxHeight});
    // A hidden box keeps its text and can still be read and written by code. A box added to this
    // row must be added to this list too, or it shows up between the title and the help link.
    for (EditBox *hidden : {m_patientIdBox, m_initialsBox, m_chosenVisitBox, m_selectedDrugBox, m_rowCountBox})
        hidden->setVisible(false);
}

// Four rows of controls. A box starts two pixels above its caption because it is two pixels
// taller, so both end on the same line: in the name row, 36 + 22 and 38 + 20 both give 58.
void ReceptionWindow::BuildPatientGroup()
{
    QGroupBox *g = Group(this, QStringLiteral("分组框1"), QString(), QRect(4, 49, 375, 133));
    PlaceCaption(g, QStringLiteral("门诊号："), {8, 12, 50, 20});
    // The visit number, patient ID and visit time are labels, not boxes, so the user cannot type
    // over them. They start empty.
    m_visitNumberLabel = PlaceLabel(g, QStringLiteral("透明标签门诊号1"), QString(), {58, 12, 52, 20});
    PlaceCaption(g, QStringLiteral("患者ID："), {112, 12, 52, 20});
    m_idLabel = PlaceLabel(g, QStringLiteral("id"), QString(), {164, 12, 52, 20});
    PlaceCaption(g, QStringLiteral("就诊时间："), {218, 12, 64, 20});
    m_dateLabel = PlaceLabel(g, QStringLiteral("shijian"), QString(), {282, 12, 88, 20});

    PlaceCaption(g, QStringLiteral("姓 名："), {8, 38, 44, 20});
    m_nameBox = PlaceBox(g, QStringLiteral("编辑框姓名"), {52, 36, 90, BoxHeight});
    PlaceCaption(g, QStringLiteral("性 别："), {148, 38, 44, 20});
    // Built directly instead of through List, so it keeps the default type of ComboBox, not
    // FixedList.
    m_sexBox = new ComboBox(QStringLiteral("组合框性别"), g);
    m_sexBox->setGeometry(192, 36, 58, BoxHeight);
    m_sexBox->AddItem(QStringLiteral("男"));
    m_sexBox->AddItem(QStringLiteral("女"));
    PlaceCaption(g, QStringLiteral("年 龄："), {256, 38, 44, 20});
    m_ageBox = PlaceBox(g, QStringLiteral("编辑框年龄"), {300, 36, 66, BoxHeight});

    PlaceCaption(g, QStringLiteral("住 址："), {8, 66, 44, 20});
    m_addressBox = PlaceBox(g, QStringLiteral("编辑框住址"), {52, 64, 190, BoxHeight});
    PlaceCaption(g, QStringLiteral("电 话："), {248, 66, 44, 20});
    m_phoneBox = PlaceBox(g, QStringLiteral("编辑框电话"), {292, 64, 74, BoxHeight});

    PlaceCaption(g, QStringLiteral("农合证号："), {8, 96, 62, 20});
    m_cardBox = PlaceBox(g, QStringLiteral("编辑框农合证号"), {70, 94, 108, BoxHeight});
    m_findPatientButton =
        NamedButton(g, QStringLiteral("按钮找人"), QStringLiteral("查找患者"), QRect(182, 93, 68, 25));
    m_registerButton =
        NamedButton(g, QStringLiteral("按钮添加信息"), QStringLiteral("添加到患者信息库"), QRect(254, 93, 114, 25));
}

// The group starts at y 183, one pixel below the patient group, which ends at 49 + 133 = 182. A
// change in that group's height has to be carried over to this position.
void ReceptionWindow::BuildClinicalGroup()
{
    QGroupBox *g = Group(this, QStringLiteral("分组框2"), QString(), QRect(4, 183, 374, 186));
    TransparentLabel *heading = PlaceLabel(g, QString(), QStringLiteral("病历详情记录"), {8, 4, 120, 20});
    // The heading is a label inside the group, not the group's title, so it can be made bold
    // without touching the fonts of the other controls.
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    PlaceCaption(g, QStringLiteral("体温："), {8, 28, 36, 20});
    m_temperatureBox = PlaceBox(g, QStringLiteral("编辑框体温"), {42, 26, 40, BoxHeight});
    PlaceLabel(g, QString(), QStringLiteral("℃"), {84, 28, 16, 20});
    PlaceCaption(g, QStringLiteral("心率："), {102, 28, 36, 20});
    m_heartRateBox = PlaceBox(g, QStringLiteral("编辑框心率"), {136, 26, 38, BoxHeight});
    PlaceLabel(g, QString(), QStringLiteral("次/分"), {176, 28, 32, 20});
    PlaceCaption(g, QStringLiteral("血压："), {208, 28, 36, 20});
    // Blood pressure is held in two boxes with the slash as a label between them, so each number
    // can be read without splitting a text.
    m_systolicBox = PlaceBox(g, QStringLiteral("编辑框收缩压"), {242, 26, 36, BoxHeight});
    PlaceLabel(g, QString(), QStringLiteral("/"), {280, 28, 8, 20});
    m_diastolicBox = PlaceBox(g, QStringLiteral("编辑框舒张压"), {288, 26, 36, BoxHeight});
    PlaceLabel(g, QString(), QStringLiteral("mmHg"), {328, 28, 40, 20});

    PlaceCaption(g, QStringLiteral("主 诉："), {8, 56, 62, 20});
    m_complaintBox = PlaceBox(g, QStringLiteral("编辑框主诉"), {70, 54, 296, BoxHeight});
    PlaceCaption(g, QStringLiteral("简要病历："), {8, 84, 62, 20});
    // The one field here with room for several lines. It ends at 82 + 66 = 148, which leaves 8
    // pixels before the diagnosis box at 156.
    m_symptomsBox = new MemoBox(QStringLiteral("编辑框症状及体征"), g);
    m_symptomsBox->setGeometry(70, 82, 296, 66);
    PlaceCaption(g, QStringLiteral("初步诊断："), {8, 158, 62, 20});
    m_diagnosisBox = PlaceBox(g, QStringLiteral("编辑框初步诊断"), {70, 156, 296, BoxHeight});
}

// This group has a visible title, so the grid starts 20 pixels down to stay clear of it. Only the
// grid's place is set here, not its columns or rows.
void ReceptionWindow::BuildPastVisitGroup()
{
    QGroupBox *g = Group(this, QStringLiteral("分组框3"), QStringLiteral("既往就诊史"), QRect(4, 376, 374, 289));
    m_pastGrid = new Grid(QStringLiteral("高级表格1"), g);
    m_pastGrid->setGeometry(6, 20, 362, 262);
}

// The bar starts at y 665, exactly where the past visit group ends (376 + 289), so the two have to
// be moved together.
void ReceptionWindow::BuildBottomBar()
{
    QGroupBox *g = Group(this, QStringLiteral("分组框5"), QString(), QRect(0, 665, 1032, 46));
    // This line and the parts of the total are kept in members, unlike the plain captions, so
    // their text or visibility can be changed after the layout is built.
    m_arrearsLine =
        PlaceLabel(g, QStringLiteral("透明标签32"), QStringLiteral("此处显示患者当前欠费情况"), {8, 16, 200, 20});
    m_totalCaption =
        PlaceLabel(g, QStringLiteral("透明标签10"), QStringLiteral("本次就诊费用总计："), {220, 16, 112, 20});
    m_chargedTotalLabel = PlaceLabel(g, QStringLiteral("透明总计"), QString(), {332, 16, 80, 20});
    m_totalUnitLabel = PlaceLabel(g, QStringLiteral("透明标签12"), QStringLiteral("元"), {413, 16, 16, 20});
    QFont money = m_chargedTotalLabel->font();
    money.setBold(true);
    m_chargedTotalLabel->setFont(money);
    m_chargedTotalLabel->setStyleSheet(QStringLiteral("color: #c00000;"));

    PlaceCaption(g, QStringLiteral("已付款："), {440, 16, 50, 20});
    m_paidBox = PlaceBox(g, QStringLiteral("编辑框已付款"), {490, 13, 80, BoxHeight});
    PlaceLabel(g, QString(), QStringLiteral("元"), {572, 16, 16, 20});
    PlaceCaption(g, QStringLiteral("欠费："), {600, 16, 40, 20});
    m_arrearsBox = PlaceBox(g, QStringLiteral("编辑框欠费"), {640, 13, 80, BoxHeight});
    PlaceLabel(g, QString(), QStringLiteral("元"), {722, 16, 16, 20});
    m_saveButton = NamedButton(g, QStringLiteral("按钮1"), QStringLiteral("保 存 病 历"), QRect(862, 9, 140, 30));

    // The two totals the save stores; the user sees the charged one.
    m_prescriptionTotalBox = PlaceBox(g, QStringLiteral("编辑框正常总价"), {750, 13, 50, BoxHeight});
    m_reformTotalBox = PlaceBox(g, QStringLiteral("编辑框医改价总价"), {804, 13, 50, BoxHeight});
    // These boxes lie between the last unit label, which ends at 738, and the save button at 862.
    // Hidden, they leave that stretch looking empty while their texts stay usable.
    m_prescriptionTotalBox->setVisible(false);
    m_reformTotalBox->setVisible(false);
}

// The group is made without a title, so its first row can start close to the top edge.
void ReceptionWindow::BuildDrugGroup()
{
    auto *g = new QGroupBox(this);
    NameControl(g, QStringLiteral("分组框4"));
    g->setGeometry(384, 50, 306, 130);
    PlaceCaption(g, QStringLiteral("药品名称："), {8, 14, 64, 20});
    m_drugNameBox = PlaceBox(g, QStringLiteral("编辑框药品名称"), {72, 12, 226, BoxHeight});
    PlaceCaption(g, QStringLiteral("生产厂家："), {8, 40, 64, 20});
    m_makerBox = PlaceBox(g, QStringLiteral("编辑框厂家"), {72, 38, 226, BoxHeight});
    PlaceCaption(g, QStringLiteral("规 格："), {8, 66, 64, 20});
    m_specBox = PlaceBox(g, QStringLiteral("编辑框规格"), {72, 64, 226, BoxHeight});
    PlaceCaption(g, QStringLiteral("现有库存："), {8, 94, 64, 20});
    m_stockBox = PlaceBox(g, QStringLiteral("编辑框库存"), {72, 92, 52, BoxHeight});
    m_unitBox = PlaceBox(g, QStringLiteral("编辑框单位"), {126, 92, 36, BoxHeight});
    PlaceCaption(g, QStringLiteral("单价："), {168, 94, 36, 20});
    m_prescriptionPriceBox = PlaceBox(g, QStringLiteral("编辑框处方价"), {204, 92, 70, BoxHeight});
    // Takes the same rectangle as the prescription price box, so only one of the two can be seen
    // at a time. This one is made later and lies on top until one of them is hidden.
    m_reformPriceBox = PlaceBox(g, QStringLiteral("编辑框医改价"), {204, 92, 70, BoxHeight});
    PlaceLabel(g, QString(), QStringLiteral("元"), {278, 94, 16, 20});
    // The details come from the stock; they are shown, not typed.
    for (EditBox *box :
         {m_drugNameBox, m_makerBox, m_specBox, m_stockBox, m_unitBox, m_prescriptionPriceBox, m_reformPriceBox}) {
        // Read-only stops typing, while code can still set the text. The star means these boxes
        // are not empty at the start, so testing for an empty text does not tell whether a drug
        // has been chosen.
        box->SetInputMode(InputMode::ReadOnly);
        box->setText(QStringLiteral("*"));
    }
}

// Holds what is entered for one drug before it becomes a prescription line: the search text,
// quantity, dose, usage and frequency, with the buttons in a column at the right.
void ReceptionWindow::BuildPrescribingGroup()
{
    auto *g = new QGroupBox(this);
    NameControl(g, QStringLiteral("分组框6"));
    g->setGeometry(697, 50, 317, 130);
    PlaceCaption(g, QStringLiteral("用 药："), {8, 14, 56, 20});
    m_drugSearchBox = PlaceBox(g, QStringLiteral("编辑框用药"), {64, 12, 160, BoxHeight});
    m_findDrugButton = new QPushButton(QStringLiteral("查找"), g);
    NameControl(m_findDrugButton, QStringLiteral("按钮查找"));
    m_findDrugButton->setGeometry(230, 11, 78, 25);

    PlaceCaption(g, QStringLiteral("数 量："), {8, 42, 56, 20});
    m_quantityBox = PlaceBox(g, QStringLiteral("编辑框数量"), {64, 40, 80, BoxHeight});
    m_unit1Box = PlaceBox(g, QStringLiteral("编辑框单位1"), {148, 40, 44, BoxHeight});
    // The unit beside the quantity is shown, not typed, and starts with the same star as the drug
    // details.
    m_unit1Box->SetInputMode(InputMode::ReadOnly);
    m_unit1Box->setText(QStringLiteral("*"));

    PlaceCaption(g, QStringLiteral("用量："), {8, 70, 56, 20});
    m_doseBox = PlaceBox(g, QStringLiteral("编辑框每次"), {64, 68, 80, BoxHeight});
    // The dose unit and usage lists are left empty here; of the three lists in this group only the
    // frequencies are fixed in the code.
    m_doseUnitBox = List(g, QStringLiteral("组合框剂量"), 148, 68, 76);

    PlaceCaption(g, QStringLiteral("用 法："), {8, 98, 56, 20});
    m_usageBox = List(g, QStringLiteral("组合框方法"), 64, 96, 80);
    m_frequencyBox = List(g, QStringLiteral("组合框次数"), 148, 96, 76);
    // The last entry is blank, so a line can be given no frequency at all.
    const QStringList frequencies = {QStringLiteral("每日一次"),
                                     QStringLiteral("每日二次"),
                                     QStringLiteral("每日三次"),
                                     QStringLiteral("每日四次"),
                                     QStringLiteral("每日五次"),
                                     QStringLiteral("立即"),
                                     QString()};
    // Each item carries its position as its value: 每日一次 is 0, 每日三次 is 2, 立即 is 5 and the blank is
    // 6. Reordering the list or inserting into it changes these values for code that reads them.
    for (int i = 0; i < frequencies.size(); ++i)
        m_frequencyBox->AddItem(frequencies[i], i);

    m_editStockButton = new QPushButton(QStringLiteral("修改库存"), g);
    NameControl(m_editStockButton, QStringLiteral("按钮修改库存"));
    m_editStockButton->setGeometry(230, 52, 78, 28);
    m_addButton = new QPushButton(QStringLiteral("添加到处方"), g);
    NameControl(m_addButton, QStringLiteral("按钮添加"));
    m_addButton->setGeometry(230, 90, 78, 30);
}

// Places the prescription grid and, under it, six picture buttons, all directly on the window and
// not in a group, so their coordinates count from the window's corner.
void ReceptionWindow::BuildButtonRow()
{
    m_prescriptionGrid = new Grid(QStringLiteral("高级表格2"), this);
    // The grid ends at y 185 + 452 = 637, three pixels above the buttons at 640; they end at 664,
    // just before the bottom bar at 665.
    m_prescriptionGrid->setGeometry(384, 185, 629, 452);

    // Captions, pictures and the member assignments at the end go together by position. The loop
    // runs over the captions and indexes the pictures with the same number, so a caption without a
    // picture would read past the end of that list.
    const QStringList captions = {QStringLiteral("记录查询"), QStringLiteral("药品入库"), QStringLiteral("清空处方"),
                                  QStringLiteral("单项删除"), QStringLiteral("打印预览"), QStringLiteral("处方打印")};
    // Each button's picture: the key character of its task on a tile of its own colour.
    const QList<QPair<QString, QColor>> pictures = {
        {QStringLiteral("查"), QColor(0x2f, 0x6f, 0xb0)}, {QStringLiteral("入"), QColor(0x2e, 0x8b, 0x3a)},
        {QStringLiteral("清"), QColor(0xc0, 0x70, 0x20)}, {QStringLiteral("删"), QColor(0xc0, 0x30, 0x30)},
        {QStringLiteral("览"), QColor(0x6a, 0x4c, 0xa0)}, {QStringLiteral("印"), QColor(0x40, 0x40, 0x40)}};
    QList<PictureButton *> buttons;
    for (int i = 0; i < captions.size(); ++i) {
        // Control names count from 1 while the lists count from 0: the first button is 超级按钮1, the
        // last 超级按钮6.
        auto *button = new PictureButton(QStringLiteral("超级按钮%1").arg(i + 1), captions[i],
                                         GlyphPicture(pictures[i].first, pictures[i].second), this);
        // A step of 109 leaves 27 pixels between buttons of width 82. The last one starts at 384 +
        // 109 * 5 = 929 and ends at 1011, within the grid's right edge at 1013.
        button->setGeometry(384 + 109 * i, 640, 82, 24);
        buttons << button;
    }
    // The members are picked by position, so a changed caption order must be repeated here.
    // Otherwise a button would carry one task's caption and do another's, for example 清空处方 (entry
    // 2) and 单项删除 (entry 3) swapped.
    m_visitQueryButton = buttons[0];
    m_stockInButton = buttons[1];
    m_clearButton = buttons[2];
    m_deleteLineButton = buttons[3];
    m_previewButton = buttons[4];
    m_printButton = buttons[5];
}
