// The committed artwork: each image has its size and stored format, shows what it should, holds
// no olive (the bitmap buttons' transparent colour), and is exactly what the generator draws.
#include "ArtworkDrawing.h"
#include "TestSupport.h"
#include "components/Artwork.h"

#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

const QString kDir = QStringLiteral(ZANDREL_ARTWORK_DIR);

enum class Stored { Rgb24, Rgba, RgbaOpaque, RgbaBinaryAlpha };

// The images the program loads: size and stored format at 1x, and how far the 2x drawing,
// shrunk, may differ from the 1x one (mean per channel; about twice what is seen here, where
// aliased text and edges land differently).
struct Drawing {
    const char *row;
    QString fileName;
    QSize size;
    Stored stored;
    double tolerance;
};
const Drawing kDrawings[] = {
    { "title image", u"title.png"_s, { 185, 50 }, Stored::Rgba, 6 },
    { "login glyph", u"login-glyph.png"_s, { 26, 13 }, Stored::RgbaBinaryAlpha, 22 },
    { "register glyph", u"register-glyph.png"_s, { 26, 13 }, Stored::RgbaBinaryAlpha, 22 },
    { "more glyph", u"more-glyph.png"_s, { 13, 11 }, Stored::RgbaOpaque, 1 },
    { "search button", u"search-button.png"_s, { 21, 22 }, Stored::RgbaOpaque, 1.5 },
    { "refresh button", u"refresh-button.png"_s, { 22, 22 }, Stored::Rgb24, 1 },
    { "refresh button, hot", u"refresh-button-hot.png"_s, { 22, 22 }, Stored::Rgb24, 1 },
    { "about menu image", u"about-menu-image.png"_s, { 16, 16 }, Stored::Rgba, 5 },
    { "refresh menu image", u"refresh-menu-image.png"_s, { 16, 16 }, Stored::Rgba, 1 },
    { "application icon", u"application-icon.png"_s, { 48, 48 }, Stored::Rgba, 9 },
    { "about picture", u"about-picture.bmp"_s, { 436, 269 }, Stored::Rgb24, 1 },
};

QByteArray bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

quint32 be32(const QByteArray &data, int at)
{
    return test_support::bigEndian32(data, at);
}
quint32 le32(const QByteArray &data, int at)
{
    return test_support::littleEndian32(data, at);
}
quint16 le16(const QByteArray &data, int at)
{
    return test_support::littleEndian16(data, at);
}

// Size and stored channels, read from the file's own header (PNG IHDR or BMP info header).
struct Header {
    QSize size;
    int bitsPerPixel = 0;
};
Header header(const QByteArray &file)
{
    if (file.startsWith("\x89PNG")) {
        const int channels = file.at(25) == 6 ? 4 : file.at(25) == 2 ? 3 : 0; // RGBA, RGB
        return { QSize(int(be32(file, 16)), int(be32(file, 20))), channels * file.at(24) };
    }
    if (file.startsWith("BM"))
        return { QSize(int(le32(file, 18)), int(le32(file, 22))), le16(file, 28) };
    return {};
}

QList<QRgb> pixels(const QImage &image)
{
    QList<QRgb> all;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            all.append(argb.pixel(x, y));
    return all;
}

int count(const QImage &image, QRgb colour)
{
    return int(pixels(image).count(colour));
}

bool near(QRgb a, QRgb b, int tolerance = 2)
{
    return qAbs(qRed(a) - qRed(b)) <= tolerance && qAbs(qGreen(a) - qGreen(b)) <= tolerance
        && qAbs(qBlue(a) - qBlue(b)) <= tolerance;
}

// The same image as drawn on another processor: Qt's raster engine rounds half-transparent
// pixels by one either way depending on the SIMD code it picks (seen between two x86-64 CPUs).
bool sameDrawing(const QImage &drawn, const QImage &committed)
{
    const QList<QRgb> a = pixels(drawn);
    const QList<QRgb> b = pixels(committed);
    if (drawn.size() != committed.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && (qAlpha(a[i]) != qAlpha(b[i]) || !near(a[i], b[i], 1)))
            return false;
    }
    return true;
}

