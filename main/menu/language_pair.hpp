#pragma once
// A menu table in the game's two languages, German and English, with the
// one of the current language: help texts and the career tables. Both
// tables hold the same records but for their texts.

#include <vector>

template <class Record>
class LanguagePair {
public:
  // 1 English, any other value German.
  static int Index(int language) { return language == 1 ? 1 : 0; }

  std::vector<Record>& Table(int language) { return tables_[Index(language)]; }
  const std::vector<Record>& Table(int language) const { return tables_[Index(language)]; }
  void Select(int language) { current_ = Index(language); }
  std::vector<Record>& Current() { return tables_[current_]; }
  const std::vector<Record>& Current() const { return tables_[current_]; }
  // Both tables emptied and their memory given back.
  void Free()
  {
    for (std::vector<Record>& table : tables_)
      std::vector<Record>().swap(table);
  }

private:
  std::vector<Record> tables_[2];  // German, English
  int current_ = 0;
};
