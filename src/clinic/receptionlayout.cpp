// The reception's controls: names, captions, positions and sizes.

#include "clinic/receptionwindow.h"

#include "ui/buttonpictures.h"
#include "ui/controls.h"
#include "ui/grid.h"

#include <QGroupBox>
#include <QPushButton>

namespace {

constexpr int BoxHeight = 22;

TransparentLabel *Caption(QWidget *parent, const QString &text, int x, int y, int width,
                          const QString &name = QString())
{
    auto *label = new TransparentLabel(name, text, parent);
    label->setGeometry(x, y + 2, width, 20);
    return label;
}

EditBox *Box(QWidget *parent, const QString &name, int x, int y, int width)
{
    auto *box = new EditBox(name, parent);
    box->setGeometry(x, y, width, BoxHeight);
    return box;
}

ComboBox *List(QWidget *parent, const QString &name, int x, int y, int width)
{
    auto *box = new ComboBox(name, parent, ComboType::FixedList);
    box->setGeometry(x, y, width, BoxHeight);
    return box;
}

QPushButton *Button(QWidget *parent, const QString &name, const QString &caption, const QRect &geometry)
{
    auto *button = new QPushButton(caption, parent);
    NameControl(button, name);
    button->setGeometry(geometry);
    return button;
}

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
    QFont titleFont = m_titleLabel->font();
    titleFont.setPointSize(16);
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    m_helpLink = new TransparentLabel(QStringLiteral("透明标签38"), QStringLiteral("使用帮助"), m_topBar);
    m_helpLink->setGeometry(930, 14, 70, 20);
    m_helpLink->setCursor(Qt::PointingHandCursor);
    QPalette linkPalette = m_helpLink->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    m_helpLink->setPalette(linkPalette);

    // State kept in boxes the user never sees.
    m_patientIdBox = Box(m_topBar, QStringLiteral("编辑框患者ID"), 620, 12, 40);
    m_initialsBox = Box(m_topBar, QStringLiteral("编辑框简码"), 664, 12, 40);
    m_chosenVisitBox = Box(m_topBar, QStringLiteral("编辑框门诊号2"), 708, 12, 40);
    m_selectedDrugBox = Box(m_topBar, QStringLiteral("编辑框药品序号"), 752, 12, 40);
    m_rowCountBox = Box(m_topBar, QStringLiteral("编辑框行数"), 796, 12, 40);
    for (EditBox *hidden : {m_patientIdBox, m_initialsBox, m_chosenVisitBox, m_selectedDrugBox, m_rowCountBox})
        hidden->setVisible(false);
}

void ReceptionWindow::BuildPatientGroup()
{
    QGroupBox *g = Group(this, QStringLiteral("分组框1"), QString(), QRect(4, 49, 375, 133));
    Caption(g, QStringLiteral("门诊号："), 8, 10, 50);
    m_visitNumberLabel = Caption(g, QString(), 58, 10, 52, QStringLiteral("透明标签门诊号1"));
    Caption(g, QStringLiteral("患者ID："), 112, 10, 52);
    m_idLabel = Caption(g, QString(), 164, 10, 52, QStringLiteral("id"));
    Caption(g, QStringLiteral("就诊时间："), 218, 10, 64);
    m_dateLabel = Caption(g, QString(), 282, 10, 88, QStringLiteral("shijian"));

    Caption(g, QStringLiteral("姓 名："), 8, 36, 44);
    m_nameBox = Box(g, QStringLiteral("编辑框姓名"), 52, 36, 90);
    Caption(g, QStringLiteral("性 别："), 148, 36, 44);
    m_sexBox = new ComboBox(QStringLiteral("组合框性别"), g);
    m_sexBox->setGeometry(192, 36, 58, BoxHeight);
    m_sexBox->AddItem(QStringLiteral("男"));
    m_sexBox->AddItem(QStringLiteral("女"));
    Caption(g, QStringLiteral("年 龄："), 256, 36, 44);
    m_ageBox = Box(g, QStringLiteral("编辑框年龄"), 300, 36, 66);

    Caption(g, QStringLiteral("住 址："), 8, 64, 44);
    m_addressBox = Box(g, QStringLiteral("编辑框住址"), 52, 64, 190);
    Caption(g, QStringLiteral("电 话："), 248, 64, 44);
    m_phoneBox = Box(g, QStringLiteral("编辑框电话"), 292, 64, 74);

    Caption(g, QStringLiteral("农合证号："), 8, 94, 62);
    m_cardBox = Box(g, QStringLiteral("编辑框农合证号"), 70, 94, 108);
    m_findPatientButton = Button(g, QStringLiteral("按钮找人"), QStringLiteral("查找患者"), QRect(182, 93, 68, 25));
    m_registerButton =
        Button(g, QStringLiteral("按钮添加信息"), QStringLiteral("添加到患者信息库"), QRect(254, 93, 114, 25));
}

