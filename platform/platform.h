// platform.h - our own stand-in for the PC services the toolkit is written against:
// graphics operations on an indexed framebuffer, the keyboard, the speaker and delay,
// the mouse driver (interrupt 33h, functions 0 to 3), environment, date and program end.
//
// Depends on: host.h, the other face of the platform (one host is linked in: window,
// headless or web), which feeds the input and presents the framebuffer.
//
// Usage: the program and the toolkit call these like the old graphics and runtime
// libraries, after RunProgram has reset the platform: InitGraph first, then any drawing,
// the keyboard, the mouse (reset before the other functions), sound and the DOS services.
// Every input poll (KeyPressed, ReadKey on an empty buffer, a read of the mouse state)
// is one tick of the poll clock (0.5 ms); a mouse read right after a keyboard poll shares
// that poll's tick. Delay(ms) advances the clock by 2 x ms ticks.
// Performs no allocation after start-up.
#pragma once

#include <cstdint>
#include <cstdio>

// ---------------------------------------------------------------- graphics
enum GraphDriverNumber : int16_t {
  DetectDriver = 0,
  CGA = 1,
  MCGA = 2,
  EGA = 3,
  EGA64 = 4,
  VGA = 9,
};

// Modes of the drivers this platform supports (the high-resolution mode of each).
constexpr int16_t CGAHi = 4;    // 640 x 200, two colours
constexpr int16_t MCGAHi = 5;   // 640 x 480, two colours
constexpr int16_t EGAHi = 1;    // 640 x 350, 16 colours
constexpr int16_t EGA64Hi = 1;  // 640 x 350, 16 colours
constexpr int16_t VGAHi = 2;    // 640 x 480, 16 colours

// GraphResult codes.
constexpr int16_t grOk = 0;
constexpr int16_t grNoInitGraph = -1;
constexpr int16_t grNotDetected = -2;
constexpr int16_t grInvalidDriver = -4;
constexpr int16_t grInvalidMode = -10;

constexpr int16_t MaxDisplayWidth = 640;
constexpr int16_t MaxDisplayHeight = 480;

enum FillPattern : int16_t { EmptyFill = 0, SolidFill = 1 };
constexpr uint16_t SolidLine = 0xFFFF;  // the line pattern of GraphDefaults
enum TextDirection : int16_t { HorizDir = 0, VertDir = 1 };
enum TextJustification : int16_t { LeftText = 0, CenterText = 1, RightText = 2 };
constexpr int16_t BottomText = 0;
constexpr int16_t TopText = 2;
constexpr int16_t DefaultFont = 0;

struct PointType {
  int16_t x;
  int16_t y;
};

// The display that DetectGraph reports; chosen by the host or a test before start.
enum class DisplayKind { Vga, Cga, Mcga, Ega64 };
void SetDisplayKind(DisplayKind kind);

void DetectGraph(int16_t& driver, int16_t& mode);
// Enters the graphics mode; driverPath is handed over only (no driver files are needed).
void InitGraph(int16_t& driver, int16_t& mode, const char* driverPath);
int16_t GraphResult();  // the last result, then grOk again
const char* GraphErrorMsg(int16_t code);
int16_t GetMaxX();
int16_t GetMaxY();
int16_t GetMaxColor();
void RestoreCrtMode();
void GraphDefaults();

// Coordinates of every drawing are relative to the viewport's top-left corner. With
// clipping on, pixels outside the viewport are dropped; with it off, only pixels
// outside the screen are.
void SetViewPort(int x1, int y1, int x2, int y2, bool clip);
void ClearViewPort();  // fills the viewport with colour 0, clipping or not
void SetColor(int color);
void SetFillStyle(int pattern, int color);
// Which pixels Line draws: at viewport-relative (x, y), bit 15 - x mod 16 of the pattern
// (y mod 16 on a line steeper than 45 degrees). Rectangles and polygons stay solid.
void SetLineStyle(uint16_t pattern);
int GetPixel(int x, int y);  // colour number at an absolute screen pixel; 0 outside
void Line(int x1, int y1, int x2, int y2);
void Rectangle(int x1, int y1, int x2, int y2);
void Bar(int x1, int y1, int x2, int y2);
void Bar3D(int x1, int y1, int x2, int y2, int depth, bool top);
void DrawPoly(int count, const PointType* points);
void FillPoly(int count, const PointType* points);
void FillEllipse(int x, int y, int xRadius, int yRadius);
void GetAspectRatio(int16_t& xAsp, int16_t& yAsp);
void SetTextStyle(int font, int direction, int size);
void SetTextJustify(int horizontal, int vertical);
void OutTextXY(int x, int y, const char* text);

// ---------------------------------------------------------------- keyboard
// A key waits in a buffer of 16 codes; an extended key is the code 0 and its scan code.
bool KeyPressed();
uint8_t ReadKey();
// The code that ReadKey would give next, left in the buffer; -1 when none waits (then it is
// a poll, as KeyPressed is).
int16_t PeekKey();

// Character codes of the keys that are not printable (Ctrl+letter gives 1 to 26).
constexpr uint8_t KeyBackspace = 8;
constexpr uint8_t KeyTab = 9;
constexpr uint8_t KeyEnter = 13;
constexpr uint8_t KeyEsc = 27;

