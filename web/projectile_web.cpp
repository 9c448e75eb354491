// projectile_web.cpp - main of the web page: the projectile program on the web host. When
// it has ended (always with exit code 0), the page says so, and the program starts again in
// the same page when the user asks for it.
#include "app/main.h"
#include "platform/hosts/web/web_host.h"
#include "platform/platform.h"

int main() {
  for (;;) {
    RunProgram(ProgramMain);
    WebProgramEnded();
    WebWaitForRestart();
  }
}
