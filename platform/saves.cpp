// saves.cpp - what F12 and Shift+F12 save: the writer of the program's numbers and the
// folder, both set before or while the program runs and read by the host when it saves.
#include <cstdio>
#include <cstring>

#include "platform/host.h"
#include "platform/platform.h"

namespace {

constexpr int MaxFolderLength = 4096;

struct SaveSettings {
  NumbersWriter writer = nullptr;
  char folder[MaxFolderLength + 1] = "";
};

SaveSettings Saving;

}  // namespace

void SetNumbersWriter(NumbersWriter writer) {
  Saving.writer = writer;
}

bool SetSaveFolder(const char* folder) {
  if (folder == nullptr) folder = "";
  if (std::strlen(folder) > static_cast<size_t>(MaxFolderLength)) return false;
  std::snprintf(Saving.folder, sizeof Saving.folder, "%s", folder);
  return true;
}

bool HasNumbersWriter() {
  return Saving.writer != nullptr;
}

bool WriteNumbers(std::FILE* out) {
  return Saving.writer != nullptr && Saving.writer(out);
}

const char* SaveFolder() {
  return Saving.folder;
}
