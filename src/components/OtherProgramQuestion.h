// The small dialog of the main window that asks before a link leaves for another program: which
// kind of link, its address (shortened), and the program the desktop would open it with.
// "打开" (Enter) lets it go, "取消" (Escape, the close box) keeps it in; "记住我的选择" makes the
// answer the one for every later link of its kind. It deletes itself once answered. Its controls
// take input only a moment after it shows, as browsers' do: a key held down or a second click
// meant for the page does not answer it.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;
class TsSkinProvider;

class OtherProgramQuestion : public QDialog {
    Q_OBJECT
public:
    static constexpr int kArmingDelayMs = 500;

    // Made hidden; ask() shows it. `owner` is the window it belongs to and keeps from input
    // while it is open.
    OtherProgramQuestion(const QString &address, const QString &scheme, QWidget *owner);

    // Shows the question, naming `program` (empty: the desktop named none).
    void ask(const QString &program);
    // The window it belongs to went away: the answer is no, and it is not remembered.
    void dismiss();

    QString address() const { return address_; }
    QPushButton *openButton() const { return open_; }
    QPushButton *cancelButton() const { return cancel_; }
    QCheckBox *rememberBox() const { return remember_; }

signals:
    // The user's answer, once: open the address or not, and whether to keep the answer for the
    // scheme.
    void answered(bool open, bool remember);

protected:
    void done(int result) override;
    void showEvent(QShowEvent *event) override;

private:
    void arm();

    QString address_;
    QWidget *clientArea_ = nullptr;
    QLabel *heading_ = nullptr;
    QLabel *addressLabel_ = nullptr;
    QCheckBox *remember_ = nullptr;
    QPushButton *open_ = nullptr;
    QPushButton *cancel_ = nullptr;
    TsSkinProvider *skinProvider_ = nullptr;
    bool dismissed_ = false;
    bool answered_ = false;
};
