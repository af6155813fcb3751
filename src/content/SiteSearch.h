// The site search: the search box's text turned into the address of the site's search page.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Escapes UTF-8 bytes for the search page's kw parameter: A-Z, a-z, 0-9 and ! $ ' ( ) * - . _ @
// stay, a space becomes "+", every other byte becomes "%" and two upper-case hex digits.
QByteArray EncodeSearchKeyword(QByteArrayView utf8);

// The longest search address, in characters: an eighth of what Linux takes as one argument of a
// program (128 KiB) and half of a Windows command line (32,767), so that every desktop's opener
// passes it on whole, and far more than any search needs.
inline constexpr qsizetype kMaxSearchAddressLength = 16384;

// BaseUrl + site_pages::kSearch + the encoded UTF-8 form of `text`, taken as it is; where that
// would be longer than kMaxSearchAddressLength, the keyword is cut after the last whole
// character that fits.
QString searchAddress(const QString &text);
