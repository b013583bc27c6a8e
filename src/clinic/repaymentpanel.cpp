/*
 * Lets a window take a repayment against one visit: it opens and closes a small entry, works out
 * the amounts and stores the result. Show sets the visit that Toggle, Remainder and Store then
 * work on, and the window calls these from its own handlers. The panel keeps bare pointers to the
 * window's controls, so they have to outlive it.
 */
#include "clinic/repaymentpanel.h"

#include "tables/visits.h"
#include "text/text.h"
#include "ui/controls.h"
#include "ui/messagebox.h"

RepaymentPanel::RepaymentPanel(CheckBox *repay, EditBox *amount, QList<QWidget *> opened, Titles titles)
    : m_repay(repay), m_amount(amount), m_opened(std::move(opened)), m_titles(std::move(titles))
{
}

void RepaymentPanel::Show(std::optional<RepayableVisit> visit, bool offer)
{
    m_visit = std::move(visit);
    SetOpen(false);
    m_repay->setChecked(false);
    m_repay->setVisible(offer && m_visit && m_visit->arrears.Reading().MayBeAboveZero());
}

void RepaymentPanel::Forget()
{
    // The visit number stays, because TellArrearsChanged still names it. The check box is
    // untouched until Show or Hide runs.
    if (m_visit)
        m_visit->arrears = StoredMoney(QString());
}

void RepaymentPanel::Toggle()
{
    SetOpen(m_repay->Checked());
    // All that is owed; nothing when the stored arrears are no amount. Closed, the box is emptied.
    const std::optional<Money> arrears = Arrears();
    m_amount->SetText(m_repay->Checked() && arrears ? arrears->Format() : QString());
}

void RepaymentPanel::Hide()
{
    SetOpen(false);
    m_repay->setVisible(false);
    m_repay->setChecked(false);
}

bool RepaymentPanel::IsOpen() const
{
    // Asked relative to the parent, so the answer holds even while the window itself is hidden;
    // plain isVisible() would then say false.
    return m_amount->isVisibleTo(m_amount->parentWidget());
}

void RepaymentPanel::SetOpen(bool open)
{
    m_amount->setVisible(open);
    for (QWidget *control : std::as_const(m_opened))
        control->setVisible(open);
}

std::optional<Money> RepaymentPanel::Arrears() const
{
    return m_visit ? m_visit->arrears.Amount() : std::nullopt;
}

std::optional<Money> RepaymentPanel::Typed(QString *reason) const
{
    const MoneyResult typed = Money::ParseAmount(m_amount->Text());
    if (!typed && reason)
        *reason = typed.Reason();
    return typed.Amount();
}

std::optional<Money> RepaymentPanel::Remainder() const
{
    const std::optional<Money> arrears = Arrears();
    const std::optional<Money> typed = Typed();
    // Owing 30.00 with 12.50 typed leaves 17.50.
    return arrears && typed ? arrears->Minus(*typed) : std::nullopt;
}

RepaymentPanel::Result RepaymentPanel::Store(Database &db, Money amount)
{
    if (!m_visit)
        return Result::NotStored;
    RepaymentOutcome outcome;
    QString error;
    if (!Tables::RepayVisit(db, m_visit->visitNumber, amount, Clock::Now(), &outcome, &error)) {
        // Nothing was stored: say why and keep the amount typed.
        MessageBox(QStringLiteral("还款未能保存：") + error, Mb::Ok | Mb::Exclamation, m_titles.failure);
        return Result::NotStored;
    }
    // The call succeeded, yet an amount above the arrears now in the database stores nothing:
    // 20.00 against 15.00 left gives ArrearsChanged. The arrears held here are not updated either
    // way, so the window has to call Forget or Show.
    return outcome == RepaymentOutcome::ArrearsBelowAmount ? Result::ArrearsChanged : Result::Stored;
}

void RepaymentPanel::TellArrearsChanged(Money amount, const QString &arrearsNow) const
{
    MessageBox(QStringLiteral("还款未保存：门诊号") + (m_visit ? m_visit->visitNumber : QString()) +
                   QStringLiteral("的欠费已在别处改为") + arrearsNow + QStringLiteral("元，少于本次还款金额") +
                   amount.Format() + QStringLiteral("元。请核对后重新输入。"),
               Mb::Ok | Mb::Exclamation, m_titles.failure);
}

void RepaymentPanel::TellStored() const
{
    MessageBox(QStringLiteral("还款成功！"), Mb::Ok | Mb::Exclamation, m_titles.success);
}
