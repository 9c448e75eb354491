// notice.cpp - the notice of a save on the message line: drawn once by the toolkit's
// function, aside, and laid over the picture that the host presents for 3 seconds of the
// poll clock; the framebuffer never holds it.
#include <cstdint>
#include <cstring>

#include "platform/host.h"
#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace {

constexpr uint64_t NoticeTicks = 6000;  // 3 s of 0.5 ms ticks

struct NoticeState {
  NoticeDrawer drawer = nullptr;
  bool shown = false;
  uint64_t untilTick = 0;  // the tick at which it goes
  int firstRow = 0;        // the rows it covers
  int lastRow = -1;
};

NoticeState Notice;
// The framebuffer as the notice was drawn over it, and the picture presented while it stands.
uint8_t Drawn[MaxDisplayHeight][MaxDisplayWidth];
uint8_t Composed[MaxDisplayHeight][MaxDisplayWidth];

// The rows in which the notice differs from the framebuffer it was drawn over.
void FindRows() {
  const uint8_t* frame = FrameBuffer();
  Notice.firstRow = 0;
  Notice.lastRow = -1;
  for (int y = 0; y < MaxDisplayHeight; ++y) {
    if (std::memcmp(Drawn[y], frame + y * MaxDisplayWidth, MaxDisplayWidth) == 0) continue;
    if (Notice.lastRow < 0) Notice.firstRow = y;
    Notice.lastRow = y;
  }
}

}  // namespace

void ResetNotice() {
  Notice = NoticeState{};
}

void SetNoticeDrawer(NoticeDrawer drawer) {
  Notice.drawer = drawer;
}

void EndNotice() {
  if (!Notice.shown) return;
  Notice.shown = false;
  MarkFrameChanged();
}

void ShowSaveNotice(const char* text) {
  if (Notice.drawer == nullptr || !GraphicsModeOn()) return;
  EndNotice();
  if (!DrawAside(Notice.drawer, text, &Drawn[0][0])) return;
  FindRows();
  Notice.shown = true;
  Notice.untilTick = PollClock() + NoticeTicks;
}

void NoticeTick(uint64_t tick) {
  if (Notice.shown && tick >= Notice.untilTick) EndNotice();
}

bool NoticeStanding() {
  return Notice.shown;
}

// What the program draws under the notice while it stands shows once it is gone.
const uint8_t* ShownPicture() {
  if (!Notice.shown) return FrameBuffer();
  std::memcpy(Composed, FrameBuffer(), sizeof Composed);
  for (int y = Notice.firstRow; y <= Notice.lastRow; ++y)
    std::memcpy(Composed[y], Drawn[y], MaxDisplayWidth);
  return &Composed[0][0];
}
