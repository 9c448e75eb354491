// projectile_web.cpp - main of the web page: the projectile program on the web host. When
// it has ended (always with exit code 0), the page says so, and the program starts again in
// the same page when the user asks for it. "exact=1" in the page's address draws the exact
// solution under the numeric curves, as --exact does.
#include <emscripten.h>

#include "app/exact.h"
#include "app/main.h"
#include "platform/hosts/web/web_host.h"
#include "platform/platform.h"

// Whether the page's address asks for the exact curves.
EM_JS(int, web_exact_requested, (),
      { return new URLSearchParams(location.search).get('exact') == '1' ? 1 : 0; });

int main() {
  ExactCurves = static_cast<int16_t>(web_exact_requested());
  for (;;) {
    RunProgram(ProgramMain);
    WebProgramEnded();
    WebWaitForRestart();
  }
}
