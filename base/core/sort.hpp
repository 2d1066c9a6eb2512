#pragma once
// The two small sorts of draw order and rankings. Neither allocates.

#include <cstdint>

// Sorts the keys ascending (descending with the flag) by an exchange sort:
// each position from the first to the second last is compared with every
// later one, and the two keys are exchanged, with their companions,
// whenever the later key should come first. Equal keys are never exchanged
// with each other, but an exchange over a distance can still move one past
// its equal, so the order of equal keys is not kept.
void SortKeysWithCompanion(uint32_t* companions, float* keys, int count, bool descending);

// A record of SortByDistance; the sort moves whole records.
struct sDistanceRecord {
  float x, y, z;
  float key;  // written by the sort: the distance to the eye point
  uint32_t user;
};

// The kinds of SortByDistance.
enum sDistanceSortKind {
  sDISTANCE_SELECTION = 0,    // keys first, then a selection sort
  sDISTANCE_INCREMENTAL = 1,  // one bubble pass over the keys of the last call
  sDISTANCE_BUBBLE = 2,       // keys first, then bubble passes until none exchanges
};

// Orders the records nearest first by the key |eye.x - x| + |eye.y - y| +
// |eye.z - z| (the sum of absolute differences, not the Euclidean
// distance). The incremental kind compares the keys that the previous call
// left, exchanging each adjacent pair out of order and then recomputing the
// key of the record now in the earlier place (the last record's key at the
// end): called once per frame it keeps a nearly sorted list sorted, and its
// first call on fresh records writes every key. A count of 0 or below, or
// any other kind, does nothing.
void SortByDistance(sDistanceRecord* records, int count, float eyeX, float eyeY, float eyeZ, int kind);
