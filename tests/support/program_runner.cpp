// program_runner.cpp - running programs from script texts in the test process, and the
// PNG helpers of the tests.
#include "tests/support/program_runner.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/host.h"
#include "platform/hosts/files/png_shot.h"
#include "platform/hosts/headless/headless.h"
#include "platform/hosts/headless/script.h"
#include "platform/platform.h"

namespace {

// The index is the colour number and the layout is the 0xRRGGBB of PngPicture, so ColorNumbers can
// compare entries directly; reordering the entries would renumber every picture it reads.
constexpr uint32_t StandardPalette[16] = {
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

// Rewinds first, because the run wrote through this same stream and left it at its end. A last
// line without a newline is still kept, and an empty file gives no lines.
std::vector<std::string> ReadLines(std::FILE* file) {
  std::vector<std::string> lines;
  std::rewind(file);
  std::string line;
  for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
    if (c == '\n') {
      lines.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// On false, drawn may already hold some of the numbers, so the caller must discard it.
bool ParseDrawnText(const std::string& line, DrawnText& drawn) {
  char kind[8] = {};
  int consumed = 0;
  // The count of 4 is reached even when the opening quote is missing; only consumed, set by %n
  // after the quote, shows that it matched. %7s leaves room for the terminator in kind.
  if (std::sscanf(line.c_str(), "%7s %d %d %d \"%n", kind, &drawn.x, &drawn.y, &drawn.color,
                  &consumed) != 4 ||
      consumed == 0)
    return false;
  if (std::strcmp(kind, "text") != 0 && std::strcmp(kind, "vtext") != 0) return false;
  // The size test keeps the opening quote from passing as the closing one when the line ends right
  // after it.
  if (line.size() < static_cast<size_t>(consumed) + 1 || line.back() != '"') return false;
  drawn.vertical = kind[0] == 'v';
  // Cuts from the first quote to the last character, so quotes and leading blanks inside the text
  // survive. For text 11 8 15 "k1", consumed is 14 and the size 17, which leaves 2 characters.
  drawn.text = line.substr(static_cast<size_t>(consumed), line.size() - 1 - consumed);
  return true;
}

}  // namespace

ScriptRun RunScriptText(void (*program)(), const std::string& scriptText,
                        const ScriptRunOptions& options) {
  ScriptRun run;
  Script script;
  ScriptError error;
  // A script that does not parse returns here with parsed still false, before the program is
  // started.
  if (!ParseScript(scriptText, script, error)) {
    run.error = "line " + std::to_string(error.line) + ": " + error.message;
    return run;
  }
  run.parsed = true;
  if (options.endGapTicks > 0) script.endGapTicks = options.endGapTicks;
  std::FILE* transcript = std::tmpfile();
  HeadlessOptions host;
  host.display = options.display;
  host.mouse = options.mouse;
  host.year = options.year;
  host.month = options.month;
  host.day = options.day;
  host.onTick = options.onTick;
  host.transcript = transcript;
  HeadlessOutcome outcome = RunScript(program, script, host);
  run.end = outcome.end;
  run.exitCode = outcome.exitCode;
  run.undeliveredLines = outcome.undeliveredLines;
  run.failedWrites = outcome.failedWrites;
  // Its expectation is not fatal, so the transcript is still collected after a failure.
  ExpectCursorHiddenAroundDrawing(outcome);
  if (transcript) {
    // Must come before fclose, since closing a tmpfile deletes it. When tmpfile failed,
    // run.transcript stays empty.
    run.transcript = ReadLines(transcript);
    std::fclose(transcript);
  }
  return run;
}

void ExpectCursorHiddenAroundDrawing(const HeadlessOutcome& outcome) {
  EXPECT_EQ(outcome.drawnUnderCursor, 0u)
      << "pixels drawn while the mouse cursor was shown, the first at (" << outcome.underCursorX
      << ", " << outcome.underCursorY << ") at tick " << outcome.underCursorTick;
}

std::vector<DrawnText> DrawnTexts(const ScriptRun& run) {
  std::vector<DrawnText> texts;
  for (const std::string& line : run.transcript) {
    DrawnText drawn;
    if (ParseDrawnText(line, drawn)) texts.push_back(drawn);
  }
  return texts;
}

std::vector<std::string> WithoutDescriptions(const ScriptRun& run) {
  std::vector<std::string> lines;
  for (const std::string& line : run.transcript)
    if (line.rfind("describe ", 0) != 0) lines.push_back(line);
  return lines;
}

std::vector<std::string> Descriptions(const ScriptRun& run) {
  std::vector<std::string> lines;
  // The 9 is the length of "describe " with its blank; rfind from position 0 matches only at the
  // start of the line.
  for (const std::string& line : run.transcript)
    if (line.rfind("describe ", 0) == 0) lines.push_back(line.substr(9));
  return lines;
}

std::string TranscriptText(const ScriptRun& run) {
  std::string text;
  for (const std::string& line : run.transcript) text.append(line).append("\n");
  return text;
}

std::string SaveActualScreen(const std::string& name) {
  std::string path = name + ".actual.png";
  std::string why;
  // The reason takes the place of the path, so a failed save still reads sensibly in the test's
  // message.
  if (!SaveScreenPng(path.c_str(), why)) return "(" + path + " not written: " + why + ")";
  return path;
}

// The picture is changed only after decoding has succeeded; on false it keeps its former contents.
bool LoadPng(const std::string& path, PngPicture& picture, std::string& why) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    why = image.message;
    return false;
  }
  // Must be set before PNG_IMAGE_SIZE, which computes the buffer from it: three bytes a pixel. The
  // row stride of 0 below means rows without padding, as the 3 * i indexing needs.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    why = image.message;
    png_image_free(&image);
    return false;
  }
  picture.width = static_cast<int>(image.width);
  picture.height = static_cast<int>(image.height);
  picture.rgb.resize(static_cast<size_t>(picture.width) * picture.height);
  // Bytes AA, 55, 00 become 0xAA5500, which ColorNumbers turns into 6.
  for (size_t i = 0; i < picture.rgb.size(); ++i)
    picture.rgb[i] =
        static_cast<uint32_t>(bytes[3 * i] << 16 | bytes[3 * i + 1] << 8 | bytes[3 * i + 2]);
  return true;
}

std::vector<int> ColorNumbers(const PngPicture& picture) {
  // Starts at -1, which remains for colours outside the palette; the 16 entries are distinct, so
  // at most one can match.
  std::vector<int> numbers(picture.rgb.size(), -1);
  for (size_t i = 0; i < picture.rgb.size(); ++i)
    for (int n = 0; n < 16; ++n)
      if (StandardPalette[n] == picture.rgb[i]) numbers[i] = n;
  return numbers;
}

// Fills the pixels row by row, the order LoadPng gives, so the two pictures can be compared index
// by index.
PngPicture ScreenPicture() {
  PngPicture picture;
  picture.width = DisplayWidth();
  picture.height = DisplayHeight();
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) picture.rgb.push_back(PaletteRgb(GetPixel(x, y)));
  return picture;
}
