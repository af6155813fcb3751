#include "components/TsEdit.h"

#include <QPalette>

TsEdit::TsEdit(QWidget *parent) : QLineEdit(parent)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    QPalette colours = palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    setPalette(colours);
}
