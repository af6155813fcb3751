/*
 * Sets the edit's font and colours, with a white ground and black text at first and a skin
 * section's values once applySkin is called.
 */
#include "components/TsEdit.h"

#include "components/FormDefaults.h"

#include <QPalette>

#include <limits>

namespace {

void setColours(QLineEdit *edit, QColor ground, QColor text, QColor selection, QColor selected)
{
    QPalette colours = edit->palette();
    // No colour group is named, so the active, inactive and disabled states all get the same
    // colour.
    colours.setColor(QPalette::Base, ground);
    colours.setColor(QPalette::Text, text);
    colours.setColor(QPalette::Highlight, selection);
    colours.setColor(QPalette::HighlightedText, selected);
    edit->setPalette(colours);
}

} // namespace

TsEdit::TsEdit(QWidget *parent) : QLineEdit(parent)
{
    setFont(tahoma());
    setColours(this, Qt::white, Qt::black, palette().color(QPalette::Highlight),
        palette().color(QPalette::HighlightedText));
    setMaxLength(std::numeric_limits<int>::max()); // no limit on what may be typed or pasted
}

void TsEdit::applySkin(const TsSkinSection &section)
{
    // Missing or unreadable selection colours keep the palette's present ones, so those of an
    // earlier skin stay, while ground and text return to white and black.
    setColours(this, section.color(QStringLiteral("Color"), Qt::white),
        section.color(QStringLiteral("FontColor"), Qt::black),
        section.color(QStringLiteral("SelectionColor"), palette().color(QPalette::Highlight)),
        section.color(
            QStringLiteral("SelectionFontColor"), palette().color(QPalette::HighlightedText)));
}
