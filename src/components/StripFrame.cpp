/*
 * Splits the text into eight fields, checks the six numbers, and only then decodes the pixels and
 * compares their size.
 */
#include "components/StripFrame.h"

#include <QList>

std::optional<StripFrame> readStripFrame(QStringView text)
{
    const QList<QStringView> parts = text.split(u' ');
    if (parts.size() != 8 || parts[0].isEmpty())
        return std::nullopt;
    // Each number is capped before any arithmetic, so the products and sums below cannot overflow
    // 64 bits.
    qint64 numbers[6];
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        numbers[i] = parts[i + 1].toLongLong(&ok);
        if (!ok || numbers[i] < 0 || numbers[i] > kMostStripFramePixels)
            return std::nullopt;
    }
    const auto [canvasWidth, canvasHeight, left, top, width, height] = numbers;
    if (canvasWidth == 0 || canvasHeight == 0 || canvasWidth * canvasHeight > kMostStripFramePixels
        || left + width > canvasWidth || top + height > canvasHeight)
        return std::nullopt;
    auto decoded = QByteArray::fromBase64Encoding(
        parts[7].toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Four bytes a pixel, exactly: a 2 x 3 part needs 24. An empty area passes only with no
    // pixels.
    if (!decoded || decoded.decoded.size() != width * height * 4)
        return std::nullopt;
    return StripFrame { parts[0].toString(), QSize(int(canvasWidth), int(canvasHeight)),
        QRect(int(left), int(top), int(width), int(height)), std::move(decoded.decoded) };
}
