#pragma once
// Frame services around sEngine's frame (engine.hpp declares them): the
// full-screen background picture, the statistics kept from the last frame,
// timing marks and capability queries. This header holds what the rest of
// the renderer needs of them.

// The frame end: the statistics of the frame are kept (with the timing
// marks around the copy) and the live block starts over.
void sKeepFrameStats();
// Releases the background's picture, texture, material and geometry
// (closing the device).
void sReleaseBackground();
