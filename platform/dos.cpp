// dos.cpp - the operating system's services: environment, date, file mode, the text
// screen and the end of the program; and RunProgram, which starts the program on a
// platform as it is at power-on and returns its exit code.
#include <cstdlib>
#include <ctime>

#include "platform/host.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

int16_t FileMode = 2;

namespace {

struct FixedDate {
  uint16_t year = 0;  // 0: the system's date
  uint16_t month = 0;
  uint16_t day = 0;
};

FixedDate Fixed;              // configuration: survives program restarts
bool VerboseReports = false;  // configuration too: hosts report how their services started
bool SpeakingAsked = false;   // and whether they speak what the program shows

// Day of the week, 0 Sunday, by Sakamoto's method.
uint16_t Weekday(int y, int m, int d) {
  static constexpr int Offsets[] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
  if (m < 3) y -= 1;
  return static_cast<uint16_t>((y + y / 4 - y / 100 + y / 400 + Offsets[(m + 11) % 12] + d) % 7);
}

}  // namespace

const char* GetEnv(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

void SetFixedDate(uint16_t year, uint16_t month, uint16_t day) {
  Fixed = {year, month, day};
}

void GetDate(uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& dayOfWeek) {
  if (Fixed.year != 0) {
    year = Fixed.year;
    month = Fixed.month;
    day = Fixed.day;
  } else {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    year = static_cast<uint16_t>(local.tm_year + 1900);
    month = static_cast<uint16_t>(local.tm_mon + 1);
    day = static_cast<uint16_t>(local.tm_mday);
  }
  dayOfWeek = Weekday(year, month, day);
}

void SetVerbose(bool on) {
  VerboseReports = on;
}

bool Verbose() {
  return VerboseReports;
}

void SetSpeaking(bool on) {
  SpeakingAsked = on;
}

bool Speaking() {
  return SpeakingAsked;
}

void WriteTextLine(const char* text) {
  HostWriteText(text);
}

void Halt(int exitCode) {
  throw ProgramExit{exitCode};
}

void ResetPlatform() {
  ResetClock();
  ResetKeyboard();
  ResetMouseDriver();
  ResetGraphics();
  ResetNotice();
  FileMode = 2;
}

int RunProgram(void (*program)()) {
  return RunFromReset(program);
}
