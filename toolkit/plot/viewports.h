// viewports.h - the plotting toolkit's use of the numbered tables of toolkit/ui/ports.h:
// selecting and opening viewports, defining and selecting scales, and the mapping of world
// coordinates through the current scale into pixels of the current viewport.
//
// Depends on: platform (SetViewPort, fills), settings.h (the current viewport and scale),
// ports.h (the tables, DefinitionError).
//
// Usage: DefineViewport (ports.h) and DefineScale a graph's rectangle and range once;
// then, for each drawing, SelectViewport (or OpenViewport, which also fills it) and
// SelectScale, and WorldToPixel for each point. Only a refused definition blocks (a
// FatalError); nothing here allocates.
#pragma once

#include <cstdint>

void OpenViewport(int16_t vNum);
void SelectViewport(int16_t vNum);
void DefineScale(int16_t sNum, double xMin, double xMax, double yMin, double yMax);
void SelectScale(int16_t sNum);
// Pixel relative to the current viewport's top-left corner, the point pinned into the
// scale's range first. A scale of zero range maps that coordinate to pixel 0.
void WorldToPixel(double x, double y, int16_t& px, int16_t& py);
