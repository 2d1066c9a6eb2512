/*
 * Checks two sorts: float keys that carry a companion value along, and records ordered by their
 * distance from a point. Both run over the lists from KeyLists and are compared with the standard
 * library's sorts. RecordsAt builds records with a wanted distance from the origin, and KeysOf
 * reads back the keys that the sort wrote. The distance sort has three kinds, and the incremental
 * one needs repeated calls because it makes a single pass per call.
 */
#include "base/core/sort.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <utility>
#include <vector>

namespace {

// Inputs that sorts get wrong: empty, one element, sorted, reversed, all
// equal, few distinct keys, random.
std::vector<std::vector<float>> KeyLists()
{
  // The fixed seed gives the same lists in every run, so a failure can be repeated.
  std::mt19937 random(17);
  std::vector<std::vector<float>> lists = {{}, {4.0f}, {1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}, {2, 2, 2, 2, 2}};
  std::vector<float> few, wide;
  for (int i = 0; i < 200; i++) {
    // Only the keys 0 to 3 occur among 200 entries, which gives long runs of equal keys.
    few.push_back(float(random() % 4));
    wide.push_back(std::uniform_real_distribution<float>(-1000.0f, 1000.0f)(random));
  }
  lists.push_back(few);
  lists.push_back(wide);
  return lists;
}

TEST(SortKeysWithCompanion, KnownOrders)
{
  struct Case {
    std::vector<float> keys;
    std::vector<uint32_t> companions;
    bool descending;
    std::vector<float> sortedKeys;
    std::vector<uint32_t> sortedCompanions;
  };
  const Case cases[] = {
      {{3, 1, 2}, {'a', 'b', 'c'}, false, {1, 2, 3}, {'b', 'c', 'a'}},
      {{3, 1, 2}, {'a', 'b', 'c'}, true, {3, 2, 1}, {'a', 'c', 'b'}},
      // Equal keys are never exchanged with each other, but the exchange
      // of 'a' with the far 'c' moves it behind its equal 'b'.
      {{2, 2, 1}, {'a', 'b', 'c'}, false, {1, 2, 2}, {'c', 'b', 'a'}},
  };
  for (const Case& c : cases) {
    std::vector<float> keys = c.keys;
    std::vector<uint32_t> companions = c.companions;
    // The companions come first and the keys second. In the first case 1 belongs to 'b', 2 to 'c'
    // and 3 to 'a', so the companions end as b, c, a.
    SortKeysWithCompanion(companions.data(), keys.data(), int(keys.size()), c.descending);
    EXPECT_EQ(keys, c.sortedKeys);
    EXPECT_EQ(companions, c.sortedCompanions);
  }
}

TEST(SortKeysWithCompanion, AgreesWithTheLibrarySort)
{
  for (bool descending : {false, true})
    for (const std::vector<float>& list : KeyLists()) {
      std::vector<float> keys = list;
      std::vector<uint32_t> companions(keys.size());
      std::vector<std::pair<float, uint32_t>> pairs;
      for (size_t i = 0; i < keys.size(); i++) {
        // The companion is the key's original index, so each pair is unique and a lost or doubled
        // companion is noticed.
        companions[i] = uint32_t(i);
        pairs.emplace_back(keys[i], uint32_t(i));
      }
      SortKeysWithCompanion(companions.data(), keys.data(), int(keys.size()), descending);

      std::vector<float> expected = list;
      if (descending)
        std::sort(expected.begin(), expected.end(), std::greater<float>());
      else
        std::sort(expected.begin(), expected.end());
      EXPECT_EQ(keys, expected);
      // Every companion stayed with its key.
      std::vector<std::pair<float, uint32_t>> after;
      for (size_t i = 0; i < keys.size(); i++)
        after.emplace_back(keys[i], companions[i]);
      // The order among equal keys is left open by this sort, so both lists of pairs are put in
      // one common order before they are compared.
      std::sort(pairs.begin(), pairs.end());
      std::sort(after.begin(), after.end());
      EXPECT_EQ(after, pairs);
    }
}

std::vector<sDistanceRecord> RecordsAt(const std::vector<float>& distances)
{
  std::vector<sDistanceRecord> records;
  for (size_t i = 0; i < distances.size(); i++)
    records.push_back({distances[i] * 0.5f, -distances[i] * 0.25f, distances[i] * 0.25f, -1.0f, uint32_t(i)});
  return records;
}

std::vector<float> KeysOf(const std::vector<sDistanceRecord>& records)
{
  std::vector<float> keys;
  for (const sDistanceRecord& r : records)
    keys.push_back(r.key);
  return keys;
}

TEST(SortByDistance, KeyIsTheSumOfAbsoluteDifferences)
{
  sDistanceRecord r{1, -2, 3, 0, 0};
  // Measured from 2, 2, 2 the differences are 1, 4 and 1. The key is written even though a single
  // record needs no ordering.
  SortByDistance(&r, 1, 2, 2, 2, sDISTANCE_SELECTION);
  EXPECT_EQ(r.key, 1.0f + 4.0f + 1.0f);
}

// The selection and bubble kinds sort fully; the bubble kind also keeps
// records with equal keys in their order, as the library's stable sort does.
TEST(SortByDistance, FullKindsAgreeWithTheLibrarySort)
{
  for (int kind : {sDISTANCE_SELECTION, sDISTANCE_BUBBLE})
    for (const std::vector<float>& list : KeyLists()) {
      std::vector<float> distances;
      for (float d : list)
        distances.push_back(std::fabs(d));
      std::vector<sDistanceRecord> records = RecordsAt(distances);
      std::vector<sDistanceRecord> expected = records;
      SortByDistance(records.data(), int(records.size()), 0, 0, 0, kind);
      for (sDistanceRecord& r : expected)
        r.key = std::fabs(r.x) + std::fabs(r.y) + std::fabs(r.z);
      std::stable_sort(expected.begin(), expected.end(),
                       [](const sDistanceRecord& a, const sDistanceRecord& b) { return a.key < b.key; });
      EXPECT_EQ(KeysOf(records), KeysOf(expected)) << kind;
      std::vector<uint32_t> users, expectedUsers;
      for (size_t i = 0; i < records.size(); i++) {
        users.push_back(records[i].user);
        expectedUsers.push_back(expected[i].user);
      }
      if (kind == sDISTANCE_BUBBLE) {
        EXPECT_EQ(users, expectedUsers);
      }
      // The selection kind may change the order of equal keys, so for it the check is that the
      // same records are still there, whatever their order.
      std::sort(users.begin(), users.end());
      std::sort(expectedUsers.begin(), expectedUsers.end());
      EXPECT_EQ(users, expectedUsers);
    }
}

TEST(SortByDistance, IncrementalKindTakesOnePassPerCall)
{
  std::vector<sDistanceRecord> records = RecordsAt({3, 2, 1});
  // Equal keys replace the -1 from RecordsAt, so the first pass has nothing to exchange.
  for (sDistanceRecord& r : records)
    r.key = 0.0f;
  // The first call compares the keys it was given (all 0, no exchange) and
  // writes every key.
  SortByDistance(records.data(), 3, 0, 0, 0, sDISTANCE_INCREMENTAL);
  EXPECT_EQ(KeysOf(records), (std::vector<float>{3, 2, 1}));
  // The pass now compares the keys written by the call before: 3 passes 2 and then 1, which gives
  // 2, 1, 3. The next call exchanges 2 and 1.
  SortByDistance(records.data(), 3, 0, 0, 0, sDISTANCE_INCREMENTAL);
  EXPECT_EQ(KeysOf(records), (std::vector<float>{2, 1, 3}));
  SortByDistance(records.data(), 3, 0, 0, 0, sDISTANCE_INCREMENTAL);
  EXPECT_EQ(KeysOf(records), (std::vector<float>{1, 2, 3}));

  // Each call moves the farthest record of a reversed list to the end; as
  // many calls as records sort the whole list.
  std::vector<float> reversed;
  for (int i = 40; i > 0; i--)
    reversed.push_back(float(i));
  records = RecordsAt(reversed);
  SortByDistance(records.data(), int(records.size()), 0, 0, 0, sDISTANCE_SELECTION);
  std::vector<sDistanceRecord> fresh = RecordsAt(reversed);
  // For 40 records the first call just writes the keys, since they all start at -1. The other 39
  // passes each bring one record to its final place, which is what a reversed list needs.
  for (size_t i = 0; i < fresh.size(); i++)
    SortByDistance(fresh.data(), int(fresh.size()), 0, 0, 0, sDISTANCE_INCREMENTAL);
  EXPECT_EQ(KeysOf(fresh), KeysOf(records));
}

TEST(SortByDistance, NothingForAnEmptyListOrAnUnknownKind)
{
  std::vector<sDistanceRecord> records = RecordsAt({3, 1, 2});
  std::vector<sDistanceRecord> before = records;
  SortByDistance(records.data(), 0, 0, 0, 0, sDISTANCE_SELECTION);
  SortByDistance(records.data(), -2, 0, 0, 0, sDISTANCE_BUBBLE);
  SortByDistance(records.data(), 3, 0, 0, 0, 3);
  SortByDistance(records.data(), 3, 0, 0, 0, -1);
  // Comparing the bytes covers the keys as well: they must still be -1, so a refused call does not
  // even compute distances.
  EXPECT_EQ(std::memcmp(records.data(), before.data(), records.size() * sizeof records[0]), 0);
  // With a count of 0 the pointer must not be followed.
  SortByDistance(nullptr, 0, 0, 0, 0, sDISTANCE_INCREMENTAL);
}

}  // namespace