void ReceptionWindow::BuildClinicalGroup()
{
    QGroupBox *g = Group(this, QStringLiteral("分组框2"), QString(), QRect(4, 183, 374, 186));
    TransparentLabel *heading = Caption(g, QStringLiteral("病历详情记录"), 8, 2, 120);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    Caption(g, QStringLiteral("体温："), 8, 26, 36);
    m_temperatureBox = Box(g, QStringLiteral("编辑框体温"), 42, 26, 40);
    Caption(g, QStringLiteral("℃"), 84, 26, 16);
    Caption(g, QStringLiteral("心率："), 102, 26, 36);
    m_heartRateBox = Box(g, QStringLiteral("编辑框心率"), 136, 26, 38);
    Caption(g, QStringLiteral("次/分"), 176, 26, 32);
    Caption(g, QStringLiteral("血压："), 208, 26, 36);
    m_systolicBox = Box(g, QStringLiteral("编辑框收缩压"), 242, 26, 36);
    Caption(g, QStringLiteral("/"), 280, 26, 8);
    m_diastolicBox = Box(g, QStringLiteral("编辑框舒张压"), 288, 26, 36);
    Caption(g, QStringLiteral("mmHg"), 328, 26, 40);

    Caption(g, QStringLiteral("主 诉："), 8, 54, 62);
    m_complaintBox = Box(g, QStringLiteral("编辑框主诉"), 70, 54, 296);
    Caption(g, QStringLiteral("简要病历："), 8, 82, 62);
    m_symptomsBox = new MemoBox(QStringLiteral("编辑框症状及体征"), g);
    m_symptomsBox->setGeometry(70, 82, 296, 66);
    Caption(g, QStringLiteral("初步诊断："), 8, 156, 62);
    m_diagnosisBox = Box(g, QStringLiteral("编辑框初步诊断"), 70, 156, 296);
}

void ReceptionWindow::BuildPastVisitGroup()
{
    QGroupBox *g = Group(this, QStringLiteral("分组框3"), QStringLiteral("既往就诊史"), QRect(4, 376, 374, 289));
    m_pastGrid = new Grid(QStringLiteral("高级表格1"), g);
    m_pastGrid->setGeometry(6, 20, 362, 262);
}

void ReceptionWindow::BuildBottomBar()
{
    QGroupBox *g = Group(this, QStringLiteral("分组框5"), QString(), QRect(0, 665, 1032, 46));
    m_arrearsLine = Caption(g, QStringLiteral("此处显示患者当前欠费情况"), 8, 14, 200, QStringLiteral("透明标签32"));
    m_totalCaption = Caption(g, QStringLiteral("本次就诊费用总计："), 220, 14, 112, QStringLiteral("透明标签10"));
    m_chargedTotalLabel = Caption(g, QString(), 332, 14, 80, QStringLiteral("透明总计"));
    m_totalUnitLabel = Caption(g, QStringLiteral("元"), 413, 14, 16, QStringLiteral("透明标签12"));
    QFont money = m_chargedTotalLabel->font();
    money.setBold(true);
    m_chargedTotalLabel->setFont(money);
    m_chargedTotalLabel->setStyleSheet(QStringLiteral("color: #c00000;"));

    Caption(g, QStringLiteral("已付款："), 440, 14, 50);
    m_paidBox = Box(g, QStringLiteral("编辑框已付款"), 490, 13, 80);
    Caption(g, QStringLiteral("元"), 572, 14, 16);
    Caption(g, QStringLiteral("欠费："), 600, 14, 40);
    m_arrearsBox = Box(g, QStringLiteral("编辑框欠费"), 640, 13, 80);
    Caption(g, QStringLiteral("元"), 722, 14, 16);
    m_saveButton = Button(g, QStringLiteral("按钮1"), QStringLiteral("保 存 病 历"), QRect(862, 9, 140, 30));

    // The two totals the save stores; the user sees the charged one.
    m_prescriptionTotalBox = Box(g, QStringLiteral("编辑框正常总价"), 750, 13, 50);
    m_reformTotalBox = Box(g, QStringLiteral("编辑框医改价总价"), 804, 13, 50);
    m_prescriptionTotalBox->setVisible(false);
    m_reformTotalBox->setVisible(false);
}

void ReceptionWindow::BuildDrugGroup()
{
    auto *g = new QGroupBox(this);
    NameControl(g, QStringLiteral("分组框4"));
    g->setGeometry(384, 50, 306, 130);
    Caption(g, QStringLiteral("药品名称："), 8, 12, 64);
    m_drugNameBox = Box(g, QStringLiteral("编辑框药品名称"), 72, 12, 226);
    Caption(g, QStringLiteral("生产厂家："), 8, 38, 64);
    m_makerBox = Box(g, QStringLiteral("编辑框厂家"), 72, 38, 226);
    Caption(g, QStringLiteral("规 格："), 8, 64, 64);
    m_specBox = Box(g, QStringLiteral("编辑框规格"), 72, 64, 226);
    Caption(g, QStringLiteral("现有库存："), 8, 92, 64);
    m_stockBox = Box(g, QStringLiteral("编辑框库存"), 72, 92, 52);
    m_unitBox = Box(g, QStringLiteral("编辑框单位"), 126, 92, 36);
    Caption(g, QStringLiteral("单价："), 168, 92, 36);
    m_prescriptionPriceBox = Box(g, QStringLiteral("编辑框处方价"), 204, 92, 70);
    m_reformPriceBox = Box(g, QStringLiteral("编辑框医改价"), 204, 92, 70);
    Caption(g, QStringLiteral("元"), 278, 92, 16);
    // The details come from the stock; they are shown, not typed.
    for (EditBox *box :
         {m_drugNameBox, m_makerBox, m_specBox, m_stockBox, m_unitBox, m_prescriptionPriceBox, m_reformPriceBox}) {
        box->SetInputMode(InputMode::ReadOnly);
        box->setText(QStringLiteral("*"));
    }
}

