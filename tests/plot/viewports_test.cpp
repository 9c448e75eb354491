// Viewports, scales and the mapping of world coordinates to pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "toolkit/plot/viewports.h"
#include "toolkit/ui/graphmode.h"
#include "toolkit/ui/ports.h"
#include "toolkit/ui/settings.h"

namespace {

struct ViewportCase {
  double left, right, bottom, top;
  ViewportRec expected;
};

class Viewports : public ::testing::Test {
 protected:
  void SetUp() override { ResetToolkit(); }
};

}  // namespace

TEST_F(Viewports, FractionsBecomePixelsOf640By480) {
  const ViewportCase cases[] = {
      {0.5, 0.56, 0.52, 0.93, {320, 34, 358, 230}},  // Round(319.5) = 320: halves to even
      {0.65, 1.0, 0.52, 0.93, {415, 34, 639, 230}},
      {0.65, 1.0, 0.05, 0.46, {415, 259, 639, 455}},
      {0, 1, 0, 1, {0, 0, 639, 479}},
      {0.7, 0.2, 0.9, 0.1, {447, 431, 128, 48}},  // reversed fractions are kept as given
  };
  for (const ViewportCase& c : cases) {
    DefineViewport(4, c.left, c.right, c.bottom, c.top);
    const ViewportRec& v = ViewportTable[4];
    EXPECT_EQ(v.x1, c.expected.x1);
    EXPECT_EQ(v.y1, c.expected.y1);
    EXPECT_EQ(v.x2, c.expected.x2);
    EXPECT_EQ(v.y2, c.expected.y2);
  }
  EXPECT_EQ(Settings.CurrentViewport, 0);  // defining does not select
}

TEST_F(Viewports, InputPortFromFractions) {
  DefineInputPort(0, 0.45, 0, 0.93);
  EXPECT_EQ(InputPort.left, 0);
  EXPECT_EQ(InputPort.right, 288);
  EXPECT_EQ(InputPort.bottom, 479);
  EXPECT_EQ(InputPort.top, 34);
}

TEST_F(Viewports, WorldToPixelPinsIntoTheScale) {
  ViewportTable[5] = {100, 100, 300, 200};  // 200 by 100 pixels
  SelectViewport(5);
  DefineScale(6, 0, 10, 0, 5);
  EXPECT_EQ(Settings.CurrentScale, 6);
  struct {
    double x, y;
    int16_t px, py;
  } const cases[] = {
      {5, 2.5, 100, 50},
      {12, -1, 200, 100},
      {0, 5, 0, 0},
      {-1e300, 1e300, 0, 0},
      {std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(), 200, 100},
      {std::nan(""), std::nan(""), 0, 0},
  };
  for (const auto& c : cases) {
    int16_t px = -7, py = -7;
    WorldToPixel(c.x, c.y, px, py);
    EXPECT_EQ(px, c.px) << c.x;
    EXPECT_EQ(py, c.py) << c.y;
  }
}

// The factor of pixels per unit is formed first and halves go to the even neighbour, which
// decides single pixels.
TEST_F(Viewports, WorldToPixelRoundsTheProductOfTheFactor) {
  struct {
    int16_t width;
    double x;
    int16_t px;
  } const cases[] = {
      {196, 6.25, 123},  // 19.6 x 6.25 is 122.50000000000001; 6.25 / 10 x 196 is 122.5
      {200, 0.025, 0},   // 0.5
      {200, 0.075, 2},   // 1.5
      {200, 0.125, 2},   // 2.5
  };
  for (const auto& c : cases) {
    ViewportTable[5] = {100, 100, static_cast<int16_t>(100 + c.width), 200};
    SelectViewport(5);
    DefineScale(6, 0, 10, 0, 5);
    int16_t px = -7, py = -7;
    WorldToPixel(c.x, 5, px, py);
    EXPECT_EQ(px, c.px) << c.width << " " << c.x;
    EXPECT_EQ(py, 0);
  }
}

TEST_F(Viewports, ReversedAndEmptyScalesStayOnTheViewport) {
  ViewportTable[5] = {100, 100, 300, 200};
  SelectViewport(5);
  int16_t px, py;
  DefineScale(6, 10, 0, 5, 0);  // xMin > xMax: every x at column 0, every y at the bottom
  WorldToPixel(3, 3, px, py);
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 100);
  SelectScale(9);  // never defined: all zero, no division by zero
  WorldToPixel(3, 3, px, py);
  EXPECT_EQ(px, 0);
  EXPECT_EQ(py, 0);
}

TEST_F(Viewports, NumbersOutsideTheTablesHaveNoEffect) {
  ViewportTable[2] = {1, 2, 3, 4};
  SelectViewport(2);
  SelectScale(2);
  SelectViewport(20);
  SelectViewport(-1);
  OpenViewport(32767);
  SelectScale(-5);
  SelectScale(20);
  EXPECT_EQ(Settings.CurrentViewport, 2);
  EXPECT_EQ(Settings.CurrentScale, 2);
}
