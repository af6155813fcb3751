#include "app/EngineSwitches.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace engine_switches {
namespace {

constexpr QStringView kJavaScriptFlags = u"js-flags";

// A switch word split into its name (without the leading dashes) and its value.
struct Switch {
    QString name;
    QString value;
};

QList<Switch> switchesIn(const QByteArray &switches)
{
    QList<Switch> found;
    for (const QString &word : QProcess::splitCommand(QString::fromLocal8Bit(switches))) {
        if (!word.startsWith(u'-'))
            continue; // a stray word, which the engine ignores too
        const QString bare = word.mid(word.startsWith(u"--") ? 2 : 1);
        const qsizetype equals = bare.indexOf(u'=');
        found.append(
            { bare.left(equals).toLower(), equals < 0 ? QString() : bare.mid(equals + 1) });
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

// A word the engine reads back as `text`: double quotes keep its spaces, and a quote inside is
// written three times.
QByteArray quoted(const QString &text)
{
    QString inner = text;
    inner.replace(u'"', u"\"\"\""_s);
    return '"' + inner.toLocal8Bit() + '"';
}

} // namespace

bool chooseDrawing(const QByteArray &userSwitches)
{
    for (const Switch &given : switchesIn(userSwitches)) {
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

QByteArray withJavaScriptFlags(const QByteArray &userSwitches, const QByteArray &jsFlags)
{
    const QList<Switch> given = switchesIn(userSwitches);
    const auto usersFlags = std::find_if(given.crbegin(), given.crend(),
        [](const Switch &one) { return one.name == kJavaScriptFlags; });
    if (usersFlags == given.crend()) {
        const QByteArray ours = "--js-flags=" + quoted(QString::fromLocal8Bit(jsFlags));
        return userSwitches.trimmed().isEmpty() ? ours : ours + ' ' + userSwitches;
    }
    // After the user's own, and holding theirs after ours.
    const QString merged = (QString::fromLocal8Bit(jsFlags) + u' ' + usersFlags->value).trimmed();
    return userSwitches + " --js-flags=" + quoted(merged);
}

PageAccessibility pageAccessibility(const QByteArray &userValue)
{
    if (userValue.isNull())
        return { "1", {} };
    if (userValue.trimmed() == "0")
        return { {}, "--disable-renderer-accessibility" };
    return {};
}

} // namespace engine_switches
