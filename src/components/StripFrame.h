// A part of the banner player's canvas, as the strip's page sends it after a frame:
// "<load> <canvas width> <height> <left> <top> <width> <height> <RGBA in base64>", the colours not
// premultiplied, rows top down. The page runs in a renderer of its own, which is never trusted
// with the program's memory: a part is read only when every number fits the canvas.
#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QStringView>

#include <optional>

struct StripFrame {
    QString load; // which load of a movie the pixels are of
    QSize canvas;
    QRect area; // within the canvas
    QByteArray rgba; // area.width() * area.height() * 4 bytes
};

// The largest canvas a frame may name: the strip at eight times its size is far below it.
inline constexpr qint64 kMostStripFramePixels = 4096 * 1024;

// None where the text is not such a part.
std::optional<StripFrame> readStripFrame(QStringView text);
