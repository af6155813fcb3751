#include "BannerMovie.h"

#include <QList>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace banner {
namespace {

constexpr int kTwips = 20; // SWF lengths are in twentieths of a pixel

// SWF packs many fields as runs of bits, most significant first, padded to whole bytes.
class BitWriter {
public:
    void bits(std::uint32_t value, int count)
    {
        for (int i = count - 1; i >= 0; --i) {
            current_ = std::uint8_t((current_ << 1) | ((value >> i) & 1U));
            if (++used_ == 8)
                flush();
        }
    }
    void signedBits(int value, int count) { bits(std::uint32_t(value), count); }
    QByteArray take()
    {
        if (used_ > 0) {
            current_ = std::uint8_t(current_ << (8 - used_));
            flush();
        }
        return std::move(bytes_);
    }

private:
    void flush()
    {
        bytes_.append(char(current_));
        current_ = 0;
        used_ = 0;
    }
    QByteArray bytes_;
    std::uint8_t current_ = 0;
    int used_ = 0;
};

// Bits a signed field needs to hold every one of the values.
int signedBitsFor(std::initializer_list<int> values)
{
    int needed = 1;
    for (int value : values) {
        int magnitude = value < 0 ? ~value : value;
        int bitsUsed = 0;
        while (magnitude > 0) {
            ++bitsUsed;
            magnitude >>= 1;
        }
        needed = std::max(needed, bitsUsed + 1);
    }
    return needed;
}

void appendU16(QByteArray &out, int value)
{
    const quint16 le = qToLittleEndian(quint16(value));
    out.append(reinterpret_cast<const char *>(&le), 2);
}

void appendU32(QByteArray &out, quint32 value)
{
    const quint32 le = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&le), 4);
}

struct Rect {
    int left, top, right, bottom; // pixels
};

QByteArray rectField(const Rect &r)
{
    const int x0 = r.left * kTwips, x1 = r.right * kTwips;
    const int y0 = r.top * kTwips, y1 = r.bottom * kTwips;
    const int n = signedBitsFor({ x0, x1, y0, y1 });
    BitWriter w;
    w.bits(std::uint32_t(n), 5);
    for (int v : { x0, x1, y0, y1 })
        w.signedBits(v, n);
    return w.take();
}

// A move by (x, y) twips.
QByteArray translateMatrix(int x, int y)
{
    BitWriter w;
    w.bits(0, 1); // no scale
    w.bits(0, 1); // no rotation
    const int n = (x == 0 && y == 0) ? 0 : signedBitsFor({ x, y });
    w.bits(std::uint32_t(n), 5);
    w.signedBits(x, n);
    w.signedBits(y, n);
    return w.take();
}

QByteArray tag(int code, const QByteArray &body)
{
    QByteArray out;
    if (body.size() < 0x3f) {
        appendU16(out, (code << 6) | int(body.size()));
    } else {
        appendU16(out, (code << 6) | 0x3f);
        appendU32(out, quint32(body.size()));
    }
    return out + body;
}

// DefineShape: one rectangle filled with one solid colour; DefineShape3 where the colour is
// translucent (`alpha` below 255).
QByteArray defineRectangle(int id, const Rect &r, std::uint32_t rgb, int alpha = 255)
{
    QByteArray body;
    appendU16(body, id);
    body += rectField(r);
    body.append(char(1)); // one fill style
    body.append(char(0x00)); // solid
    body.append(char((rgb >> 16) & 0xff));
    body.append(char((rgb >> 8) & 0xff));
    body.append(char(rgb & 0xff));
    if (alpha < 255)
        body.append(char(alpha));
    body.append(char(0)); // no line styles
    body.append(char(0x10)); // one bit for fill indices, none for line indices

    const int w = (r.right - r.left) * kTwips, h = (r.bottom - r.top) * kTwips;
    BitWriter records;
    // Move to the top-left corner and fill to the right of the edges.
    records.bits(0, 1);
    records.bits(0b00101, 5); // move-to and fill style 1
    const int moveBits = signedBitsFor({ r.left * kTwips, r.top * kTwips });
    records.bits(std::uint32_t(moveBits), 5);
    records.signedBits(r.left * kTwips, moveBits);
    records.signedBits(r.top * kTwips, moveBits);
    records.bits(1, 1);
    // Right, down, left, up.
    const int edgeBits = signedBitsFor({ w, h, -w, -h });
    const struct {
        bool vertical;
        int delta;
    } edges[] = { { false, w }, { true, h }, { false, -w }, { true, -h } };
    for (const auto &edge : edges) {
        records.bits(0b11, 2); // edge, straight
        records.bits(std::uint32_t(edgeBits - 2), 4);
        records.bits(0, 1); // horizontal or vertical only
        records.bits(edge.vertical ? 1 : 0, 1);
        records.signedBits(edge.delta, edgeBits);
    }
    records.bits(0, 6); // end of shape
    return tag(alpha < 255 ? 32 : 2, body + records.take());
}

