// lab.cpp - the Lab data screen, its branch and the line of the last fit; see lab.h.
#include "app/lab.h"

#include <cstdio>
#include <cstring>

#include "app/fit.h"
#include "app/measurements.h"
#include "app/menus.h"
#include "app/motion.h"
#include "app/numbers.h"
#include "app/screens.h"
#include "platform/language.h"
#include "platform/platform.h"
#include "toolkit/ui/devices.h"
#include "toolkit/ui/editor.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/ports.h"
#include "toolkit/ui/round.h"
#include "toolkit/ui/shortstring.h"
#include "toolkit/ui/strip.h"
#include "toolkit/ui/templates.h"

namespace {

constexpr int16_t LabLineCount = 13;
constexpr int16_t FileField = 1;
constexpr int16_t ModelField = 2;
constexpr int FileFieldWidth = 64;
constexpr const char* FitPrompt = N_("Press <ENTER> to read the file and fit the model");

constexpr const char* LabTemplate[LabLineCount + 1] = {
    "",
    N_("\"LAB DATA: THE RESISTANCE FITTED TO A CLASS'S MEASUREMENTS\""),
    "",
    N_("\"A table of times and positions (t or time; x, y, position or height;\""),
    N_("\"v or velocity if there is one), separated by commas, semicolons or tabs,\""),
    N_("\"as video-analysis and sensor programs export it.\""),
    "",
    N_("\"  File:\" @@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@@"),
    "",
    N_("\"  Model (1 viscous, 2 friction, 3 Newton drag, 4 none):  model =\" 3+"),
    "",
    N_("\"The fit finds b, x0 and v0 for the mass on the data screen; the run then\""),
    N_("\"covers the measurements, and its points show on the graphs.\""),
};

constexpr int MaxFileName = 4096;

Screen LabScreen;
char DataFile[MaxFileName];  // the --data file, read at every start; empty: none
char FileRead[MaxFileName];  // the file of the measurements loaded, in full
ShortString<80> FileShown;   // the file field's text for it: its end when it is too long
MeasuredMotion Kept;         // the measurements before a read, back when its fit fails
ShortString<80> FitLine;     // the line of the fit just made, until it is shown
bool FitLineWaiting = false;

void CopyName(char* to, const char* from) {
  std::snprintf(to, MaxFileName, "%s", from);
}

// The file named in the field, without the spaces around it; while the field shows the file
// loaded, that file's whole name.
void FileName(char* name) {
  const ShortString<80>& text = LabScreen.items[FileField].text;
  if (FileShown.size() > 0 && text == FileShown.view()) {
    CopyName(name, FileRead);
    return;
  }
  const char* start = text.c_str();
  while (*start == ' ') ++start;
  int length = static_cast<int>(std::strlen(start));
  while (length > 0 && start[length - 1] == ' ') --length;
  std::snprintf(name, MaxFileName, "%.*s", length, start);
}

// The field shows the file loaded, or "..." and the end of a name longer than the field.
void ShowFileRead(const char* name) {
  CopyName(FileRead, name);
  const int length = static_cast<int>(std::strlen(name));
  ShortString<80> text;
  if (length > FileFieldWidth) {
    text = "...";
    text.Append(name + length - (FileFieldWidth - 3));
  } else {
    text = name;
  }
  while (text.size() < FileFieldWidth) text.Append(' ');
  FileShown = text;
  LabScreen.items[FileField].text = FileShown;
}

// b with its standard error, or X0 and V0 for model 4, and the rms of the residuals.
void SetFitLine(const FitResult& fit) {
  char line[200];
  if (fit.ModelCode == 4)
    std::snprintf(line, sizeof line, "x0 = %.4g +/- %.2g m  v0 = %.4g +/- %.2g m/s  rms %.3g m",
                  fit.X0, fit.X0Error, fit.V0, fit.V0Error, fit.Rms);
  else
    std::snprintf(line, sizeof line, "b = %.4g +/- %.2g  rms %.3g m", fit.B, fit.BError, fit.Rms);
  FitLine = line;
  FitLineWaiting = true;
}

// The data and options screens show the fitted run: the model's damping line, and every
// field holding the double the run uses.
void ShowFittedRun() {
  BuildOptionsScreen();
  BuildParameterScreen();
  const double values[] = {SimState.Mass, SimState.DampCoef, SimState.TimeStep, SimState.X0,
                           SimState.V0};
  for (int16_t n = 1; n <= 5; ++n) SetFieldValue(ParameterScreen, n, values[n - 1]);
}

// What is wrong on the message line, with a beep, said as an error; always false.
bool Refuse(const char* message) {
  ShowErrorMessage(message);
  Beep();
  return false;
}

// Reads the file named on the screen (the measurements loaded when it is empty) and fits
// the model; true when the run has taken the fit.
bool FitFromScreen() {
  double typed = 0;
  const bool number = ParseReal(LabScreen.items[ModelField].text.view(), typed);
  const int16_t model = Round(FieldValue(LabScreen, ModelField));
  if (!number) return false;  // the field's error stands on the message line
  if (model < 1 || model > 4) return Refuse(Tr("The model is 1, 2, 3 or 4"));
  static char name[MaxFileName];
  FileName(name);
  Kept = Measured;
  char error[MeasurementErrorSize];
  if (name[0] != '\0' && !ReadMeasurementFile(name, error, sizeof error)) return Refuse(error);
  if (Measured.Count == 0) return Refuse(Tr("Type the name of a file of measurements"));
  FitResult fit;
  if (!FitMeasurements(Measured, model, SimState.Mass, fit)) {
    Measured = Kept;
    char message[200];
    std::snprintf(message, sizeof message, Tr("Model %d: %s; nothing changed"), model, fit.Problem);
    return Refuse(message);
  }
  if (name[0] != '\0') ShowFileRead(name);
  ApplyFit(fit);
  ShowFittedRun();
  SetFitLine(fit);
  return true;
}

}  // namespace

