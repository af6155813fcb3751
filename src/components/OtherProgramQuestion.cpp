/*
 * Puts a yes/no question about one link into a window-modal dialog. The constructor lays out
 * everything but the heading, which waits until ask() is given the program's name. ask() then
 * opens the dialog with its controls disabled, and a timer calls arm() to enable them. Both
 * buttons, the close box and dismiss() end in done(), which emits the answer; answered_ keeps that
 * to one emission and turns a later ask() into a no-op.
 */
#include "components/OtherProgramQuestion.h"

#include "components/FormDefaults.h"
#include "components/TsSkinProvider.h"
#include "platform/WindowManagerHints.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <initializer_list>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

constexpr int kClientWidth = 420;
constexpr int kMargin = 16;
// 420 - 2 * 16 = 388 pixels, the limit that the heading and the address row are shortened to.
constexpr int kTextWidth = kClientWidth - 2 * kMargin;

QLabel *plainLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText); // nothing of a page's is read as markup
    return label;
}

} // namespace

OtherProgramQuestion::OtherProgramQuestion(
    const QString &address, const QString &scheme, QWidget *owner)
    : QDialog(owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      address_(address)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowModality(Qt::WindowModal);
    setWindowTitle(u"打开其他程序"_s);
    setFont(tahoma(12));

    clientArea_ = new QWidget(this);
    auto *rows = new QGridLayout(clientArea_);
    rows->setContentsMargins(kMargin, 14, kMargin, 12);
    rows->setHorizontalSpacing(6);
    rows->setVerticalSpacing(8);

    heading_ = plainLabel(QString(), clientArea_);
    heading_->setFont(tahoma(13, true));
    rows->addWidget(heading_, 0, 0, 1, 2);
    rows->addWidget(
        plainLabel(u"网页中的这个链接要交给这台电脑上的其他程序打开。"_s, clientArea_), 1, 0, 1, 2);
    rows->addWidget(plainLabel(u"链接类型："_s, clientArea_), 2, 0);
    rows->addWidget(plainLabel(scheme, clientArea_), 2, 1);
    rows->addWidget(plainLabel(u"地址："_s, clientArea_), 3, 0);
    addressLabel_ = plainLabel(QString(), clientArea_);
    rows->addWidget(addressLabel_, 3, 1);
    rows->setColumnStretch(1, 1);
    // The whole address would make the dialog as wide as the page wants: its middle gives way.
    const int labelColumn = rows->itemAtPosition(3, 0)->widget()->sizeHint().width();
    // The address gets what the caption beside it leaves: with a caption 40 pixels wide, 388 - 40
    // - 6 = 342.
    addressLabel_->setText(QFontMetrics(addressLabel_->font())
                               .elidedText(address, Qt::ElideMiddle,
                                   kTextWidth - labelColumn - rows->horizontalSpacing()));
    addressLabel_->setAccessibleName(u"地址"_s);
    // The label's text may have lost its middle, so screen readers get the full address here.
    addressLabel_->setAccessibleDescription(address);

    auto *buttons = new QHBoxLayout;
    remember_ = new QCheckBox(u"记住我的选择"_s, clientArea_);
    open_ = new QPushButton(u"打开"_s, clientArea_);
    cancel_ = new QPushButton(u"取消"_s, clientArea_);
    open_->setDefault(true);
    buttons->addWidget(remember_);
    buttons->addStretch(1);
    buttons->setSpacing(8);
    buttons->addWidget(open_);
    buttons->addWidget(cancel_);
    rows->addLayout(buttons, 4, 0, 1, 2);
    connect(open_, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);

    skinProvider_ = new TsSkinProvider(this, clientArea_);
    // Comes after all rows are added, since the height is taken from the finished layout.
    skinProvider_->setClientSize(QSize(kClientWidth, clientArea_->sizeHint().height()), false);
}

void OtherProgramQuestion::ask(const QString &program)
{
    if (answered_)
        return; // dismissed while the desktop was asked

    const QString question = program.isEmpty() ? u"要用其他程序打开这个链接吗？"_s
                                               : u"要用“%1”打开这个链接吗？"_s.arg(program);
    heading_->setText(
        QFontMetrics(heading_->font()).elidedText(question, Qt::ElideMiddle, kTextWidth));
    heading_->setAccessibleName(question);
    // Disabled before open(), so that no click or Enter can reach a button in between. Escape and
    // the close box do not go through these controls and still answer no.
    for (QWidget *control : std::initializer_list<QWidget *> { remember_, open_, cancel_ })
        control->setEnabled(false);
    open();
    // With this dialog as its context, the timer does not fire once the dialog is deleted.
    QTimer::singleShot(kArmingDelayMs, this, &OtherProgramQuestion::arm);
}

void OtherProgramQuestion::arm()
{
    for (QWidget *control : std::initializer_list<QWidget *> { remember_, open_, cancel_ })
        control->setEnabled(true);
    // Works only after the loop above, as a disabled widget cannot take the focus.
    open_->setFocus(Qt::OtherFocusReason);
}

void OtherProgramQuestion::dismiss()
{
    // Set before reject(), which runs done() at once, where the flag is read.
    dismissed_ = true;
    reject();
}

void OtherProgramQuestion::showEvent(QShowEvent *event)
{
    keepOffTaskbar(this); // a part of the main window, as its menus are
    QDialog::showEvent(event);
}

void OtherProgramQuestion::done(int result)
{
    // The flag is set before the signal goes out, so a slot that calls dismiss() causes no second
    // answer. A ticked box counts for a refusal too: cancelling with it ticked emits (false,
    // true), while dismiss() gives (false, false).
    if (!std::exchange(answered_, true))
        emit answered(result == Accepted, !dismissed_ && remember_->isChecked());
    QDialog::done(result);
}
