// Entry lists written as text for the docking rule tests: "[A B] [#7 C]"
// stands for {null, A, B, null, placeholder 7, C, null}. Bars are the
// addresses of this fixture's letters.
#ifndef ORVO_TESTS_GUI_DOCKING_DOCK_ROWS_FIXTURE_H
#define ORVO_TESTS_GUI_DOCKING_DOCK_ROWS_FIXTURE_H

#include <array>
#include <cstdint>
#include <sstream>
#include <string>

#include "afxcoll.h"
#include "dockrows.h"

namespace docktest {

struct Letters {
  std::array<char, 26> cells{};
  void* Bar(char c) { return &cells[static_cast<size_t>(c - 'A')]; }
  std::string Name(void* p) const {
    for (size_t i = 0; i < cells.size(); ++i)
      if (p == &cells[i]) return std::string(1, static_cast<char>('A' + i));
    return "?";
  }
  // "[A B] [#7 C]" -> entries; "[]" is an empty row (two nulls in a row).
  void Parse(const std::string& text, CPtrArray& arr) {
    arr.RemoveAll();
    arr.Add(nullptr);
    std::istringstream in(text);
    std::string word;
    while (in >> word) {
      bool open = word.front() == '[';
      bool close = word.back() == ']';
      std::string name = word.substr(open ? 1 : 0);
      if (close) name.pop_back();
      if (!name.empty()) {
        if (name[0] == '#')
          arr.Add(orvo_afx::DockPlaceholder(static_cast<unsigned>(std::stoul(name.substr(1)))));
        else
          arr.Add(Bar(name[0]));
      }
      if (close) arr.Add(nullptr);
    }
  }
  std::string Dump(const CPtrArray& arr) const {
    return orvo_afx::DockRowsDump(arr, [this](void* p) { return Name(p); });
  }
  int IndexOf(const CPtrArray& arr, char c) {
    for (int i = 0; i < static_cast<int>(arr.GetSize()); ++i)
      if (arr.GetAt(i) == Bar(c)) return i;
    return -1;
  }
};

}  // namespace docktest

#endif  // ORVO_TESTS_GUI_DOCKING_DOCK_ROWS_FIXTURE_H
