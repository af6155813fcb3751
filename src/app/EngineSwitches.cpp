#include "app/EngineSwitches.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace engine_switches {
namespace {

constexpr QStringView kJavaScriptFlags = u"js-flags";

// A switch of the user's: its name (without the leading dashes), its value, and which of the
// user's words gave it.
struct Switch {
    QString name;
    QString value;
    qsizetype word = 0;
};

// A word as the engine's reader of switches takes it, without the white space at either end: on
// Windows any, elsewhere only ASCII's (a tab, a line feed, ...).
QString trimmedAsTheEngineDoes(const QString &word)
{
#ifdef Q_OS_WIN
    return word.trimmed();
#else
    const auto isBlank
        = [](QChar c) { return c == u' ' || (c.unicode() >= u'\t' && c.unicode() <= u'\r'); };
    qsizetype start = 0;
    qsizetype end = word.size();
    while (start < end && isBlank(word[start]))
        ++start;
    while (end > start && isBlank(word[end - 1]))
        --end;
    return word.sliced(start, end - start);
#endif
}

// How many characters of `word` say that it is a switch: "--", "-" and on Windows "/"; none when
// it is not one.
qsizetype switchPrefix(const QString &word)
{
    if (word.startsWith(u"--"))
        return 2;
    if (word.startsWith(u'-'))
        return 1;
#ifdef Q_OS_WIN
    if (word.startsWith(u'/'))
        return 1;
#endif
    return 0;
}

QList<Switch> switchesIn(const QStringList &words)
{
    QList<Switch> found;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString word = trimmedAsTheEngineDoes(words[i]);
        if (word == u"--")
            break; // every word after it is an argument, whatever it looks like
        const qsizetype prefix = switchPrefix(word);
        if (prefix == 0 || prefix == word.size())
            continue; // an argument, not a switch
        const qsizetype equals = word.indexOf(u'=');
        QString name = equals < 0 ? word.mid(prefix) : word.mid(prefix, equals - prefix);
#ifdef Q_OS_WIN
        name = name.toLower(); // elsewhere --Disable-GPU is not --disable-gpu
#endif
        found.append({ name, equals < 0 ? QString() : word.mid(equals + 1), i });
    }
    return found;
}

bool isDrawingSwitch(const QString &name)
{
    static const QRegularExpression drawing(
        u"(^|-)(gpu|gl|egl|angle|vulkan|compositing|compositor|raster|rasterization|rasterizer"
        "|accelerated|swiftshader|skia|viz|webgpu)(-|$)|zero-copy"_s);
    return drawing.match(name).hasMatch();
}

// Engine features that choose a drawing path, as --enable-features and --disable-features name
// them (Vulkan, DefaultANGLEVulkan, UseSkiaRenderer, CanvasOopRasterization, ...).
bool isDrawingFeature(QStringView feature)
{
    static const QRegularExpression drawing(u"vulkan|angle|gpu|skia|raster|compositing|viz"_s,
        QRegularExpression::CaseInsensitiveOption);
    return drawing.match(feature).hasMatch();
}

} // namespace

QStringList wordsOf(const QString &variable)
{
    QStringList words;
    QString word;
    bool started = false; // a quote starts a word as any other character does
    bool quoted = false;
    for (const QChar c : variable) {
        if (c == u'"') {
            quoted = !quoted;
            started = true;
        } else if (c == u' ' && !quoted) {
            if (started)
                words.append(word);
            word.clear();
            started = false;
        } else {
            word += c;
            started = true;
        }
    }
    // The engine keeps the last word only when there is something in it.
    if (!word.isEmpty())
        words.append(word);
    return words;
}

QString variableOf(const QStringList &words)
{
    QStringList written;
    for (QString word : words) {
        word.remove(u'"');
        written.append(word.isEmpty() || word.contains(u' ') ? u'"' + word + u'"' : word);
    }
    QString text = written.join(u' ');
    // An empty word at the end would be lost without a space after it.
    if (!words.isEmpty() && written.constLast() == u"\"\"")
        text += u' ';
    return text;
}

bool chooseDrawing(const QStringList &userWords)
{
    for (const Switch &given : switchesIn(userWords)) {
        if (given.name == u"enable-features" || given.name == u"disable-features") {
            const QStringList features = given.value.split(u',', Qt::SkipEmptyParts);
            if (std::any_of(features.cbegin(), features.cend(), isDrawingFeature))
                return true;
        } else if (isDrawingSwitch(given.name)) {
            return true;
        }
    }
    return false;
}

QStringList withUsersSwitches(
    const QStringList &ours, const QString &jsFlags, const QStringList &userWords)
{
    const QList<Switch> given = switchesIn(userWords);
    const auto usersFlags = std::find_if(given.crbegin(), given.crend(),
        [](const Switch &one) { return one.name == kJavaScriptFlags; });
    if (usersFlags == given.crend())
        return ours + QStringList { u"--js-flags="_s + jsFlags } + userWords;
    // In the place of the user's last, so that it stays ahead of a "--" and after their others.
    QStringList users = userWords;
    users[usersFlags->word] = u"--js-flags="_s
        + (usersFlags->value.isEmpty() ? jsFlags : jsFlags + u' ' + usersFlags->value);
    return ours + users;
}

PageAccessibility pageAccessibility(const QByteArray &userValue)
{
    if (userValue.isNull())
        return { "1", {} };
    if (userValue.trimmed() == "0")
        return { {}, { u"--disable-renderer-accessibility"_s } };
    return {};
}

} // namespace engine_switches
