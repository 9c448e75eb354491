// shortstring.h - the toolkit's short strings: text with a fixed maximum length N held in
// the record itself (menu captions of 10, messages, screen lines and axis texts of 80, tick
// labels of 5). Text longer than N is cut, never rejected. Performs no allocation.
//
//   ShortString<10> caption = "Set data";
//   caption.Append(" and more");        // cut: "Set data a"
//   caption[0] = 's';                   // characters are indexed from 0
//   if (caption == "set data a") ...
//
// Depends on the standard library only.
#pragma once

#include <cstdint>
#include <string_view>

template <int N>
struct ShortString {
  static_assert(N > 0 && N <= 255, "the length is kept in one byte");

  char text[N + 1] = {};  // always terminated by a zero after the first `length` characters
  uint8_t length = 0;

  ShortString() = default;
  // Implicit, so that a literal can stand wherever a short string is expected.
  ShortString(const char* source) { Assign(source); }

  // Takes the characters of source up to its end or the first count, cut at N.
  void Assign(const char* source, int count = N) {
    length = 0;
    text[0] = '\0';
    Append(source, count);
  }

  void Append(const char* source, int count = N) {
    if (source == nullptr) return;
    for (int i = 0; i < count && source[i] != '\0' && length < N; ++i) text[length++] = source[i];
    text[length] = '\0';
  }

  // Dropped when the string is full.
  void Append(char c) {
    if (length == N) return;
    text[length++] = c;
    text[length] = '\0';
  }

  const char* c_str() const { return text; }
  int size() const { return length; }
  std::string_view view() const { return {text, length}; }

  // 0-based; index must lie in 0..size()-1.
  char& operator[](int index) { return text[index]; }
  char operator[](int index) const { return text[index]; }

  friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }
};
