// saves.cpp - what F12 and Shift+F12 save: the writer of the program's numbers and the
// folder, both set before or while the program runs and read by the host when it saves.
#include <cstdio>

#include "platform/platform.h"

namespace {

constexpr int MaxFolderLength = 4096;

struct SaveSettings {
  NumbersWriter writer = nullptr;
  char folder[MaxFolderLength + 1] = "";
};

SaveSettings S;

}  // namespace

void SetNumbersWriter(NumbersWriter writer) {
  S.writer = writer;
}

bool SetSaveFolder(const char* folder) {
  if (folder == nullptr) folder = "";
  const int length = std::snprintf(nullptr, 0, "%s", folder);
  if (length > MaxFolderLength) return false;
  std::snprintf(S.folder, sizeof S.folder, "%s", folder);
  return true;
}

bool HasNumbersWriter() {
  return S.writer != nullptr;
}

bool WriteNumbers(std::FILE* out) {
  return S.writer != nullptr && S.writer(out);
}

const char* SaveFolder() {
  return S.folder;
}
