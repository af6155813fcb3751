// Which banner movies get an audio output: only those that are sure to stay silent go without.
// Movies written here tag by tag, and the demo site's own banners.
#include "BannerMovie.h"
#include "components/MovieSound.h"

#include <QTest>
#include <QtEndian>

#include <initializer_list>

using namespace Qt::StringLiterals;

namespace {

// Builds small SWF movies byte by byte and checks for each whether movieMayMakeSound() says it may
// sound. The helpers stack up: action records become action lists, lists become buttons or tags,
// and movie() wraps the tags in a header and an end, which compressed() can then pack. A false
// answer is expected for movies whose whole content is plainly quiet; sound, unknown script and
// damaged data all expect true.
const QString kLink = u"http://127.0.0.1:18573/promo/"_s;

// SWF stores its numbers with the low byte first, whatever the machine's own order.
QByteArray u16(int value)
{
    QByteArray bytes(2, Qt::Uninitialized);
    qToLittleEndian<quint16>(quint16(value), bytes.data());
    return bytes;
}

// A tag starts with 16 bits: the code above, the body's length in the low six. Code 12 with 2
// bytes gives 0x0302, written 02 03.
QByteArray tag(int code, const QByteArray &body = {})
{
    if (body.size() < 0x3f)
        return u16((code << 6) | int(body.size())) + body;
    // A length field of 0x3f means that the real length follows in 32 bits, so a body of exactly
    // 63 bytes already needs this form.
    QByteArray length(4, Qt::Uninitialized);
    qToLittleEndian<quint32>(quint32(body.size()), length.data());
    return u16((code << 6) | 0x3f) + length + body;
}

// A movie of one frame holding `tags`, with an empty stage.
QByteArray movie(const QByteArray &tags)
{
    // The zero byte is a stage rectangle with fields of no bits. Then come the frame rate as 8.8
    // fixed point, 24 << 8 for 24 frames a second, and the frame count. Tag 1 shows the frame and
    // tag 0 ends the movie.
    const QByteArray rest = QByteArray(1, '\0') + u16(24 << 8) + u16(1) + tags + tag(1) + tag(0);
    QByteArray header("FWS\x08....", 8);
    // The length covers the whole file, the 8 header bytes included, and overwrites the four dots.
    qToLittleEndian<quint32>(quint32(8 + rest.size()), header.data() + 4);
    return header + rest;
}

// The movie compressed as a "CWS" file; `lengthChange` makes its declared length wrong.
QByteArray compressed(const QByteArray &plain, int lengthChange = 0)
{
    // The first 8 bytes stay uncompressed in a CWS file. qCompress() puts a 4-byte length of its
    // own before the zlib data, which has no place in the format and is cut off.
    QByteArray packed = plain.left(8) + qCompress(plain.mid(8)).mid(4);
    packed[0] = 'C';
    // The declared length is that of the unpacked movie, not of the packed bytes.
    qToLittleEndian<quint32>(quint32(plain.size() + lengthChange), packed.data() + 4);
    return packed;
}

QByteArray actions(std::initializer_list<QByteArray> records)
{
    QByteArray all;
    for (const QByteArray &record : records)
        all += record;
    // A zero byte ends a list of actions. The row "actions without their end" uses a bare record
    // to leave it out.
    return all + '\0';
}

// Actions from 0x80 up carry a 16-bit length and a payload; those below, such as kStop, are a
// single byte.
QByteArray withPayload(int code, const QByteArray &payload)
{
    return char(code) + u16(int(payload.size())) + payload;
}

// The payload is two strings, address and target, each ended by a zero byte. The _ba literal keeps
// the zero written inside it.
QByteArray getUrl(const QByteArray &target)
{
    return withPayload(0x83, "http://127.0.0.1/\0"_ba + target + '\0');
}

const QByteArray kStop("\x07", 1);
const QByteArray kPlay("\x06", 1);
const QByteArray kGotoFrame = withPayload(0x81, u16(3));
// Pushes the string "hi": a type byte of 0, the two letters and the closing zero.
const QByteArray kPush = withPayload(0x96, QByteArray("\x00hi\x00", 4));

// A DefineButton2 without characters, a condition for each list of actions. `actionOffset`
// other than -1 replaces the true offset to the first one.
QByteArray button(const QList<QByteArray> &conditions, int actionOffset = -1)
{
    // The offset counts from its own field: 2 bytes for itself and 1 for the zero that ends the
    // empty character list make 3. An offset of 0 says there are no actions.
    QByteArray body = u16(9) + '\0' + u16(conditions.isEmpty() ? 0 : 3) + '\0';
    if (actionOffset >= 0)
        body = u16(9) + '\0' + u16(actionOffset) + '\0';
    for (qsizetype index = 0; index < conditions.size(); ++index) {
        const QByteArray &actions = conditions[index];
        const bool last = index + 1 == conditions.size();
        // Each condition starts with the distance to the next one, 0 in the last. The 4 covers
        // that field and the 16 bits of condition flags.
        body += u16(last ? 0 : int(4 + actions.size())) + u16(0x08) + actions;
    }
    return tag(34, body);
}

// `levels` sprites, each inside the one before, the innermost holding `inside`.
QByteArray nestedSprites(int levels, const QByteArray &inside = {})
{
    // The innermost sprite gets its own frame and end tags. Each wrapping adds them again except
    // the outermost, whose surroundings get theirs from movie().
    QByteArray tags = inside + tag(1) + tag(0);
    for (int level = 0; level < levels; ++level)
        tags
            = tag(39, u16(level + 3) + u16(1) + tags) + (level + 1 < levels ? tag(1) + tag(0) : "");
    return tags;
}

} // namespace

