// Where the client's own frame puts things, from the built-in skin and the artwork: the tests
// find the title bar and the client area of the real program's windows with it.
#pragma once

#include "components/TsSkinManager.h"

#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>

namespace test_support {

inline TsSkinSection formSkin()
{
    return TsSkinManager::builtIn().section(QStringLiteral("FORM"));
}

// Border and title bar around the client area of a window of the client; the main window's bar
// is tall enough for its title image.
inline QMargins skinnedFrame(bool withTitleImage)
{
    const TsSkinSection form = formSkin();
    const int border = form.number(QStringLiteral("BorderWidth"));
    int caption = form.number(QStringLiteral("CaptionHeight"));
    if (withTitleImage)
        caption = qMax(caption, QImage(QStringLiteral(":/artwork/title.png")).height() + 2);
    return QMargins(border, border + caption, border, border);
}

// The title bar's caption-button row, in window coordinates: the right end of the item area
// and the row's top.
struct CaptionRow {
    int buttonWidth;
    int buttonHeight;
    int minimizeLeft;
    int top;
    // The more button (27 x 18) stands just left of the minimise button.
    QPoint moreButtonCentre() const { return { minimizeLeft - 27 + 13, top + 9 }; }
};
inline CaptionRow captionRow(QSize window, bool withTitleImage)
{
    const TsSkinSection form = formSkin();
    const QMargins frame = skinnedFrame(withTitleImage);
    const int width = form.number(QStringLiteral("CaptionButtonWidth"));
    const int height = form.number(QStringLiteral("CaptionButtonHeight"));
    const int barHeight = frame.top() - frame.left();
    const int rowTop = (qMin(barHeight, form.number(QStringLiteral("CaptionHeight"))) - height) / 2;
    const int right
        = window.width() - frame.right() - form.number(QStringLiteral("CaptionButtonsRight"));
    return { width, height, right - 2 * width, frame.left() + rowTop };
}

} // namespace test_support