void ReceptionWindow::BuildPrescribingGroup()
{
    auto *g = new QGroupBox(this);
    NameControl(g, QStringLiteral("分组框6"));
    g->setGeometry(697, 50, 317, 130);
    Caption(g, QStringLiteral("用 药："), 8, 12, 56);
    m_drugSearchBox = Box(g, QStringLiteral("编辑框用药"), 64, 12, 160);
    m_findDrugButton = new QPushButton(QStringLiteral("查找"), g);
    NameControl(m_findDrugButton, QStringLiteral("按钮查找"));
    m_findDrugButton->setGeometry(230, 11, 78, 25);

    Caption(g, QStringLiteral("数 量："), 8, 40, 56);
    m_quantityBox = Box(g, QStringLiteral("编辑框数量"), 64, 40, 80);
    m_unit1Box = Box(g, QStringLiteral("编辑框单位1"), 148, 40, 44);
    m_unit1Box->SetInputMode(InputMode::ReadOnly);
    m_unit1Box->setText(QStringLiteral("*"));

    Caption(g, QStringLiteral("用量："), 8, 68, 56);
    m_doseBox = Box(g, QStringLiteral("编辑框每次"), 64, 68, 80);
    m_doseUnitBox = List(g, QStringLiteral("组合框剂量"), 148, 68, 76);

    Caption(g, QStringLiteral("用 法："), 8, 96, 56);
    m_usageBox = List(g, QStringLiteral("组合框方法"), 64, 96, 80);
    m_frequencyBox = List(g, QStringLiteral("组合框次数"), 148, 96, 76);
    const QStringList frequencies = {QStringLiteral("每日一次"),
                                     QStringLiteral("每日二次"),
                                     QStringLiteral("每日三次"),
                                     QStringLiteral("每日四次"),
                                     QStringLiteral("每日五次"),
                                     QStringLiteral("立即"),
                                     QString()};
    for (int i = 0; i < frequencies.size(); ++i)
        m_frequencyBox->AddItem(frequencies[i], i);

    m_editStockButton = new QPushButton(QStringLiteral("修改库存"), g);
    NameControl(m_editStockButton, QStringLiteral("按钮修改库存"));
    m_editStockButton->setGeometry(230, 52, 78, 28);
    m_addButton = new QPushButton(QStringLiteral("添加到处方"), g);
    NameControl(m_addButton, QStringLiteral("按钮添加"));
    m_addButton->setGeometry(230, 90, 78, 30);
}

void ReceptionWindow::BuildButtonRow()
{
    m_prescriptionGrid = new Grid(QStringLiteral("高级表格2"), this);
    m_prescriptionGrid->setGeometry(384, 185, 629, 452);

    const QStringList captions = {QStringLiteral("记录查询"), QStringLiteral("药品入库"), QStringLiteral("清空处方"),
                                  QStringLiteral("单项删除"), QStringLiteral("打印预览"), QStringLiteral("处方打印")};
    // Each button's picture: the key character of its task on a tile of its own colour.
    const QList<QPair<QString, QColor>> pictures = {
        {QStringLiteral("查"), QColor(0x2f, 0x6f, 0xb0)}, {QStringLiteral("入"), QColor(0x2e, 0x8b, 0x3a)},
        {QStringLiteral("清"), QColor(0xc0, 0x70, 0x20)}, {QStringLiteral("删"), QColor(0xc0, 0x30, 0x30)},
        {QStringLiteral("览"), QColor(0x6a, 0x4c, 0xa0)}, {QStringLiteral("印"), QColor(0x40, 0x40, 0x40)}};
    QList<PictureButton *> buttons;
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new PictureButton(QStringLiteral("超级按钮%1").arg(i + 1), captions[i],
                                         GlyphPicture(pictures[i].first, pictures[i].second), this);
        button->setGeometry(384 + 109 * i, 640, 82, 24);
        buttons << button;
    }
    m_visitQueryButton = buttons[0];
    m_stockInButton = buttons[1];
    m_clearButton = buttons[2];
    m_deleteLineButton = buttons[3];
    m_previewButton = buttons[4];
    m_printButton = buttons[5];
}
