// Whether the window system the client is to draw on can be reached, before Qt is started: Qt
// itself, finding none, ends the program with an abort and advice to reinstall it.
#pragma once

#include <QString>

// What to tell the user, in one line, when neither an X server nor a Wayland compositor that Qt
// would use can be reached ("cannot open display :1"); empty when one can, and when Qt is told
// to draw elsewhere (QT_QPA_PLATFORM=offscreen, or the system has one window system only).
// `argv`: the command line Qt is to be given, whose -platform and -display count.
QString unreachableDisplay(int argc, const char *const *argv);
