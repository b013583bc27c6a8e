#pragma once

#include "text/money.h"

#include <QList>
#include <QString>

#include <optional>

class CheckBox;
class Database;
class EditBox;
class QWidget;

// The visit a window offers to repay, as read when it was selected: its number, its patient and its arrears as
// stored.
struct RepayableVisit
{
    QString visitNumber;
    QString patientName;
    StoredMoney arrears{QString()};
};

// The repayment controls of a window (the visit query's and the arrears ledger's) and the visit they work on:
// the check box 还款 is offered when the visit shown may owe something; ticked, it opens the entry (the amount,
// pre-filled with all that is owed, and the controls shown with it); unticked, it closes it. The amount typed is
// taken in whole cents; the repayment is stored in one statement that takes it off the arrears as they stand
// then. Each window words its messages its own way: the titles come with the panel.
class RepaymentPanel
{
public:
    struct Titles
    {
        QString failure; // a repayment not stored
        QString success; // over "还款成功！"
    };

    // `opened`: the controls shown with the amount box (its caption or unit, the confirming button).
    RepaymentPanel(CheckBox *repay, EditBox *amount, QList<QWidget *> opened, Titles titles);

    // The visit shown, or none. The entry closes; the check box is offered when `offer` and the visit may owe
    // (arrears above zero, or a stored text that is no number, whose repayment is refused naming the visit).
    void Show(std::optional<RepayableVisit> visit, bool offer);
    const std::optional<RepayableVisit> &Visit() const { return m_visit; }
    // The visit's arrears were repaid here: the panel no longer offers them (the visit stays known).
    void Forget();
    // The check box clicked: opens or closes the entry.
    void Toggle();
    // Closes the entry and hides the check box.
    void Hide();
    bool IsOpen() const;

    // The arrears as the panel offers them: all that is owed, with two decimals; nothing when they are no amount.
    std::optional<Money> Arrears() const;
    // The amount typed, when it is an amount of money: nothing, with the reason ("必须是数字", "数值太大"...),
    // otherwise.
    std::optional<Money> Typed(QString *reason = nullptr) const;
    // What is left of the arrears after the amount typed; nothing while either is no amount.
    std::optional<Money> Remainder() const;

    enum class Result { Stored, NotStored, ArrearsChanged };
    // Stores the repayment of `amount` on the visit, telling the user when it was not stored (and why). On
    // ArrearsChanged (another computer repaid meanwhile) nothing was written either: the window reads the
    // visit again, then tells the user by TellArrearsChanged.
    Result Store(Database &db, Money amount);
    void TellArrearsChanged(Money amount, const QString &arrearsNow) const;
    void TellStored() const;

private:
    void SetOpen(bool open);

    CheckBox *m_repay;
    EditBox *m_amount;
    QList<QWidget *> m_opened;
    Titles m_titles;
    std::optional<RepayableVisit> m_visit;
};