QImage load(const QString &fileName)
{
    return QImage(kDir + u'/' + fileName).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

class TestArtwork : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(artwork::loadFont(), artwork::kFontFile); }

    void eachImageHasItsSizeAndFormat_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<Stored>("stored");
        // The 2x drawings are twice the size, in the same format.
        for (int scale : artwork::kScales) {
            for (const Drawing &image : kDrawings) {
                QTest::addRow("%s at %dx", image.row, scale) << artwork::atScale(image.fileName,
                    scale) << image.size * scale << image.stored;
            }
        }
        for (int side : artwork::kDesktopIconSizes) {
            QTest::addRow("desktop icon %d", side)
                << artwork::desktopIconFile(side) << QSize(side, side) << Stored::Rgba;
        }
    }
    void eachImageHasItsSizeAndFormat()
    {
        QFETCH(QString, fileName);
        QFETCH(QSize, size);
        QFETCH(Stored, stored);
        const Header stated = header(bytes(kDir + u'/' + fileName));
        QCOMPARE(stated.size, size);
        QCOMPARE(stated.bitsPerPixel, stored == Stored::Rgb24 ? 24 : 32);

        const QList<QRgb> all = pixels(load(fileName));
        QCOMPARE(all.size(), size.width() * size.height());
        QVERIFY2(!all.contains(artwork::kTransparentColour), "holds the transparent colour");
        const auto alphas = [&](auto accept) {
            return std::all_of(all.begin(), all.end(), [&](QRgb p) { return accept(qAlpha(p)); });
        };
        switch (stored) {
        case Stored::Rgb24:
        case Stored::RgbaOpaque:
            QVERIFY(alphas([](int a) { return a == 255; }));
            break;
        case Stored::RgbaBinaryAlpha:
            QVERIFY(alphas([](int a) { return a == 0 || a == 255; }));
            QVERIFY(!alphas([](int a) { return a == 0; }));
            break;
        case Stored::Rgba: // a transparent ground around what it shows
            QCOMPARE(qAlpha(all.first()), 0);
            QVERIFY(!alphas([](int a) { return a == 0; }));
            break;
        }
    }

    void imagesShowWhatTheyDescribe()
    {
        // The glyphs: only the site's blue where they are not transparent.
        for (const QString &glyph : { u"login-glyph.png"_s, u"register-glyph.png"_s }) {
            const QImage image = load(glyph);
            const int opaque = image.width() * image.height() - count(image, 0);
            QVERIFY(opaque > 20);
            QCOMPARE(count(image, artwork::kSiteBlue), opaque);
        }
        QVERIFY(load(u"login-glyph.png"_s) != load(u"register-glyph.png"_s));

        const QImage more = load(u"more-glyph.png"_s);
        QVERIFY(count(more, qRgb(196, 208, 226)) > 40);
        QVERIFY(count(more, qRgb(255, 255, 255)) > 3);

        // The refresh button: the pale blue ground at its edges; the hot image is not the up one.
        const QImage up = load(u"refresh-button.png"_s);
        const QImage hot = load(u"refresh-button-hot.png"_s);
        for (const QImage &image : { up, hot }) {
            QCOMPARE(image.pixel(0, 0), qRgb(235, 242, 252));
            QCOMPARE(image.pixel(21, 21), qRgb(235, 242, 252));
            QVERIFY(count(image, qRgb(46, 158, 64)) > 20); // the arrows' green
        }
        QVERIFY(up != hot);
        // Turned by 45 degrees: the up image turned the same way is close to the hot one.
        QImage turned(22, 22, QImage::Format_ARGB32);
        turned.fill(qRgb(235, 242, 252));
        {
            QPainter painter(&turned);
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.translate(11, 11);
            painter.rotate(45);
            painter.drawImage(QPoint(-11, -11), up);
        }
        const auto difference = [](const QImage &a, const QImage &b) {
            int sum = 0;
            for (int y = 0; y < 22; ++y)
                for (int x = 0; x < 22; ++x)
                    sum += qAbs(qGreen(a.pixel(x, y)) - qGreen(b.pixel(x, y)));
            return sum;
        };
        QVERIFY(difference(turned, hot) * 2 < difference(up, hot));

        // The About picture: a banner (darker at the edges than in the middle) over 97 rows of
        // near-white.
        const QImage about = load(u"about-picture.bmp"_s);
        QVERIFY(near(about.pixel(0, 2), qRgb(50, 103, 175)));
        QVERIFY(near(about.pixel(218, 2), qRgb(64, 121, 197)));
        QVERIFY(near(about.pixel(435, 171), qRgb(50, 103, 175)));
        QImage lower = about.copy(0, 172, 436, 97);
        QCOMPARE(count(lower, qRgb(250, 252, 252)), 436 * 97);

        const QImage search = load(u"search-button.png"_s);
        QVERIFY(qBlue(search.pixel(0, 0)) > qRed(search.pixel(0, 0)) + 60); // blue rim
        QVERIFY(count(search, qRgb(255, 255, 255)) > 10); // the white glass
    }

    // Each 2x drawing is the 1x picture at twice the detail. Both are shrunk to half the 1x
    // size (so text and edges that land a pixel apart still agree) and compared premultiplied
    // (the colour of transparent pixels does not count).
    void eachTwoXDrawingShowsTheOneXPicture_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<double>("tolerance");
        for (const Drawing &image : kDrawings)
            QTest::newRow(image.row) << image.fileName << image.tolerance;
    }
    void eachTwoXDrawingShowsTheOneXPicture()
    {
        QFETCH(QString, fileName);
        QFETCH(double, tolerance);
        const QImage one = load(fileName);
        const QImage two = load(artwork::atScale(fileName, 2));
        QCOMPARE(two.size(), one.size() * 2);
        const QSize coarse = one.size() / 2;
        const auto shrunk = [&](const QImage &image) {
            return image.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                .scaled(coarse, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        };
        const QImage a = shrunk(two);
        const QImage b = shrunk(one);
        qint64 difference = 0;
        for (int y = 0; y < coarse.height(); ++y) {
            const auto *rowA = reinterpret_cast<const QRgb *>(a.constScanLine(y));
            const auto *rowB = reinterpret_cast<const QRgb *>(b.constScanLine(y));
            for (int x = 0; x < coarse.width(); ++x) {
                difference += qAbs(qRed(rowA[x]) - qRed(rowB[x]))
                    + qAbs(qGreen(rowA[x]) - qGreen(rowB[x]))
                    + qAbs(qBlue(rowA[x]) - qBlue(rowB[x]))
                    + qAbs(qAlpha(rowA[x]) - qAlpha(rowB[x]));
            }
        }
        const double perChannel = double(difference) / (4.0 * coarse.width() * coarse.height());
        QVERIFY2(perChannel <= tolerance, qPrintable(QString::number(perChannel)));
    }

    void theGeneratorDrawsTheCommittedImages()
    {
        for (int scale : artwork::kScales) {
            for (const artwork::Asset &asset :
                artwork::clientAssets(QStringLiteral(ZANDREL_SITE_ADDRESS_DRAWN), scale)) {
                QVERIFY2(
                    sameDrawing(asset.image, load(asset.fileName)), qPrintable(asset.fileName));
            }
        }
        for (int side : artwork::kDesktopIconSizes) {
            const QString name = artwork::desktopIconFile(side);
            QVERIFY2(sameDrawing(artwork::logoIcon(side), load(name)), qPrintable(name));
        }
        // The Windows icon is the committed application icon, in the icon format.
        QCOMPARE(bytes(kDir + u"/application-icon.ico"_s),
            artwork::windowsIcon(load(u"application-icon.png"_s)));
    }

    // The program carries every drawing the generator makes (a file left out of the build's
    // list would load as nothing).
    void everyDrawingIsBuiltIntoTheProgram()
    {
        QStringList files;
        for (int scale : artwork::kScales) {
            for (const artwork::Asset &asset : artwork::clientAssets(u"-"_s, scale))
                files << asset.fileName;
        }
        for (int side : artwork::kDesktopIconSizes)
            files << artwork::desktopIconFile(side);
        for (const QString &file : files)
            QVERIFY2(QFile::exists(u":/artwork/"_s + file), qPrintable(file));
    }

    // The application icon gives the drawing made for the pixels asked for, on any screen.
    void theApplicationIconGivesTheDrawingForThePixelsAsked_data()
    {
        QTest::addColumn<int>("side");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QString>("drawing");
        QTest::newRow("16 at 1x") << 16 << 1.0 << artwork::desktopIconFile(16);
        QTest::newRow("48 at 1x") << 48 << 1.0 << artwork::desktopIconFile(48);
        QTest::newRow("24 at 2x") << 24 << 2.0 << artwork::desktopIconFile(48);
        QTest::newRow("32 at 1.5x") << 32 << 1.5 << artwork::desktopIconFile(48);
        QTest::newRow("48 at 2x") << 48 << 2.0 << u"application-icon@2x.png"_s;
        QTest::newRow("128 at 2x") << 128 << 2.0 << artwork::desktopIconFile(256);
    }
    void theApplicationIconGivesTheDrawingForThePixelsAsked()
    {
        QFETCH(int, side);
        QFETCH(qreal, ratio);
        QFETCH(QString, drawing);
        // Compared premultiplied, as a pixmap holds them.
        const QImage given = artwork::applicationIcon()
                                 .pixmap(QSize(side, side), ratio)
                                 .toImage()
                                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage made = QImage(u":/artwork/"_s + drawing)
                          .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        made.setDevicePixelRatio(ratio); // marked for the screen it was asked for
        QCOMPARE(given, made);
    }

    // One 48 x 48 32-bit image in the classic form (9,640 bytes), the same pixels as the icon.
    void theWindowsIconHoldsTheApplicationIcon()
    {
        const QByteArray ico = bytes(kDir + u"/application-icon.ico"_s);
        QCOMPARE(le16(ico, 2), quint16(1)); // an icon
        QCOMPARE(le16(ico, 4), quint16(1)); // one image
        QCOMPARE(quint8(ico.at(6)), quint8(48));
        QCOMPARE(quint8(ico.at(7)), quint8(48));
        QCOMPARE(le16(ico, 12), quint16(32));
        QCOMPARE(le32(ico, 14), quint32(9640));
        const int at = int(le32(ico, 18));
        QCOMPARE(ico.size(), at + 9640);
        QCOMPARE(le32(ico, at), quint32(40)); // BITMAPINFOHEADER
        QCOMPARE(le16(ico, at + 14), quint16(32));

        const QImage icon = load(u"application-icon.png"_s);
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 48; ++x) {
                const QRgb stored = le32(ico, at + 40 + ((47 - y) * 48 + x) * 4);
                QCOMPARE(stored, icon.pixel(x, y));
                const bool masked
                    = quint8(ico.at(at + 40 + 9216 + (47 - y) * 8 + x / 8)) & (0x80 >> (x % 8));
                QCOMPARE(masked, qAlpha(icon.pixel(x, y)) == 0);
            }
        }
        QCOMPARE(load(artwork::desktopIconFile(48)), icon);
    }
};

int main(int argc, char *argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    TestArtwork test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_artwork.moc"
