#include "app/GraphicsBackend.h"

#include "app/EngineSwitches.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QQuickWindow>

namespace {

// The renderer's name, or an empty text when no OpenGL context can be made.
QString openGlRenderer()
{
    QOpenGLContext context;
    if (!context.create())
        return {};
    QOffscreenSurface surface;
    surface.setFormat(context.format());
    surface.create();
    if (!context.makeCurrent(&surface))
        return {};
    const auto *name = context.functions()->glGetString(GL_RENDERER);
    QString renderer = name ? QString::fromLatin1(reinterpret_cast<const char *>(name)) : QString();
    context.doneCurrent();
    return renderer;
}

} // namespace

bool isSoftwareOpenGlRenderer(const QString &renderer)
{
    static const char16_t *const softwareRenderers[] = { u"llvmpipe", u"softpipe", u"swrast",
        u"SwiftShader", u"Software Rasterizer", u"GDI Generic", u"Microsoft Basic Render" };
    for (const char16_t *name : softwareRenderers) {
        if (renderer.contains(QStringView(name), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

QStringList chooseGraphicsBackend(const QStringList &userEngineWords)
{
    if (!qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")
        || !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND")
        || engine_switches::chooseDrawing(userEngineWords))
        return {};
    const QString renderer = openGlRenderer();
    if (!renderer.isEmpty() && !isSoftwareOpenGlRenderer(renderer))
        return {};
    // Composing through a software OpenGL costs about three times the CPU of Qt's own software
    // renderer for a playing banner (measured in Xvfb with llvmpipe), and Chromium's GPU
    // process would rasterise on the CPU as well.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    return { QStringLiteral("--disable-gpu") };
}