bool SetDataFile(const char* path, char* error, int errorSize) {
  if (path == nullptr) {
    DataFile[0] = '\0';
    return true;
  }
  if (!ReadMeasurementFile(path, error, errorSize)) return false;
  CopyName(DataFile, path);
  return true;
}

// The field shows the name, and while it is unchanged the fit takes the measurements loaded.
bool LoadMeasurementText(const char* name, const char* text, size_t size, char* error,
                         int errorSize) {
  if (!ReadMeasurementText(name, text, size, error, errorSize)) return false;
  ShowFileRead(name);
  FileRead[0] = '\0';
  return true;
}

void ResetLab() {
  FitLineWaiting = false;
  char error[MeasurementErrorSize];
  if (DataFile[0] == '\0' || !ReadMeasurementFile(DataFile, error, sizeof error))
    ForgetMeasurements();
}

void BuildLabScreen() {
  for (int16_t i = 1; i <= LabLineCount; ++i) SetTemplateLine(i, Tr(LabTemplate[i]));
  ParseScreen(LabScreen, LabLineCount);
  FileShown = "";
  if (DataFile[0] != '\0') ShowFileRead(DataFile);
}

void LabDataBranch() {
  ClearScreen();
  DefineInputPort(0, 1, 0, 0.92);
  SetFieldValue(LabScreen, ModelField, SimState.ModelCode);
  ShowMessage(Tr(FitPrompt));
  ShowDate();
  for (;;) {
    EditScreen(LabScreen);
    if (ScreenEscaped(LabScreen)) break;
    if (FitFromScreen()) {
      ClearScreen();
      ReplotGraphs = 1;
      MainMenu.Choice = GraphsItem;
      return;
    }
  }
  ShowMessage("");
  ClearScreen();
}

void ShowFitLine() {
  if (!FitLineWaiting) return;
  FitLineWaiting = false;
  ShowMessage(FitLine.c_str());
  ShowMouse();
  ClickTracker tracker;
  int16_t x = 0, y = 0;
  // A pass polls the keyboard and the mouse once, one tick of the poll clock that the
  // platform paces; the key stays for the graph menu, the click only ends the line.
  while (!KeyPressed() && !PollClick(tracker, x, y)) {
  }
  HideMouse();
  ShowMessage("");
}
