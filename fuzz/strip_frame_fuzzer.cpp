// Any text as a part of the banner player's canvas: reading it never goes astray, and a part read
// lies within its canvas with as many bytes as it has pixels.
#include "components/StripFrame.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<StripFrame> frame = readStripFrame(text);
    if (!frame)
        return 0;
    const bool inCanvas
        = frame->area.isEmpty() || QRect(QPoint(0, 0), frame->canvas).contains(frame->area);
    const qsizetype pixels = qsizetype(frame->area.width()) * frame->area.height();
    if (!inCanvas || frame->rgba.size() != pixels * 4)
        std::abort();
    return 0;
}
