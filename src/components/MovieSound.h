// Whether a Flash movie can make a sound. The banner strip opens an audio output only for one
// that can: an open output costs a process and a few per cent of a core for as long as the
// movie plays, even in silence.
#pragma once

#include <QByteArray>

// False only for a movie that is sure to stay silent: it holds no sound and no video stream, no
// ActionScript 3, no other movie's assets, no HTML text with images, and no ActionScript but the
// plainest timeline and link actions (so it loads nothing into itself). Anything not read to the
// end counts as able to sound: a movie this cannot read (compressed with LZMA, damaged, cut
// short, nested too deep) still gets its audio.
bool movieMayMakeSound(const QByteArray &movie);
