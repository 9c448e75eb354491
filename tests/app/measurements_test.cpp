// Tests of the reader of measured tables: the sample exports of a video-analysis program, a
// motion sensor and a plain CSV, and one line FILE:LINE: for each kind of bad input, after
// which the measurements loaded before are still there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/measurements.h"

namespace {

const std::string Samples = std::string(SOURCE_DIR) + "/tests/app/measurements/";

struct Sample {
  const char* file;
  int32_t count;
  bool velocity;
  double offset;  // the first time in the file
  double t1, x1;  // the second row: its time from the first, its position
  double vLast;   // the last row's velocity, where there is one
};

// video-tracker.txt: a title, a tab header with units, CRLF, x and y (y is the height);
// sensor-semicolon.csv: a comment, quoted names, semicolons and decimal commas, velocity;
// plain.csv: time and height.
TEST(Measurements, ReadsEachSampleExport) {
  const Sample samples[] = {
      {"video-tracker.txt", 40, false, 0.4, 0.4333 - 0.4, 1.6137, 0},
      {"sensor-semicolon.csv", 31, true, 0, 0.025, 0.4541, -3.21},
      {"plain.csv", 21, false, 0, 0.03, 1.9905, 0},
  };
  for (const Sample& s : samples) {
    SCOPED_TRACE(s.file);
    char error[MeasurementErrorSize] = "";
    ASSERT_TRUE(ReadMeasurementFile((Samples + s.file).c_str(), error, sizeof error)) << error;
    EXPECT_EQ(Measured.Count, s.count);
    EXPECT_EQ(Measured.HasVelocity, s.velocity);
    EXPECT_DOUBLE_EQ(Measured.TimeOffset, s.offset);
    EXPECT_EQ(Measured.Times[0], 0.0);
    EXPECT_DOUBLE_EQ(Measured.Times[1], s.t1);
    EXPECT_DOUBLE_EQ(Measured.Positions[1], s.x1);
    if (s.velocity) {
      EXPECT_DOUBLE_EQ(Measured.Velocities[s.count - 1], s.vLast);
    }
  }
}

bool Read(const std::string& text, char* error) {
  return ReadMeasurementText("lab.csv", text.data(), text.size(), error, MeasurementErrorSize);
}

TEST(Measurements, HeaderNamesInAnyCaseWithUnitsAndOtherColumnsLeftAlone) {
  char error[MeasurementErrorSize] = "";
  ASSERT_TRUE(Read("frame,TIME(s),Mass,Height (cm)\n1,1.5,3,10\n2,2,3,9\n3,2.5,3,7\n", error))
      << error;
  EXPECT_EQ(Measured.Count, 3);
  EXPECT_EQ(Measured.Times[2], 1.0);
  EXPECT_EQ(Measured.Positions[2], 7.0);
  // a decimal comma is no comma-separated cell; in a comma table it is refused
  ASSERT_TRUE(Read("t\tv\tposition\n0\t1,5\t2,25\n0,1\t1\t2\n0,2\t0,5\t1,75\n", error)) << error;
  EXPECT_TRUE(Measured.HasVelocity);
  EXPECT_EQ(Measured.Velocities[0], 1.5);
  EXPECT_EQ(Measured.Positions[0], 2.25);
}

TEST(Measurements, EachBadInputIsOneLineNamingFileAndLineAndChangesNothing) {
  char error[MeasurementErrorSize] = "";
  ASSERT_TRUE(Read("t,x\n0,1\n1,2\n2,3\n3,4\n", error));
  const struct {
    std::string text;
    const char* message;
  } cases[] = {
      {"t,v\n0,1\n1,2\n2,3\n", "lab.csv:1: no position column (x, y, position or height)"},
      {"run 1\n0,1\n1,2\n", "lab.csv:2: no header naming a time column"},
      {"only a title\n\n", "lab.csv:2: no header naming a time column (t or time) and a"},
      {"t,x\n0,1\n0.5,abc\n1,2\n", "lab.csv:3: 'abc' in the column 'x' is not a number"},
      {"t;x\n0;1\n0,5;\n", "lab.csv:3: no number in the column 'x'"},
      {"t,x\n0,1\n0.5,1\n0.5,2\n", "lab.csv:4: the time 0.5 does not increase (after 0.5)"},
      {"t,x\n0,1\n0.5,1\n0.25,2\n", "lab.csv:4: the time 0.25 does not increase"},
      {"t,x\r\n0,1\r\n\r\n1,2\r\n# end\r\n",
       "lab.csv:5: rows of numbers: 2; a fit needs at least 3"},
      {"t,x\n0,1\n1,0x10\n", "lab.csv:3: '0x10' in the column 'x'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_FALSE(Read(c.text, error));
    EXPECT_EQ(std::string(error).rfind(c.message, 0), 0u) << error;
    EXPECT_EQ(std::string(error).find('\n'), std::string::npos);
    EXPECT_EQ(Measured.Count, 4);
  }
}

TEST(Measurements, ReadIsBoundedInRowsAndBytes) {
  char error[MeasurementErrorSize] = "";
  std::string text = "t,x\n";
  for (int i = 0; i < MaxMeasurements; ++i) text += std::to_string(i) + ",1\n";
  ASSERT_TRUE(Read(text, error)) << error;
  EXPECT_EQ(Measured.Count, MaxMeasurements);
  EXPECT_FALSE(Read(text + "20000,1\n", error));
  EXPECT_STREQ(error, "lab.csv:20002: more than 20000 rows");
  const std::string large(MaxMeasurementBytes + 1, '#');
  EXPECT_FALSE(Read(large, error));
  EXPECT_STREQ(error, "lab.csv:0: larger than 2097152 bytes (2 MiB)");
  EXPECT_EQ(Measured.Count, MaxMeasurements);
}

TEST(Measurements, OnlyRegularFilesAreRead) {
  char error[MeasurementErrorSize] = "";
  EXPECT_FALSE(ReadMeasurementFile(SOURCE_DIR, error, sizeof error));
  EXPECT_EQ(std::string(error), std::string(SOURCE_DIR) + ":0: not a regular file");
  EXPECT_FALSE(ReadMeasurementFile("/no/such/table.csv", error, sizeof error));
  EXPECT_STREQ(error, "/no/such/table.csv:0: cannot open: No such file or directory");
  const std::string fifo = testing::TempDir() + "measurements-fifo";
  unlink(fifo.c_str());
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(ReadMeasurementFile(fifo.c_str(), error, sizeof error));  // does not block
  EXPECT_EQ(std::string(error), fifo + ":0: not a regular file");
  unlink(fifo.c_str());
  const std::string big = testing::TempDir() + "measurements-big.csv";
  FILE* file = std::fopen(big.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fputs("t,x\n", file);
  for (size_t written = 4; written <= MaxMeasurementBytes; written += 2) std::fputs("#\n", file);
  std::fclose(file);
  EXPECT_FALSE(ReadMeasurementFile(big.c_str(), error, sizeof error));
  EXPECT_EQ(std::string(error), big + ":0: larger than 2097152 bytes (2 MiB)");
  unlink(big.c_str());
}

}  // namespace
