/*
 * Splits the text into sections of plain strings and converts a value only when it is read, so a
 * malformed colour or number yields the caller's fallback rather than failing the parse.
 */
#include "components/TsSkin.h"

#include <QList>

QColor TsSkinSection::color(const QString &key, QColor fallback) const
{
    const QColor value = QColor::fromString(values_.value(key));
    return value.isValid() ? value : fallback;
}

int TsSkinSection::number(const QString &key, int fallback) const
{
    bool ok = false;
    const int value = values_.value(key).toInt(&ok);
    return ok ? value : fallback;
}

std::optional<TsSkin> TsSkin::parse(const QByteArray &text)
{
    TsSkin skin;
    TsSkinSection *current = nullptr;
    for (const QByteArray &rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']') && line.size() > 2) {
            // A repeated header reopens its section, where later values replace earlier ones.
            current = &skin.sections_[line.mid(1, line.size() - 2).trimmed()];
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (equals <= 0 || !current)
            return std::nullopt;
        // Splits at the first equals sign, so "a=b=c" stores "b=c" under "a".
        current->set(line.left(equals).trimmed(), line.mid(equals + 1).trimmed());
    }
    if (skin.sections_.isEmpty())
        return std::nullopt;
    return skin;
}
