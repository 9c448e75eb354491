// colors.cpp - the table of colours and line styles.
#include "app/colors.h"

#include "platform/platform.h"

namespace {

constexpr uint16_t LongDashes = 0xFFC0;
constexpr uint16_t ShortDashes = 0xCCCC;
constexpr uint16_t DashDot = 0xFC30;
constexpr uint16_t LongDashDot = 0xFF18;
constexpr uint16_t DashDotDot = 0xF888;
constexpr uint16_t Dots = 0xAAAA;
constexpr uint16_t SparseDots = 0x8888;
constexpr uint16_t FarDots = 0x8080;

}  // namespace

const CurveStyle CurveStyles[CurveKinds] = {
    {14, SolidLine, SolidLine},   // yellow: the exact curve; on two colours dots, one a point
    {13, SolidLine, FarDots},     // light magenta: measured points
    {11, SolidLine, DashDot},     // light cyan: stages
    {9, SolidLine, LongDashes},   // light blue: kinetic energy
    {2, SolidLine, ShortDashes},  // green: potential energy
    {5, SolidLine, LongDashDot},  // magenta: total energy
    {6, SolidLine, DashDotDot},   // brown: energy error
    {4, SolidLine, SparseDots},   // red: energy lost to resistance
    {3, Dots, Dots},              // cyan: terminal speed, dotted on every display
};

void UseCurveStyle(CurveKind kind) {
  const CurveStyle& style = CurveStyles[kind];
  SetColor(style.color);
  SetLineStyle(GetMaxColor() == 1 ? style.twoColorPattern : style.pattern);
}

void EndCurveStyle() {
  SetLineStyle(SolidLine);
}