// Scan codes, read after the code 0 of an extended key.
constexpr uint8_t ScanF1 = 59;  // F1 to F10: 59 to 68
constexpr uint8_t ScanHome = 71;
constexpr uint8_t ScanUp = 72;
constexpr uint8_t ScanPgUp = 73;
constexpr uint8_t ScanLeft = 75;
constexpr uint8_t ScanRight = 77;
constexpr uint8_t ScanEnd = 79;
constexpr uint8_t ScanDown = 80;
constexpr uint8_t ScanPgDn = 81;
constexpr uint8_t ScanIns = 82;
constexpr uint8_t ScanDel = 83;
constexpr uint8_t ScanShiftTab = 15;
constexpr uint8_t ScanShiftF1 = 84;  // Shift+F1 to Shift+F10: 84 to 93
constexpr uint8_t ScanCtrlF1 = 94;   // Ctrl+F1 to Ctrl+F10: 94 to 103
constexpr uint8_t ScanAltF1 = 104;   // Alt+F1 to Alt+F10: 104 to 113

// F11 and F12 in all their forms, keys of the later keyboards that the program never reads:
// they stop at PushExtendedKey. F12 saves the picture, Shift+F12 the numbers (see below);
// the other six are dropped.
constexpr uint8_t ScanF11 = 133;
constexpr uint8_t ScanF12 = 134;
constexpr uint8_t ScanShiftF11 = 135;
constexpr uint8_t ScanShiftF12 = 136;
constexpr uint8_t ScanCtrlF11 = 137;
constexpr uint8_t ScanCtrlF12 = 138;
constexpr uint8_t ScanAltF11 = 139;
constexpr uint8_t ScanAltF12 = 140;

// Text mode colours: the text screen (standard output) shows none; no effect on graphics.
void TextColor(int color);
void TextBackground(int color);

// ---------------------------------------------------------------- sound and delay
void Sound(int freqHz);
void NoSound();
void Delay(int delayMs);
// The next poll belongs to a wait for input alone: until a key, a click or a move of the
// mouse comes, nothing the caller draws or sounds depends on the poll clock (a menu, a key
// awaited). The host may sleep there until input comes, in place of running the clock on.
// ReadKey says so itself while it waits.
void AwaitingInput();

// ---------------------------------------------------------------- mouse driver
struct MouseRegisters {
  uint16_t ax;
  uint16_t bx;
  uint16_t cx;
  uint16_t dx;
};
// Software interrupt 33h: AX 0 reset (AX FFFFh when a mouse is installed, else 0;
// the cursor is hidden), 1 show cursor, 2 hide cursor, 3 state (BX buttons, CX x, DX y).
void MouseInterrupt(MouseRegisters& regs);

// ---------------------------------------------------------------- DOS services
const char* GetEnv(const char* name);  // "" when not set
void GetDate(uint16_t& year, uint16_t& month, uint16_t& day, uint16_t& dayOfWeek);
extern int16_t FileMode;               // 0 read-only, 2 read/write: the mode files are opened in
void WriteTextLine(const char* text);  // a line on the text screen
// Whether the hosts report on standard error how their services started (a missing sound
// device); off unless the program is asked to be verbose.
void SetVerbose(bool on);
bool Verbose();
// Whether the hosts that can speak say what the program shows (the window: through the
// speech service); off unless the program is asked to speak.
void SetSpeaking(bool on);
bool Speaking();
[[noreturn]] void Halt(int exitCode);

// ---------------------------------------------------------------- saving
// F12 saves the picture as a PNG, Shift+F12 the program's numbers as CSV, from any wait,
// changing neither the picture nor the program's state. The program names the writer of
// its numbers (false: a write failed); without one Shift+F12 saves nothing. The folder
// is the host's default unless set ("" or nullptr: the default; false and unchanged for a
// name longer than 4096 bytes). Both are kept across RunProgram.
using NumbersWriter = bool (*)(std::FILE* out);
void SetNumbersWriter(NumbersWriter writer);
bool SetSaveFolder(const char* folder);

// ---------------------------------------------------------------- the notice of a save
// A save's notice ("Saved NAME", or why not) stands on the message line for 3 seconds of
// the poll clock, drawn over the picture the host presents, never into the framebuffer:
// what the program drew stays as it was, and so does every save. The toolkit names the
// function that draws a message line; it draws the notice once, and returns false when the
// line must not be covered now (nothing is shown then). EndNotice takes it away at once.
using NoticeDrawer = bool (*)(const char* text);
void SetNoticeDrawer(NoticeDrawer drawer);
void EndNotice();

// ---------------------------------------------------------------- program runs
// Halt throws this; RunProgram catches it. Nothing else should.
struct ProgramExit {
  int code;
};
void ResetPlatform();
// Resets the platform to its state at power-on and runs the program (anything callable);
// returns its exit code.
template <typename Program>
int RunFromReset(Program program) {
  ResetPlatform();
  try {
    program();
  } catch (const ProgramExit& exit) {
    return exit.code;
  }
  return 0;
}
int RunProgram(void (*program)());
// The same for a program named when compiled. It is called directly and its address is never
// taken, so that no call through a pointer can reach it: in the web page, a function that
// can reach one of the program's waits must keep its stack across the browser's event loop,
// and one that calls through a pointer is held to reach every function of the pointer's type
// whose address is taken (the program's main has the type of a new-handler).
template <void (*Program)()>
int RunNamedProgram() {
  return RunFromReset([] { Program(); });
}
