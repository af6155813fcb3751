/*
 * Finds a launcher's display name in two passes. The first gathers the unescaped values of the
 * entry's Name keys into a hash, and the second looks up the locale's keys there, most specific
 * first. The order of different keys in the file therefore has no effect on the choice.
 */
#include "platform/posix/DesktopEntry.h"

#include <QHash>
#include <QStringList>

namespace {

// The desktop entry escapes: \s \n \t \r \\.
QString unescaped(QStringView value)
{
    QString text;
    text.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        // A backslash that ends the value has nothing to escape and is kept.
        if (value[i] != u'\\' || i + 1 == value.size()) {
            text.append(value[i]);
            continue;
        }
        const QChar next = value[++i];
        // Any other character stands for itself without its backslash, which is also how a doubled
        // backslash becomes one.
        text.append(next == u's' ? QChar(u' ')
                : next == u'n'   ? QChar(u'\n')
                : next == u't'   ? QChar(u'\t')
                : next == u'r'   ? QChar(u'\r')
                                 : next);
    }
    return text;
}

// The keys to look for, best first.
QStringList localisedKeys(const QString &locale)
{
    // lang_COUNTRY.ENCODING@MODIFIER: the encoding is no part of the match.
    const qsizetype at = locale.indexOf(u'@');
    const QString modifier = at < 0 ? QString() : locale.mid(at);
    const QString base = locale.section(u'@', 0, 0).section(u'.', 0, 0);
    const QString language = base.section(u'_', 0, 0);
    // For "sr_RS.UTF-8@latin" the tags are sr_RS@latin, sr_RS, sr@latin and sr, then the plain
    // Name.
    QStringList keys;
    const auto add = [&keys](const QString &tag) {
        const QString key = QStringLiteral("Name[%1]").arg(tag);
        // A locale without a country, such as "de", gives the same tag twice.
        if (!tag.isEmpty() && !keys.contains(key))
            keys.append(key);
    };
    if (!modifier.isEmpty())
        add(base + modifier);
    add(base);
    if (!modifier.isEmpty())
        add(language + modifier);
    add(language);
    keys.append(QStringLiteral("Name"));
    return keys;
}

} // namespace

QString desktopEntryName(QByteArrayView contents, const QString &locale)
{
    QHash<QString, QString> names;
    bool inEntry = false;
    for (const QString &rawLine : QString::fromUtf8(contents).split(u'\n')) {
        const QString line = rawLine.trimmed();
        if (line.startsWith(u'[')) {
            inEntry = line == u"[Desktop Entry]";
            continue;
        }
        // Longer keys that merely begin with Name get in too, but the exact lookup below never
        // asks for them.
        if (!inEntry || !line.startsWith(u"Name"))
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        if (!names.contains(key)) // the first of a key counts
            names.insert(key, unescaped(QStringView(line).mid(equals + 1).trimmed()));
    }
    for (const QString &key : localisedKeys(locale)) {
        const QString name = names.value(key);
        // An empty translation counts as missing, so the next key is tried.
        if (!name.isEmpty())
            return name;
    }
    return {};
}
