// Keeping a top-level window above the others, changed on the existing native window.
#pragma once

class QWidget;

void setStayOnTop(QWidget *window, bool stayOnTop);
