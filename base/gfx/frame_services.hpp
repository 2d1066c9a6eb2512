#pragma once
// Frame services around sEngine's frame (engine.hpp declares them): the
// full-screen background picture, the statistics kept from the last frame,
// timing marks and capability queries. This header holds what the rest of
// the renderer and the full-screen painters need of them.

#include <cstdint>

class sGeometry;

// The frame end: the statistics of the frame are kept (with the timing
// marks around the copy) and the live block starts over.
void sKeepFrameStats();
// Releases the background's picture, texture, material and geometry
// (closing the device).
void sReleaseBackground();
// Records into the geometry's draw list one quad over the whole window
// (pixel coordinates, z 0) in one colour, with the texture coordinates
// (u0, v0) at the top left and (u1, v1) at the bottom right.
void sRecordWindowQuad(sGeometry& geometry, uint32_t colour, float u0 = 0, float v0 = 0, float u1 = 1, float v1 = 1);
