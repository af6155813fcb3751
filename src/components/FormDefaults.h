// What every window and control of the client starts from, as the forms were designed: the
// default font, and the first showing in the centre of the screen.
#pragma once

#include <QFont>

class QWidget;

// Tahoma at a character height in pixels; 11 (8 points at 96 dots per inch) is the default.
inline constexpr int kDefaultFontHeight = 11;
QFont tahoma(int pixelHeight = kDefaultFontHeight, bool bold = false);

// Places the window, frame included, in the centre of its screen's work area.
void centreInWorkArea(QWidget *window);
