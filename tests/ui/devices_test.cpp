// The toolkit's sound: the warning beep as the speaker plays it and as long as it lasts on
// the poll clock.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/platform.h"
#include "tests/support/program_runner.h"
#include "toolkit/ui/devices.h"
#include "toolkit/ui/graphmode.h"

namespace {

uint64_t BeepTicks = 0;

void BeepProgram() {
  ResetToolkit();
  StartGraphics();
  const uint64_t before = PollClock();
  Beep();
  BeepTicks = PollClock() - before;
}

TEST(Beep, Is220HzFor200Milliseconds) {
  BeepTicks = 0;
  ScriptRun run = RunScriptText(BeepProgram, "wait 1000\n");
  ASSERT_TRUE(run.parsed) << run.error;
  EXPECT_EQ(run.end, RunEnd::ProgramEnded);
  EXPECT_EQ(BeepTicks, 400u);  // two ticks a millisecond
  EXPECT_EQ(WithoutDescriptions(run), (std::vector<std::string>{"sound 220", "nosound", "exit 0"}));
}

}  // namespace
