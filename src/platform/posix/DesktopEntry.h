// What the client reads of a desktop launcher (a .desktop file): the name the desktop shows.
#pragma once

#include <QByteArrayView>
#include <QString>

// The launcher's Name in the language of `locale` ("zh_CN", "zh_CN.UTF-8", "sr_RS@latin"), by the
// desktop entry rules: Name[lang_COUNTRY@MODIFIER], Name[lang_COUNTRY], Name[lang@MODIFIER],
// Name[lang], then Name; only in the [Desktop Entry] group, its escapes read. Empty when it
// has none.
QString desktopEntryName(QByteArrayView contents, const QString &locale);
