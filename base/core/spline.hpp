#pragma once
// Kochanek-Bartels (tension, continuity, bias) interpolation in Hermite form.

// The most channels one call interpolates.
constexpr int sSPLINE_CHANNELS = 9;

// Interpolates `channels` floats (at most sSPLINE_CHANNELS, else an
// assertion) at u in 0..1 between key1 (u = 0) and key2 (u = 1), shaped by
// the neighbour keys `previous` (before key1) and `next` (after key2). A
// missing neighbour (null) is taken from the keys themselves: previous =
// key1, next = key2. With tension, continuity and bias 0 this is the
// Catmull-Rom spline. `out` may be one of the keys.
void sSplineTCB(float* out, int channels, float u, const float* previous, const float* key1,
                const float* key2, const float* next, float tension, float continuity, float bias);
