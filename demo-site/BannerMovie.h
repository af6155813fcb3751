// The demo site's banner: a small Flash movie written byte by byte, so that the client's strip
// plays a real movie without any downloaded one.
#pragma once

#include <QByteArray>
#include <QString>

namespace banner {

constexpr int kWidth = 280;
constexpr int kHeight = 20;
constexpr int kFrameRate = 24;
constexpr int kFrameCount = 48;

// The movie's fixed pieces, so that tests can find them on the screen.
constexpr int kLabelRight = 120; // the site-coloured label box: x 0..120, y 2..18
constexpr int kTrackLeft = 124; // the orange block slides from here ...
constexpr int kTrackRight = 280; // ... to here, once a loop
constexpr int kBlockWidth = 24; // y 4..16
constexpr int kVeilLeft = 100; // the still movie's translucent white veil: x 100..140, all high
constexpr int kVeilRight = 140;
constexpr int kPauseFrames = 36; // the pausing movie's frames before the block moves

// An uncompressed SWF: the label box is a button that opens `linkAddress` in a new window
// when clicked; the orange block moves along the rest of the stage, which stays transparent,
// one step a frame, so that each of the loop's frames differs from the others.
// A hostile movie also opens `openedEachFrame` in a new window in every frame, unasked.
QByteArray movie(
    const QString &linkAddress, const QString &openedEachFrame = {}, int frameRate = kFrameRate);

// The same movie with a sound: a short, quiet tone at the start of every loop.
QByteArray soundingMovie(const QString &linkAddress);

// Frames that never change: the label box, the block a quarter of a pixel past the start of the
// track (so that its edges are partly covered at any scale), and a translucent veil from the
// label's end over the stage.
QByteArray stillMovie(const QString &linkAddress);

// The block rests at the start of the track for kPauseFrames frames, then moves as in movie().
QByteArray pausingMovie(const QString &linkAddress);

// Frames that draw nothing at all.
QByteArray emptyMovie();

// Where the block's left edge is in a frame of the loop, in strip pixels: a place of its own
// in each frame.
int blockLeft(int frame);

} // namespace banner