// Actions that open `address` in the window `target`, as a movie's getURL(address, target).
QByteArray getUrl(const QByteArray &address, const QByteArray &target)
{
    const QByteArray getUrl = address + '\0' + target + '\0';
    QByteArray actions;
    actions.append(char(0x83)); // GetURL
    appendU16(actions, int(getUrl.size()));
    actions += getUrl;
    actions.append(char(0)); // end of actions
    return actions;
}

// DefineButton2: shows `faceId`, reacts over `hitId`, and on release over it opens `address`
// in a new window.
QByteArray defineLinkButton(int id, int faceId, int hitId, const QByteArray &address)
{
    QByteArray characters;
    const struct {
        int states, characterId, depth;
    } records[] = { { 0x07, faceId, 1 }, { 0x08, hitId, 2 } }; // up|over|down, hit test
    for (const auto &record : records) {
        characters.append(char(record.states));
        appendU16(characters, record.characterId);
        appendU16(characters, record.depth);
        characters += translateMatrix(0, 0);
        characters.append(char(0x00)); // no colour transform
    }
    characters.append(char(0)); // end of characters

    const QByteArray actions = getUrl(address, "_blank");

    QByteArray body;
    appendU16(body, id);
    body.append(char(0)); // not a menu button
    appendU16(body, int(2 + characters.size())); // from this field to the first condition
    body += characters;
    appendU16(body, 0); // the last (only) condition
    body.append(char(0x08)); // released over the button
    body.append(char(0x00));
    body += actions;
    return tag(34, body);
}

// Places a character at (x, y) twips.
QByteArray placeNew(int depth, int characterId, int x, int y)
{
    QByteArray body;
    body.append(char(0x06)); // has character, has matrix
    appendU16(body, depth);
    appendU16(body, characterId);
    body += translateMatrix(x, y);
    return tag(26, body);
}

// Moves the character at `depth` to (x, y) twips.
QByteArray moveTo(int depth, int x, int y)
{
    QByteArray body;
    body.append(char(0x05)); // move, has matrix
    appendU16(body, depth);
    body += translateMatrix(x, y);
    return tag(26, body);
}

// DefineSound: a quiet 440 Hz tone of a fifth of a second, uncompressed 16-bit mono at 11 kHz.
QByteArray defineTone(int id)
{
    constexpr int kRate = 11025, kSamples = kRate / 5;
    QByteArray body;
    appendU16(body, id);
    body.append(char(0x36)); // format 3 (uncompressed, little-endian), 11 kHz, 16 bits, mono
    appendU32(body, kSamples);
    for (int sample = 0; sample < kSamples; ++sample) {
        const double phase = 2 * 3.14159265358979 * 440 * sample / kRate;
        appendU16(body, int(std::lround(1500 * std::sin(phase))) & 0xffff);
    }
    return tag(14, body);
}

QByteArray startSound(int id)
{
    QByteArray body;
    appendU16(body, id);
    body.append(char(0)); // no sync, envelope, loops or points
    return tag(15, body);
}

// What the frames of a movie show.
enum class Motion {
    Moving, // the block moves one step a frame along the track, 48 frames a loop
    Still, // the block a quarter of a pixel past the start of the track, under a translucent veil
    Pausing, // the block rests at the start of the track for 36 frames, then moves as above
    Nothing, // nothing is placed
};

