/*
 * Resizes itself after each change of text or look, taking the width from the size hint and the
 * height from height_.
 */
#include "components/TsLabel.h"

#include "components/FormDefaults.h"

TsLabel::TsLabel(QWidget *parent) : QLabel(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setWordWrap(false);
}

void TsLabel::setCaption(const QString &caption)
{
    setText(caption);
    resize(sizeHint().width(), height_);
}

void TsLabel::setLook(int pixelHeight, bool bold, const QColor &colour, int height)
{
    setFont(tahoma(pixelHeight, bold));
    setTextColour(colour);
    height_ = height;
    // Comes last because the size hint has to be measured with the new font.
    resize(sizeHint().width(), height_);
}

void TsLabel::setTextColour(const QColor &colour)
{
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colour);
    setPalette(colours);
}
