// The application style while a skin is active: Fusion, with popup menus (opaque, with the
// image column), push buttons and single-line edits drawn in the skin's colours.
#pragma once

#include "components/TsSkin.h"

#include <QProxyStyle>

class TsSkinStyle : public QProxyStyle {
    Q_OBJECT
public:
    TsSkinStyle(const TsSkin &skin, const QString &icoLineSection, bool skinButtons);

    // Makes a style for `skin` the application's style.
    static void apply(
        const TsSkin &skin, const QString &icoLineSection, const QStringList &thirdButtons);

    // Left edge to right edge of the image column, in a menu's coordinates.
    int iconColumnWidth() const { return icoLine_.number(QStringLiteral("Width"), 26); }

    QPalette standardPalette() const override;
    void polish(QWidget *widget) override;
    using QProxyStyle::polish;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr, QStyleHintReturn *returnData = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
        const QWidget *widget) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;

private:
    void drawMenuGround(QPainter *painter, const QRect &rect, const QWidget *menu) const;
    void drawMenuItem(
        const class QStyleOptionMenuItem *item, QPainter *painter, const QWidget *menu) const;

    TsSkinSection form_, edit_, icoLine_, menu_, button_;
    bool skinButtons_;
};
