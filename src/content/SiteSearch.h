// The site search: the search box's text turned into the address of the site's search page.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Escapes UTF-8 bytes for the search page's kw parameter: A-Z, a-z, 0-9 and ! $ ' ( ) * - . _ @
// stay, a space becomes "+", every other byte becomes "%" and two upper-case hex digits.
QByteArray EncodeSearchKeyword(QByteArrayView utf8);

// BaseUrl + "sell/search.php?kw=" + the encoded UTF-8 form of `text`, taken as it is.
QString searchAddress(const QString &text);
