// entry.cpp - main of the program users run: the projectile program on the window host.
#include "app/main.h"
#include "platform/platform.h"

int main() {
  return RunProgram(ProgramMain);
}
