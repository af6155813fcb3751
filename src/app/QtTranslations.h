// Qt's own texts in the user's language: the edit menus Qt makes, the web engine's actions, the
// desktop's dialogs. Qt loads no translation by itself, so they would stay English. The client's
// own texts are Chinese whatever the language.
#pragma once

#include <QLocale>

class QCoreApplication;

// Installs the translations of Qt's base and of its web engine for `locale`'s UI languages, from
// the system's Qt translations folder (Linux) or the "translations" folder beside the program
// (as Qt's deployment tool puts them on Windows). Languages without one stay English. Before the
// first widget is made.
void installQtTranslations(QCoreApplication &app, const QLocale &locale = QLocale());