class TestMovieSound : public QObject {
    Q_OBJECT
private slots:
    void tellsTheMoviesThatMaySound_data()
    {
        QTest::addColumn<QByteArray>("movie");
        QTest::addColumn<bool>("maySound");

        const QByteArray banner = banner::movie(kLink);
        QTest::newRow("the demo banner") << banner << false;
        QTest::newRow("the demo banner, compressed") << compressed(banner) << false;
        QTest::newRow("the demo banner that opens an address each frame")
            << banner::movie(kLink, kLink) << false;
        QTest::newRow("the demo banner with a tone") << banner::soundingMovie(kLink) << true;
        QTest::newRow("... compressed") << compressed(banner::soundingMovie(kLink)) << true;
        QTest::newRow("plain timeline actions")
            << movie(tag(12, actions({ kStop, kPlay, kGotoFrame, getUrl("_self") }))) << false;
        QTest::newRow("a button that opens a window")
            << movie(button({ actions({ getUrl("_blank") }) })) << false;
        QTest::newRow("a button of two quiet conditions")
            << movie(button({ actions({ kPlay }), actions({ getUrl("_blank") }) })) << false;
        QTest::newRow("a button without actions") << movie(button({})) << false;
        // Id 7 is stored as 07 00, which would read as Stop and the end of the list if the id were
        // not skipped.
        QTest::newRow("plain init actions, for a sprite whose id reads as an action")
            << movie(tag(59, u16(7) + actions({ kStop }))) << false;
        QTest::newRow("sprites within sprites, quiet") << movie(nestedSprites(3)) << false;
        QTest::newRow("plain text")
            << movie(tag(37, QByteArray(12, '\0') + "<p>Sale</p>")) << false;

        const struct {
            int code;
            const char *name;
        } soundTags[] = { { 14, "DefineSound" }, { 15, "StartSound" }, { 89, "StartSound2" },
            { 17, "DefineButtonSound" }, { 18, "SoundStreamHead" }, { 45, "SoundStreamHead2" },
            { 19, "SoundStreamBlock" }, { 60, "DefineVideoStream" }, { 82, "DoABC" },
            { 72, "DoABC (early)" }, { 7, "DefineButton (its actions are not read)" },
            { 57, "ImportAssets" }, { 71, "ImportAssets2" } };
        for (const auto &sound : soundTags) {
            // The same body serves all these codes, so the rows differ in nothing but the tag
            // code.
            const QByteArray body = u16(1) + QByteArray(6, '\0');
            QTest::newRow(sound.name) << movie(tag(sound.code, body)) << true;
        }
        QTest::newRow("a sound stream inside a sprite")
            << movie(tag(39, u16(3) + u16(1) + tag(18, QByteArray(4, '\0')) + tag(1) + tag(0)))
            << true;
        QTest::newRow("a link that loads a movie into a level")
            << movie(tag(12, actions({ getUrl("_level1") }))) << true;
        // Targets are matched whatever their case, so capitals must not hide a level.
        QTest::newRow("... named in capitals")
            << movie(tag(12, actions({ getUrl("_LEVEL0") }))) << true;
        QTest::newRow("script beyond the plain actions")
            << movie(tag(12, actions({ kPush }))) << true;
        QTest::newRow("init actions beyond the plain ones")
            << movie(tag(59, u16(3) + actions({ kStop, kPush }))) << true;
        // Read from the id on, 07 00 would pass for a quiet, finished list and the push behind it
        // would go unseen.
        QTest::newRow("init actions beyond the plain ones, for a sprite whose id reads as Stop")
            << movie(tag(59, u16(7) + actions({ kPush }))) << true;
        QTest::newRow("a button that runs script") << movie(button({ actions({ kPush }) })) << true;
        QTest::newRow("a button whose second condition runs script")
            << movie(button({ actions({ kPlay }), actions({ kPush }) })) << true;
        // The true offset is 3, but 9 points into the push record. Read from there, the bytes give
        // a size of 0, "hi" as condition flags and an ending zero: one last condition without
        // actions. Trusting the offset would make the button look quiet.
        QTest::newRow("a button whose offset skips a condition that runs script")
            << movie(button({ actions({ kPush }), actions({ kPlay }) }, 3 + 4 + 2)) << true;
        QTest::newRow("a sound after a quiet button")
            << movie(button({ actions({ kPlay }) }) + tag(15, u16(1) + '\0')) << true;
        QTest::newRow("a clip with event actions")
            << movie(tag(26, QByteArray("\x82\x01\x00", 3) + u16(1))) << true;
        // This later tag has a second byte of flags before the depth, hence the extra zero.
        QTest::newRow("a clip with event actions, placed the later way")
            << movie(tag(70, QByteArray("\x82\x00\x01\x00", 4) + u16(1))) << true;
        QTest::newRow("a sound stream three sprites deep")
            << movie(nestedSprites(3, tag(18, QByteArray(4, '\0')))) << true;
        QTest::newRow("sprites nested deeper than Flash's tools make")
            << movie(nestedSprites(9)) << true;
        QTest::newRow("text that shows a movie as an image")
            << movie(tag(37, QByteArray(12, '\0') + "<IMG src=\"a.swf\">")) << true;

        // Only the signature changes; the bytes behind it are still the uncompressed banner.
        QTest::newRow("compressed with LZMA") << "ZWS"_ba + banner.mid(3) << true;
        QTest::newRow("compressed, declared longer than it is") << compressed(banner, +1) << true;
        QTest::newRow("compressed, declared shorter than it is") << compressed(banner, -1) << true;
        QTest::newRow("compressed, damaged")
            << compressed(banner).left(40) + QByteArray(40, 'x') << true;
        // The bytes 01 00 00 05 read as 0x05000001, one byte more than 80 MiB, while the data
        // itself stays small.
        QTest::newRow("declared larger than is read here")
            << "FWS\x08"_ba + QByteArray("\x01\x00\x00\x05", 4) + banner.mid(8) << true;
        QTest::newRow("cut short") << banner.left(banner.size() - 10) << true;
        QTest::newRow("without its end tag") << banner.left(banner.size() - 2) << true;
        // The body starts at byte 19, after 13 bytes of movie header and 6 of tag header. Cut at
        // 60, only 41 of its declared 80 bytes are left.
        QTest::newRow("a tag longer than the movie")
            << movie(tag(12, QByteArray(80, '\x07'))).left(60) << true;
        QTest::newRow("actions without their end") << movie(tag(12, kStop)) << true;
        QTest::newRow("no movie at all") << "<html>404</html>"_ba << true;
        QTest::newRow("nothing") << QByteArray() << true;
    }
    void tellsTheMoviesThatMaySound()
    {
        QFETCH(QByteArray, movie);
        QFETCH(bool, maySound);
        // A wrong true costs a needless audio output, a wrong false would leave a sounding movie
        // mute, so data that cannot be read through counts as true.
        QCOMPARE(movieMayMakeSound(movie), maySound);
    }
};

// The check works on bytes alone, so no application object is made.
QTEST_APPLESS_MAIN(TestMovieSound)
#include "tst_movie_sound.moc"
