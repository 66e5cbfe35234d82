// Nine-grid drawing and the other drawing helpers of the skinned elements (Windows + GDI+).
//
// A nine-grid picture is cut into four corners, four edges and a centre by a grid rectangle (see
// core/Geometry.h: Left = width of the left column, Top = height of the top row, Right = where the
// right column starts, Bottom = where the bottom row starts, all relative to the top-left corner
// of the picture part). Drawn into a destination rectangle, the corners keep their size, the top
// and bottom edges stretch horizontally, the left and right edges vertically, the centre both
// ways. Stretching follows the caller's settings (GDI+ interpolation mode, GDI stretch mode).
// When the destination is smaller than the corners together, the middle pieces would get a size
// of zero or less: such pieces are skipped (GDI+ would mirror a negative size).
//
// Coordinates: destination rectangles are in the pixels of the graphics object or device context
// passed in; source rectangles are in the pixels of the image or source device context.
// Nothing here keeps state; images and graphics are not owned.
#pragma once

#include "platform/GdiplusInc.h"

#include "core/Geometry.h"

#include <cstdint>
#include <string>

// The system's icon-title font: face name (at most 32 characters) and |height| in pixels.
// Returns false (and leaves both untouched) when the system does not say.
bool GetIconTitleFont(std::wstring& faceName, int32_t& height);

// The whole image as a nine-grid into `dest`. Does nothing without graphics or image.
void DrawNineGrid(Gdiplus::Graphics* graphics, Gdiplus::Image* image, const TRect& dest,
                  const TRect& grid);

// The part `source` of the image as a nine-grid into `dest`; `grid` is relative to the part.
void DrawNineGridPart(Gdiplus::Graphics* graphics, Gdiplus::Image* image, const TRect& dest,
                      const TRect& source, const TRect& grid);

// The same between two device contexts: corners with BitBlt, the rest with StretchBlt (SRCCOPY).
void BltNineGrid(HDC destDC, HDC sourceDC, const TRect& dest, const TRect& source,
                 const TRect& grid);

// Draws only the part inside `clip` of the image part `source` stretched over `full` (the caller
// passes a clip inside full). Nothing when clip is empty or full has no width or height.
void DrawImageClipped(Gdiplus::Graphics* graphics, Gdiplus::Image* image, const TRect& full,
                      const TRect& source, const TRect& clip);
