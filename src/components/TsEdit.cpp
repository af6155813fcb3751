#include "components/TsEdit.h"

#include <QPalette>

#include <limits>

TsEdit::TsEdit(QWidget *parent) : QLineEdit(parent)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
    setMaxLength(std::numeric_limits<int>::max()); // no limit on what may be typed or pasted
}
