// saving.h - F12 and Shift+F12 on the hosts that write files (window, headless): the
// folder, a name that no file has yet, projectile-YYYYMMDD-HHMMSS.png (or .csv), then
// -2, -3, ... before the extension, and the picture (as a shot) or the program's numbers
// written into it. The full path goes to standard output; a failure is one line on
// standard error, and the file is not left behind half written.
//
// Depends on: host.h, png_shot.h.
//
// Usage: in HostSave, PicturesFolder(folder, size) unless the user named one, then
// SaveToFolder(numbers, folder, stamp), and tell the user: ShowSaveNotice of SaveNotice. It
// blocks only for the file's writing, allocates a path or two (a save is rare and asked
// for), and never changes the picture or the program's state.
#pragma once

#include <cstdint>

struct SaveStamp {
  int year, month, day;
  int hour, minute, second;
};

struct SaveOutcome {
  bool saved = false;
  char name[64] = "";  // the file's name, without the folder
  char why[80] = "";   // when not saved: why, as said on standard error
};

// The user's pictures folder as xdg-user-dir finds it (XDG_PICTURES_DIR in
// $XDG_CONFIG_HOME/user-dirs.dirs, by default ~/.config/user-dirs.dirs) when it exists,
// else $HOME, else the current folder.
void PicturesFolder(char* out, int size);

// Saves into folder ("" : the current one), named after stamp.
SaveOutcome SaveToFolder(bool numbers, const char* folder, const SaveStamp& stamp);
// What the message line says of it: "Saved NAME", or "Not saved: " and why.
void SaveNotice(const SaveOutcome& outcome, char* out, int size);