// The block's left edge in each frame, in twips.
QList<int> blockPlaces(Motion motion)
{
    QList<int> places;
    if (motion == Motion::Pausing)
        places.fill(blockLeft(0) * kTwips, kPauseFrames);
    for (int frame = 0; frame < kFrameCount; ++frame) {
        places.append(motion == Motion::Still ? blockLeft(0) * kTwips + kTwips / 4
                                              : blockLeft(frame) * kTwips);
    }
    return places;
}

QByteArray frames(
    const QString &linkAddress, const QString &openedEachFrame, int soundId, Motion motion)
{
    enum { HitArea = 1, LabelBox, Block, LinkButton, Veil };

    QByteArray tags;
    tags += tag(69, QByteArray("\x01\x00\x00\x00", 4)); // file attributes: may use the network
    tags += tag(9, QByteArray("\xff\xff\xff", 3)); // background, not drawn when transparent
    if (motion == Motion::Nothing) {
        for (int frame = 0; frame < kFrameCount; ++frame)
            tags += tag(1, {}); // show frame
        return tags + tag(0, {});
    }
    tags += defineRectangle(HitArea, { 0, 0, kWidth, kHeight }, 0x000000);
    tags += defineRectangle(LabelBox, { 0, 2, kLabelRight, 18 }, 0x006699);
    tags += defineRectangle(Block, { 0, 4, kBlockWidth, 16 }, 0xff8000);
    tags += defineLinkButton(LinkButton, LabelBox, HitArea, linkAddress.toUtf8());
    tags += placeNew(1, LinkButton, 0, 0);
    if (motion == Motion::Still) {
        tags += defineRectangle(Veil, { kVeilLeft, 0, kVeilRight, kHeight }, 0xffffff, 0x80);
        tags += placeNew(3, Veil, 0, 0);
    }
    const QList<int> places = blockPlaces(motion);
    for (qsizetype frame = 0; frame < places.size(); ++frame) {
        tags += frame == 0 ? placeNew(2, Block, places[frame], 0) : moveTo(2, places[frame], 0);
        if (frame == 0 && soundId)
            tags += startSound(soundId);
        if (!openedEachFrame.isEmpty())
            tags += tag(12, getUrl(openedEachFrame.toUtf8(), "_blank")); // DoAction
        tags += tag(1, {}); // show frame
    }
    tags += tag(0, {}); // end
    return tags;
}

QByteArray withHeader(
    const QByteArray &tags, int frameCount = kFrameCount, int frameRate = kFrameRate)
{
    QByteArray header("FWS");
    header.append(char(8)); // version
    QByteArray rest = rectField({ 0, 0, kWidth, kHeight });
    appendU16(rest, frameRate << 8); // 8.8 fixed point
    appendU16(rest, frameCount);
    rest += tags;
    appendU32(header, quint32(header.size() + 4 + rest.size()));
    return header + rest;
}

} // namespace

int blockLeft(int frame)
{
    const int travel = kTrackRight - kBlockWidth - kTrackLeft;
    return kTrackLeft + travel * frame / (kFrameCount - 1);
}

QByteArray movie(const QString &linkAddress, const QString &openedEachFrame, int frameRate)
{
    return withHeader(
        frames(linkAddress, openedEachFrame, 0, Motion::Moving), kFrameCount, frameRate);
}

QByteArray soundingMovie(const QString &linkAddress)
{
    enum { Tone = 5 }; // after the movie's own characters
    return withHeader(defineTone(Tone) + frames(linkAddress, {}, Tone, Motion::Moving));
}

QByteArray stillMovie(const QString &linkAddress)
{
    return withHeader(frames(linkAddress, {}, 0, Motion::Still));
}

QByteArray pausingMovie(const QString &linkAddress)
{
    return withHeader(frames(linkAddress, {}, 0, Motion::Pausing), kPauseFrames + kFrameCount);
}

QByteArray emptyMovie()
{
    return withHeader(frames({}, {}, 0, Motion::Nothing));
}

} // namespace banner
