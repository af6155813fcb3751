// A link label: the hand pointer, another colour (not underlined) under the pointer, and the
// press of the left button opens its URL. The second press of a double-click does nothing.
// Tab reaches it; Enter or Space opens it as the press does.
#pragma once

#include "components/TsLabel.h"

class DefaultBrowser;

class TsWebLabel : public TsLabel {
    Q_OBJECT
public:
    TsWebLabel(DefaultBrowser &shell, QWidget *parent = nullptr);

    // The address is also the link's description for screen readers (unless the caption is it).
    void setURL(const QString &url)
    {
        url_ = url;
        setAccessibleDescription(url);
    }
    QString URL() const { return url_; }
    void setColours(const QColor &normal, const QColor &hover);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    DefaultBrowser &shell_;
    QString url_;
    QColor normal_;
    QColor hover_;
};
