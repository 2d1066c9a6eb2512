#include "base/core/sort.hpp"

#include <cmath>
#include <utility>

namespace {

struct Eye {
  float x, y, z;
  float DistanceTo(const sDistanceRecord& r) const
  {
    return std::fabs(x - r.x) + std::fabs(y - r.y) + std::fabs(z - r.z);
  }
};

void WriteKeys(sDistanceRecord* records, int count, const Eye& eye)
{
  for (int i = 0; i < count; i++)
    records[i].key = eye.DistanceTo(records[i]);
}

// Each place takes the first record with the smallest key from there on.
void SelectionSort(sDistanceRecord* records, int count)
{
  for (int i = 0; i < count - 1; i++) {
    int nearest = i;
    for (int j = i + 1; j < count; j++)
      if (records[j].key < records[nearest].key)
        nearest = j;
    if (nearest != i)
      std::swap(records[i], records[nearest]);
  }
}

void BubbleSort(sDistanceRecord* records, int count)
{
  bool exchanged = true;
  while (exchanged) {
    exchanged = false;
    for (int i = 0; i < count - 1; i++)
      if (records[i].key > records[i + 1].key) {
        std::swap(records[i], records[i + 1]);
        exchanged = true;
      }
  }
}

void IncrementalPass(sDistanceRecord* records, int count, const Eye& eye)
{
  for (int i = 0; i < count - 1; i++) {
    if (records[i].key > records[i + 1].key)
      std::swap(records[i], records[i + 1]);
    records[i].key = eye.DistanceTo(records[i]);
  }
  records[count - 1].key = eye.DistanceTo(records[count - 1]);
}

}  // namespace

void SortKeysWithCompanion(uint32_t* companions, float* keys, int count, bool descending)
{
  for (int i = 0; i < count - 1; i++)
    for (int j = i + 1; j < count; j++) {
      bool laterFirst = descending ? keys[j] > keys[i] : keys[i] > keys[j];
      if (laterFirst) {
        std::swap(keys[i], keys[j]);
        std::swap(companions[i], companions[j]);
      }
    }
}

void SortByDistance(sDistanceRecord* records, int count, float eyeX, float eyeY, float eyeZ, int kind)
{
  if (count <= 0)
    return;
  const Eye eye{eyeX, eyeY, eyeZ};
  switch (kind) {
    case sDISTANCE_SELECTION:
      WriteKeys(records, count, eye);
      SelectionSort(records, count);
      break;
    case sDISTANCE_INCREMENTAL:
      IncrementalPass(records, count, eye);
      break;
    case sDISTANCE_BUBBLE:
      WriteKeys(records, count, eye);
      BubbleSort(records, count);
      break;
    default:
      break;
  }
}
