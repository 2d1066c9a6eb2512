#include "base/core/spline.hpp"

#include "base/core/debug.hpp"

void sSplineTCB(float* out, int channels, float u, const float* previous, const float* key1,
                const float* key2, const float* next, float tension, float continuity, float bias)
{
  sVERIFY(channels <= sSPLINE_CHANNELS);
  if (!previous)
    previous = key1;
  if (!next)
    next = key2;

  // Weights of the two chords in the tangent leaving key1 and the tangent
  // arriving at key2.
  float t = 1.0f - tension;
  float leaveIn = t * (1.0f + continuity) * (1.0f + bias) * 0.5f;
  float leaveOut = t * (1.0f - continuity) * (1.0f - bias) * 0.5f;
  float arriveIn = t * (1.0f - continuity) * (1.0f + bias) * 0.5f;
  float arriveOut = t * (1.0f + continuity) * (1.0f - bias) * 0.5f;

  // Hermite basis.
  float u2 = u * u;
  float u3 = u2 * u;
  float h1 = 2.0f * u3 - 3.0f * u2 + 1.0f;
  float h2 = -2.0f * u3 + 3.0f * u2;
  float h3 = u3 - 2.0f * u2 + u;
  float h4 = u3 - u2;

  for (int i = 0; i < channels; i++) {
    float before = key1[i] - previous[i];
    float chord = key2[i] - key1[i];
    float after = next[i] - key2[i];
    float leave = leaveIn * before + leaveOut * chord;
    float arrive = arriveIn * chord + arriveOut * after;
    out[i] = h1 * key1[i] + h2 * key2[i] + h3 * leave + h4 * arrive;
  }
}
