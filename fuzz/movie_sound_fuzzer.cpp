// Any bytes as a banner movie: reading them never goes astray, and a movie packed with zlib gets
// the same answer as the same movie unpacked.
#include "components/MovieSound.h"

#include <QByteArray>
#include <QtEndian>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QByteArray movie(reinterpret_cast<const char *>(data), qsizetype(size));
    movieMayMakeSound(movie);
    if (movie.size() >= 8 && movie.startsWith("FWS")) {
        // The declared length made true, then the same movie packed.
        qToLittleEndian<quint32>(quint32(movie.size()), movie.data() + 4);
        QByteArray packed = movie.left(8) + qCompress(movie.mid(8)).mid(4);
        packed[0] = 'C';
        if (movieMayMakeSound(movie) != movieMayMakeSound(packed))
            std::abort();
    }
    return 0;
}
