// How the client's web views are drawn and composed: with the GPU where there is one, and all
// on the CPU where OpenGL is itself only a software rasteriser.
#pragma once

#include <QString>
#include <QStringList>

// True for the names software OpenGL implementations give as their renderer.
bool isSoftwareOpenGlRenderer(const QString &renderer);

// Called once the application object exists (it asks OpenGL) and before the first web view.
// Returns the switches the engine is to start with for the choice. Leaves the choice alone when
// the user made one: QT_QUICK_BACKEND, QSG_RHI_BACKEND, or an engine switch of their own that
// concerns drawing (engine_switches::chooseDrawing of `userEngineWords`).
QStringList chooseGraphicsBackend(const QStringList &userEngineWords);
