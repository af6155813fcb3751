// Draws the client's artwork into a folder: draw_artwork <folder> <site address>.
// Run through the build's "artwork" target, which draws into resources/artwork/.
#include "ArtworkDrawing.h"
#include "components/Artwork.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTextStream>

using namespace Qt::StringLiterals;

namespace {

// Creates the parent folder first, because QImage::save does not make missing directories; a
// folder that could not be made shows up as a failed save. The image format follows from the
// path's suffix.
bool save(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).path());
    return image.save(path);
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QGuiApplication picks its platform plugin while being constructed, so the variable has to be
    // set before this line.
    QGuiApplication app(argc, argv);
    QTextStream err(stderr);
    if (argc != 3) {
        err << "usage: draw_artwork <folder> <site address>\n";
        return 2;
    }
    if (!artwork::loadFont()) {
        err << "draw_artwork: the font " << artwork::kFontFile << " is not installed\n";
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString address = QString::fromLocal8Bit(argv[2]);

    bool ok = true;
    for (int scale : artwork::kScales) {
        // save() stands left of && so that it still runs once ok is false: after one failed image
        // the rest are written, and ok stays false.
        for (const artwork::Asset &asset : artwork::clientAssets(address, scale))
            ok = save(asset.image, folder + u'/' + asset.fileName) && ok;
    }
    for (int side : artwork::kDesktopIconSizes)
        ok = save(artwork::logoIcon(side), folder + u'/' + artwork::desktopIconFile(side)) && ok;
    QFile ico(folder + u"/application-icon.ico"_s);
    // A failed open skips the write, and the trailing ok keeps any earlier failure.
    ok = ico.open(QIODevice::WriteOnly)
        && ico.write(artwork::windowsIcon(artwork::logoIcon(48))) > 0 && ok;
    if (!ok)
        err << "draw_artwork: could not write every image into " << folder << '\n';
    return ok ? 0 : 1;
}
