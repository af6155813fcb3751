// A skin in the client's own format: named sections of named values (colours and sizes), read
// from the text the program carries built in.
#pragma once

#include <QColor>
#include <QHash>
#include <QString>

#include <optional>

class TsSkinSection {
public:
    // The named colour (#rrggbb or #aarrggbb); `fallback` when the skin has none.
    QColor color(const QString &key, QColor fallback = Qt::black) const;
    int number(const QString &key, int fallback = 0) const;
    QString text(const QString &key) const { return values_.value(key); }
    bool isEmpty() const { return values_.isEmpty(); }

    void set(const QString &key, const QString &value) { values_.insert(key, value); }

private:
    QHash<QString, QString> values_;
};

class TsSkin {
public:
    // Reads a skin; nothing when the text is not one (no sections, a line that is neither a
    // section, a value nor a comment).
    static std::optional<TsSkin> parse(const QByteArray &text);

    QString name() const { return section(QStringLiteral("SKIN")).text(QStringLiteral("Name")); }
    // An empty section when the skin has no section of that name.
    TsSkinSection section(const QString &name) const { return sections_.value(name); }

private:
    QHash<QString, TsSkinSection> sections_;
};
