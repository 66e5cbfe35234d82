// The arithmetic of the skinned elements, kept free of Windows headers so it is tested natively:
// cutting a button strip into looks, the button's hover/fade state machine, the tiles and
// nine-grid pieces of the image element, and the label's sizing.
//
// Counts that divide (PicNum, EnterCacheNum, LeaveCacheNum) may be stored as anything, 0 and
// negative values included; every function here treats a count below 1 as 1, so no division by
// zero can happen while the stored value stays what the owner wrote.
#pragma once

#include "core/Geometry.h"

#include <array>
#include <cstdint>
#include <vector>

// A press counts as a click when the release comes less than this many ms after it.
constexpr uint32_t kClickMillis = 800;

inline int32_t AtLeastOne(int32_t count) { return count < 1 ? 1 : count; }

// ---- Button strip -------------------------------------------------------------------------------
// Column where look k starts: the integer part of k * imageWidth / picNum + 0.5.
int32_t StripEdge(int32_t k, int32_t imageWidth, int32_t picNum);
// Look k of a strip of imageWidth x imageHeight holding picNum looks side by side.
TRect StripLook(int32_t k, int32_t imageWidth, int32_t imageHeight, int32_t picNum);
// Default button width for a strip: the integer part of imageWidth / picNum + 0.5.
int32_t StripLookWidth(int32_t imageWidth, int32_t picNum);

// ---- Button states and the cross-fade -------------------------------------------------------------
enum : uint8_t { bsNormal = 0, bsHover = 1, bsDown = 2 };

// The looks a button paints: Current always, Other (-1 for none) underneath during a fade.
struct TButtonLooks {
  int32_t Current = 0;
  int32_t Other = -1;
};
TButtonLooks ButtonLooks(uint8_t state, bool enabled, int32_t picNum);

// Whether the button paints through the fade (two looks with alphas) or one opaque look.
inline bool ButtonFades(uint8_t state, bool enabled, bool useCache) {
  return enabled && state != bsDown && useCache;
}
struct TFadeAlphas {
  float Other = 0;
  float Current = 1;
};
// Alphas of the other and the current look while fading (state normal or hover).
TFadeAlphas ButtonFadeAlphas(uint8_t state, int32_t enterStep, int32_t enterCacheNum,
                             int32_t leaveStep, int32_t leaveCacheNum);

// The fade fields of a button's Params, as references into that record.
struct TButtonFadeRefs {
  uint8_t& State;
  int32_t& EnterStep;
  int32_t& LeaveStep;
  int32_t EnterCacheNum;
  int32_t LeaveCacheNum;
  bool UseCache;
};

// Mouse move: hovering starts when the button is normal. Carries a half-finished fade-out over
// into the fade-in. Returns true when hovering started (the caller repaints and reports enter).
bool ButtonHoverStart(TButtonFadeRefs f);
// Button down: the fade-in counts as finished; returns true when the state changed to down.
bool ButtonPress(TButtonFadeRefs f);
// Button up: returns true when the state changed to hover.
bool ButtonRelease(TButtonFadeRefs f);

// One tick of the button's timer.
struct TButtonTick {
  bool StopTimer = false;
  bool Left = false;     // the state went back to normal: report OnMouseLeave
  bool Refresh = false;  // repaint the button
};
// Tick while the cursor is over the button: one more fade-in step.
TButtonTick ButtonTickOver(TButtonFadeRefs f);
// Tick after the cursor left: one more fade-out step, back to normal.
TButtonTick ButtonTickAway(TButtonFadeRefs f);

// ---- Image element ---------------------------------------------------------------------------------
// Source and destination of one piece of a picture (size rectangles).
struct TImagePiece {
  TSizeRect Src;
  TSizeRect Dst;
  bool Stretched() const { return Src.Width != Dst.Width || Src.Height != Dst.Height; }
};

// The tiles of a picture (w x h) laid over bounds from the top-left, column by column; the last
// column and row are cut to the bounds (and may be 0 wide or high, which the caller skips).
std::vector<TImagePiece> TilePieces(const TRect& bounds, int32_t w, int32_t h);

// The nine pieces of a picture part (src) drawn as a nine-grid into dest with grid rectangle grid,
// in drawing order: four corners, top, bottom, left and right edges, centre.
std::array<TImagePiece, 9> NineGridPieces(const TSizeRect& src, const TRect& dest,
                                          const TRect& grid);

inline TRect PieceRect(const TSizeRect& r) { return {r.X, r.Y, r.X + r.Width, r.Y + r.Height}; }

// ---- Label --------------------------------------------------------------------------------------------
// The box a label's caption is measured in: MaxWidth (or the container's AttachRect.Right when -1)
// by MaxHeight (or AttachRect.Bottom when -1).
struct TBoxSize {
  float Width = 0;
  float Height = 0;
};
TBoxSize LabelMeasureBox(const TRect& attachRect, int32_t maxWidth, int32_t maxHeight);
// The label's size for a measured caption box: RoundHalfUp of each side, plus 1.
struct TIntSize {
  int32_t Width = 0;
  int32_t Height = 0;
};
TIntSize LabelSizeForCaption(double captionWidth, double captionHeight);
