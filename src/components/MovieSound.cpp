#include "components/MovieSound.h"

#include <QtEndian>

#include <zlib.h>

#include <cstdint>
#include <limits>

namespace {

// Larger movies are not unpacked here; they keep their audio.
constexpr qsizetype kLargestReadMovie = 64 << 20;
// Sprites within sprites: Flash's own tools make none, and each level costs a stack frame here.
constexpr int kDeepestSprite = 8;

enum Tag : int {
    End = 0,
    DefineButton = 7,
    DoAction = 12,
    DefineSound = 14,
    StartSound = 15,
    DefineButtonSound = 17,
    SoundStreamHead = 18,
    SoundStreamBlock = 19,
    PlaceObject2 = 26,
    DefineButton2 = 34,
    DefineEditText = 37,
    DefineSprite = 39,
    SoundStreamHead2 = 45,
    ImportAssets = 57,
    DoInitAction = 59,
    DefineVideoStream = 60,
    PlaceObject3 = 70,
    ImportAssets2 = 71,
    DoAbcOld = 72,
    DoAbc = 82,
    StartSound2 = 89,
};

enum Action : std::uint8_t {
    EndOfActions = 0x00,
    NextFrame = 0x04,
    PreviousFrame = 0x05,
    PlayAction = 0x06,
    StopAction = 0x07,
    ToggleQuality = 0x08,
    StopSounds = 0x09,
    GotoFrame = 0x81,
    GetUrl = 0x83,
    SetTarget = 0x8b,
    GotoLabel = 0x8c,
};

class Reader {
public:
    Reader(const char *data, qsizetype size) : data_(data), size_(size) { }

    bool atEnd() const { return position_ >= size_; }
    bool failed() const { return failed_; }
    qsizetype left() const { return size_ - position_; }

    std::uint32_t u8() { return take(1) ? std::uint8_t(data_[position_ - 1]) : 0; }
    std::uint32_t u16()
    {
        return take(2) ? qFromLittleEndian<std::uint16_t>(data_ + position_ - 2) : 0;
    }
    std::uint32_t u32()
    {
        return take(4) ? qFromLittleEndian<std::uint32_t>(data_ + position_ - 4) : 0;
    }
    // The next `count` bytes as a reader of their own.
    Reader part(qsizetype count)
    {
        if (!take(count))
            return { nullptr, 0 };
        return { data_ + position_ - count, count };
    }
    // A zero-ended string.
    QByteArray string()
    {
        QByteArray text;
        while (!failed_) {
            const char byte = char(u8());
            if (byte == 0)
                break;
            text += byte;
        }
        return text;
    }
    void skip(qsizetype count) { take(count); }
    QByteArray rest() const
    {
        return size_ > position_ ? QByteArray(data_ + position_, size_ - position_) : QByteArray();
    }

    // SWF's bit fields, most significant bit first; `alignToByte` ends a run of them.
    std::uint32_t bits(int count)
    {
        std::uint32_t value = 0;
        for (int bit = 0; bit < count && !failed_; ++bit) {
            if (bitsLeft_ == 0) {
                bitByte_ = u8();
                bitsLeft_ = 8;
            }
            --bitsLeft_;
            value = (value << 1) | ((bitByte_ >> bitsLeft_) & 1);
        }
        return value;
    }
    void alignToByte() { bitsLeft_ = 0; }

private:
    bool take(qsizetype count)
    {
        if (failed_ || count < 0 || count > size_ - position_) {
            failed_ = true;
            return false;
        }
        position_ += count;
        return true;
    }

