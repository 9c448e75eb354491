// graphmode.cpp - the graphics mode: starting it on the display found, and closing it.
#include "toolkit/ui/graphmode.h"

#include <cstdio>

#include "platform/description.h"
#include "platform/platform.h"
#include "toolkit/ui/devices.h"
#include "toolkit/ui/ports.h"
#include "toolkit/ui/settings.h"
#include "toolkit/ui/strip.h"

void ResetToolkit() {
  Settings = ToolkitSettings{};
  ResetPorts();
  ResetMessageLine();
}

namespace {

// The low-resolution displays get smaller cells and a faster blink; the two-colour ones
// also draw viewports, plain buttons, the message line and the input port in black on white
// borders (the input port too: in blue it would show white under its white labels).
void AdjustForDriver() {
  switch (Settings.GraphDriver) {
    case CGA:
      Settings.GraphMode = CGAHi;
      [[fallthrough]];
    case MCGA:
      Settings.ViewportColor = 0;
      Settings.BarColor = 0;
      Settings.InputPortColor = 0;
      Settings.ForegroundColor = 15;
      [[fallthrough]];
    case EGA64:
      Settings.CellHeight = 9;
      Settings.BlinkDelay = 500;
      break;
    default:
      break;
  }
}

void EnterGraphicsMode() {
  InitGraph(Settings.GraphDriver, Settings.GraphMode, GetEnv("BGI"));
  int16_t result = GraphResult();
  if (result == grOk) return;
  char line[120];
  std::snprintf(line, sizeof line, "Graphics Error: %s", GraphErrorMsg(result));
  WriteTextLine(line);
  WaitKey();
  Halt(1);  // a program that never started has failed, whatever waits for it to end
}

}  // namespace

void StartGraphics() {
  FileMode = 0;
  if (Settings.GraphDriver == DetectDriver) DetectGraph(Settings.GraphDriver, Settings.GraphMode);
  AdjustForDriver();
  if (!Settings.GraphicsOpen) EnterGraphicsMode();
  Settings.GraphicsOpen = true;
  FileMode = 2;
  DefineInputPort(0, 1, 0, 1);
  Settings.CurrentViewport = 0;
  DefineViewport(0, 0.1, 0.9, 0.1, 0.9);
  Settings.CurrentScale = 0;
  SetFullViewport();
  ClearScreen();
  ResetMouse();
  SetNoticeDrawer(DrawNoticeLine);
}

void CloseGraphics() {
  ClearScreen();
  RestoreCrtMode();
  Settings.GraphicsOpen = false;
}

void ClearScreen() {
  GraphDefaults();
  ClearViewPort();
  Describe(Description{DescriptionKind::Cleared});
}
