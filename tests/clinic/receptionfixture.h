#pragma once

#include "clinic/receptionwindow.h"
#include "clinic/stockdrugpickerwindow.h"
#include "session/session.h"
#include "support/answerer.h"
#include "support/dbfixture.h"
#include "support/modalrunner.h"
#include "support/typing.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/grid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTableView>
#include <QTest>

#include <functional>

inline const QString TestInstitution = QStringLiteral("青穗堂社区门诊");

// A fresh database and a session logged in with the given role.
struct ReceptionFixture
{
    explicit ReceptionFixture(const QString &role = RoleDoctor)
    {
        Session().institutionName = TestInstitution;
        Session().currentRole = role;
        Session().loggedIn = 1;
    }

    // One stock row; an empty issued total stays unset, as for a drug never dispensed.
    void AddStock(const QString &id, const QString &name, const QString &stock, const QString &price = "2.50",
                  const QString &reformPrice = "2.00", const QString &generic = QString(),
                  const QString &issued = QString())
    {
        db.Exec(
            QStringLiteral("insert into 库存表 (药品ID,商品名,通用名,商品名简码,通用名简码,规格,生产厂家,处方单位,"
                           "处方价,医改价,累计入库,累计出库,最新库存,修改时间) values (%1,%2,%3,%4,%5,%6,%7,%8,%9,%10,"
                           "100,%11,%12,'2014-01-01 08:00:00')")
                .arg(SqlQuote(id), SqlQuote(name), SqlQuote(generic), SqlQuote(PinyinInitials(name).toUpper()),
                     SqlQuote(PinyinInitials(generic).toUpper()), SqlQuote(QStringLiteral("0.25g*12")),
                     SqlQuote(QStringLiteral("华北制药")), SqlQuote(QStringLiteral("盒")), SqlQuote(price))
                .arg(SqlQuote(reformPrice), issued.isEmpty() ? QStringLiteral("null") : issued, stock));
    }

    // A registered patient; returns the id the database gave it.
    QString AddPatient(const QString &name, const QString &sex = QStringLiteral("男"),
                       const QString &age = QStringLiteral("45"), const QString &address = QStringLiteral("东街12号"),
                       const QString &phone = QStringLiteral("13800000000"),
                       const QString &card = QStringLiteral("NH001"))
    {
        db.Exec(QStringLiteral("insert into 患者资料库 (姓名,拼音简码,性别,年龄,家庭住址,电话,参合证号) values "
                               "(%1,%2,%3,%4,%5,%6,%7)")
                    .arg(SqlQuote(name), SqlQuote(PinyinInitials(name).toUpper()), SqlQuote(sex), SqlQuote(age),
                         SqlQuote(address), SqlQuote(phone), SqlQuote(card)));
        return db.Value(QStringLiteral("select max(ID) from 患者资料库"));
    }

    void AddVisit(int number, const QString &patientId, const QString &name, const QString &date,
                  const QString &diagnosis, const QString &arrears = QString())
    {
        db.Exec(QStringLiteral(
                    "insert into 病历资料库 (门诊号,患者ID,姓名,就诊日期,临床诊断,欠费) values (%1,%2,%3,%4,%5,%6)")
                    .arg(number)
                    .arg(SqlQuote(patientId), SqlQuote(name), SqlQuote(date), SqlQuote(diagnosis),
                         arrears.isEmpty() ? QStringLiteral("null") : arrears));
    }

    // Opens the reception through Window::Load and works it with `body`.
    void Run(const std::function<void(ReceptionWindow *)> &body)
    {
        runner.ThenAs<ReceptionWindow>(body);
        Window::Load<ReceptionWindow>();
    }

    DatabaseFixture db;
    MessageAnswerer answers;
    ModalRunner runner;
};

inline EditBox *BoxOf(QWidget *w, const char *name)
{
    return FindControl<EditBox>(w, QString::fromUtf8(name));
}

inline MemoBox *MemoOf(QWidget *w, const char *name)
{
    return FindControl<MemoBox>(w, QString::fromUtf8(name));
}

// The text of a box of one line or of several, found by name.
inline QString TextOf(QWidget *w, const char *name)
{
    if (auto *memo = w->findChild<MemoBox *>(QString::fromUtf8(name)))
        return memo->Text();
    return BoxOf(w, name)->Text();
}

inline void WriteText(QWidget *w, const char *name, const QString &text)
{
    if (auto *memo = w->findChild<MemoBox *>(QString::fromUtf8(name)))
        memo->SetText(text);
    else
        BoxOf(w, name)->SetText(text);
}

inline ComboBox *ComboOf(QWidget *w, const char *name)
{
    return FindControl<ComboBox>(w, QString::fromUtf8(name));
}

inline Grid *GridOf(QWidget *w, const char *name)
{
    return FindControl<Grid>(w, QString::fromUtf8(name));
}

inline QLabel *LabelOf(QWidget *w, const char *name)
{
    return FindControl<QLabel>(w, QString::fromUtf8(name));
}

inline void Click(QWidget *w, const char *name)
{
    QTest::mouseClick(FindControl<QAbstractButton>(w, QString::fromUtf8(name)), Qt::LeftButton);
}

// Opens the reception, writes `text` into its box and presses the button that opens W; works W with `step`,
// then the reception with `after`.
template <class W>
void OpenFromReception(ReceptionFixture &f, const char *box, const QString &text, const char *button,
                       const std::function<void(W *)> &step, const std::function<void(ReceptionWindow *)> &after)
{
    f.Run([&](ReceptionWindow *w) {
        BoxOf(w, box)->SetText(text);
        f.runner.ThenAs<W>(step);
        Click(w, button);
        if (after)
            after(w);
    });
}

// The drug as the picker hands it over (its drugChosen signal).
inline void Prepare(ReceptionWindow *w, const QString &drugId)
{
    w->SetSelectedDrugId(drugId);
}

// Prepares a drug and adds it with the quantity and dose.
inline void AddLine(ReceptionWindow *w, const QString &drugId, const QString &quantity,
                    const QString &dose = QStringLiteral("1"))
{
    Prepare(w, drugId);
    BoxOf(w, "编辑框数量")->SetText(quantity);
    BoxOf(w, "编辑框每次")->SetText(dose);
    Click(w, "按钮添加");
}