    const char *data_;
    qsizetype size_;
    qsizetype position_ = 0;
    bool failed_ = false;
    std::uint32_t bitByte_ = 0;
    int bitsLeft_ = 0;
};

void skipMatrix(Reader &reader)
{
    if (reader.bits(1)) // scale
        reader.bits(2 * int(reader.bits(5)));
    if (reader.bits(1)) // rotation
        reader.bits(2 * int(reader.bits(5)));
    reader.bits(2 * int(reader.bits(5))); // translation
    reader.alignToByte();
}

void skipColourTransformWithAlpha(Reader &reader)
{
    const bool adds = reader.bits(1), multiplies = reader.bits(1);
    const int size = int(reader.bits(4));
    reader.bits((adds ? 4 * size : 0) + (multiplies ? 4 * size : 0));
    reader.alignToByte();
}

// A DefineButton2's records, up to and with their end mark; false for any it cannot step over.
bool skipButtonRecords(Reader &body)
{
    constexpr std::uint32_t kHasFilterList = 0x10, kHasBlendMode = 0x20;
    while (!body.failed()) {
        const std::uint32_t flags = body.u8();
        if (flags == 0)
            return !body.failed();
        if (flags & kHasFilterList)
            return false; // filters are not read here
        body.skip(2 + 2); // character, depth
        skipMatrix(body);
        skipColourTransformWithAlpha(body);
        if (flags & kHasBlendMode)
            body.skip(1);
    }
    return false;
}

// A link opened in a window is quiet; one sent to a level loads a movie there.
bool isQuietLink(Reader &payload)
{
    payload.string(); // the address
    const QByteArray target = payload.string().toLower();
    return !payload.failed() && !target.startsWith("_level");
}

// Whether actions up to their end are all of the plain kinds above.
bool actionsAreQuiet(Reader &actions)
{
    while (!actions.failed()) {
        const std::uint32_t code = actions.u8();
        if (actions.failed())
            return false;
        if (code == EndOfActions)
            return true;
        Reader payload = code >= 0x80 ? actions.part(actions.u16()) : Reader(nullptr, 0);
        switch (code) {
        case NextFrame:
        case PreviousFrame:
        case PlayAction:
        case StopAction:
        case ToggleQuality:
        case StopSounds:
        case GotoFrame:
        case SetTarget:
        case GotoLabel:
            break;
        case GetUrl:
            if (!isQuietLink(payload))
                return false;
            break;
        default:
            return false;
        }
    }
    return false;
}

// A DefineButton2's actions: each condition's list, the last one marked by an offset of 0. The
// player reads them where the button's records end, whatever the offset to them says.
bool buttonConditionsAreQuiet(Reader &body)
{
    body.skip(2 + 1); // id, flags
    const bool hasActions = body.u16() != 0;
    if (!skipButtonRecords(body))
        return false;
    if (!hasActions)
        return body.atEnd();
    while (!body.failed()) {
        const std::uint32_t next = body.u16();
        body.skip(2); // the conditions
        Reader actions = next ? body.part(next - 4) : body.part(body.left());
        if (!actionsAreQuiet(actions))
            return false;
        if (next == 0)
            return true;
    }
    return false;
}

bool tagsAreQuiet(Reader &tags, int depth);

bool tagIsQuiet(int code, Reader &body, int depth)
{
    switch (code) {
    case DefineSound:
    case StartSound:
    case StartSound2:
    case DefineButtonSound:
    case SoundStreamHead:
    case SoundStreamHead2:
    case SoundStreamBlock:
    case DefineVideoStream:
    case DoAbcOld:
    case DoAbc:
    case ImportAssets: // another movie's characters, sounds and all
    case ImportAssets2:
        return false;
    case DefineEditText:
        // Its HTML text can show a movie as an image.
        return !body.rest().toLower().contains("<img");
    case DoAction:
        return actionsAreQuiet(body);
    case DoInitAction:
        body.skip(2); // the sprite's id
        return actionsAreQuiet(body);
    case DefineButton:
        return false; // its actions follow records of bit fields not read here: keep the audio
    case DefineButton2:
        return buttonConditionsAreQuiet(body);
    case PlaceObject2:
    case PlaceObject3:
        // Actions of a placed clip run on its events; such a clip keeps the movie's audio.
        return (body.u8() & 0x80) == 0 && !body.failed();
    case DefineSprite:
        if (depth >= kDeepestSprite)
            return false;
        body.skip(2 + 2); // id, frame count
        return tagsAreQuiet(body, depth + 1);
    default:
        return true;
    }
}

bool tagsAreQuiet(Reader &tags, int depth)
{
    while (!tags.failed()) {
        const std::uint32_t header = tags.u16();
        const int code = int(header >> 6);
        qsizetype length = header & 0x3f;
        if (length == 0x3f)
            length = tags.u32();
        Reader body = tags.part(length);
        if (tags.failed())
            return false;
        if (code == End)
            return true;
        if (!tagIsQuiet(code, body, depth))
            return false;
    }
    return false;
}

// The zlib stream after the header, unpacked to exactly `size` bytes; empty when it holds more,
// less or no valid data, so that a small movie cannot unpack into a large one here.
QByteArray unpacked(const QByteArray &packed, qsizetype size)
{
    z_stream stream {};
    if (packed.size() > qsizetype(std::numeric_limits<uInt>::max()) || inflateInit(&stream) != Z_OK)
        return {};
    QByteArray body(size + 1, Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData()));
    stream.avail_in = uInt(packed.size());
    stream.next_out = reinterpret_cast<Bytef *>(body.data());
    stream.avail_out = uInt(body.size());
    const int result = inflate(&stream, Z_FINISH);
    const qsizetype produced = body.size() - qsizetype(stream.avail_out);
    inflateEnd(&stream);
    if (result != Z_STREAM_END || produced != size)
        return {};
    body.truncate(size);
    return body;
}

} // namespace

bool movieMayMakeSound(const QByteArray &movie)
{
    if (movie.size() < 8 || movie.mid(1, 2) != "WS")
        return true;
    const std::uint32_t length = qFromLittleEndian<std::uint32_t>(movie.constData() + 4);
    if (length < 8 || length > kLargestReadMovie)
        return true;
    QByteArray body;
    if (movie[0] == 'F') {
        body = movie.mid(8);
    } else if (movie[0] == 'C') {
        body = unpacked(movie.mid(8), length - 8);
    } else {
        return true; // LZMA
    }
    Reader reader(body.constData(), body.size());
    const std::uint32_t rectangleBits = 5 + 4 * (reader.u8() >> 3);
    reader.skip((rectangleBits + 7) / 8 - 1 + 2 + 2); // the frame's rectangle, rate and count
    return !tagsAreQuiet(reader, 0);
}
