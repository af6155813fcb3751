#include "UnitAbout.h"

#include "components/Accessibility.h"
#include "components/Artwork.h"
#include "components/FormDefaults.h"
#include "components/TRzBackground.h"
#include "components/TsLabel.h"
#include "components/TsSkinProvider.h"
#include "components/TsWebLabel.h"
#include "content/SiteAddresses.h"
#include "platform/WindowManagerHints.h"
#include "site_config.h"

#include <QKeyEvent>
#include <QVBoxLayout>

TFormAbout::TFormAbout(DefaultBrowser &shell, QWidget *owner)
    : QWidget(owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
{
    setWindowTitle(QStringLiteral("关于我们"));
    // A dialog: a screen reader reads its texts as it opens, not only its focused link.
    accessibility::setRole(this, QAccessible::Dialog);
    clientArea_ = new QWidget(this);
    // The background fills the client area and follows its size.
    auto *fill = new QVBoxLayout(clientArea_);
    fill->setContentsMargins(0, 0, 0, 0);

    // The two system colours of the gradient, as this desktop's palette has them: the colour of
    // hot-tracked links above, that of an active selection (the nearest to an active caption)
    // below. Taken once, when the background is made.
    RzBackground1 = new TRzBackground(clientArea_);
    RzBackground1->setGradient(
        palette().color(QPalette::Link), palette().color(QPalette::Highlight));
    RzBackground1->setImage(artwork::aboutPicture());
    fill->addWidget(RzBackground1);

    sLabel1 = new TsLabel(clientArea_);
    sLabel1->move(136, 192);
    sLabel1->setLook(13, true, Qt::black, 16);

    sWebLabel1 = new TsWebLabel(shell, clientArea_);
    sWebLabel1->move(168, 214);
    sWebLabel1->setLook(13, false, QColor(0, 128, 255), 16);
    sWebLabel1->setColours(QColor(0, 128, 255), QColor(0, 128, 192));

    sLabelVersion = new TsLabel(clientArea_);
    sLabelVersion->move(200, 238);
    sLabelVersion->setLook(11, false, Qt::black, 13);

    sSkinProvider1 = new TsSkinProvider(this, clientArea_);
    sSkinProvider1->setClientSize(QSize(438, 271), true);

    FormCreate();
}

void TFormAbout::FormCreate()
{
    sLabelVersion->setCaption(QStringLiteral("版本:") + QString::fromUtf8(site_config::kVersion));
    sLabel1->setCaption(QStringLiteral("Zandrel 迷你版 版权所有"));
    sWebLabel1->setCaption(SiteHomeText());
    sWebLabel1->setURL(SiteHomeText());
    // Not yet shown, so the flag goes into the window as it is made.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
}

void TFormAbout::showAbout()
{
    if (!shownBefore_) {
        shownBefore_ = true;
        centreInWorkArea(this);
    }
    show();
    raise();
    activateWindow();
}

void TFormAbout::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFormAbout::showEvent(QShowEvent *event)
{
    keepOffTaskbar(this);
    QWidget::showEvent(event);
}
