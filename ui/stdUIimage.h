// TstdUIimage: one skin picture in a container, drawn in one of four styles: at its own size
// (cropped), tiled, stretched, or as a nine-grid frame whose borders keep their size. It reports
// the mouse through the container's shared events (enter, move, down, up, click, double click,
// leave) and can show a hover tip.
//
// RectRedraw paints exactly the pixels Redraw would paint inside the rectangle and touches only
// the tiles and nine-grid pieces that meet it, so a small repaint over a large background is cheap.
#pragma once

#include "platform/Timer.h"
#include "ui/KeptDraws.h"
#include "ui/stdUIParamsElement.h"
#include "ui/stdUItooltip.h"

#include <memory>
#include <vector>

struct TstdUIImageParams {
  std::wstring Name;
  HWND HostHandle = nullptr;              // not owned: the container's host window
  std::shared_ptr<Gdiplus::Image> Image;  // the picture (shared)
  int32_t Top = 0, Left = 0, Width = 0, height = 0;  // container coordinates
  TstdUIImageDrawStyle DrawStyle = EnumStretch;
  TRect GridRect;  // nine-grid cut in picture coordinates (EnumGrid)
  bool Visible = true;
  bool Entered = false;
  bool ShowTip = true;
  std::wstring TipText;
  int32_t TipDelay = 500;  // ms of hovering before the tip shows
};

class TstdUIimage : public TstdUIContainerElement<TstdUIImageParams> {
 public:
  explicit TstdUIimage(IstdUIContainer* container);  // container: not owned
  ~TstdUIimage() override;

  // Writes store only; the owner repaints (Refresh, or Move with bRefresh).
  TstdUIImageDrawStyle DrawStyle() const { return params_.DrawStyle; }
  void SetDrawStyle(TstdUIImageDrawStyle v) { params_.DrawStyle = v; }
  TRect GridRect() const { return params_.GridRect; }
  void SetGridRect(const TRect& v) { params_.GridRect = v; }
  // True: (re)makes the tip with the current text. False: destroys the tip.
  bool ShowTip() const override { return params_.ShowTip; }
  void SetShowTip(bool v) override;
  // Stores the text; with ShowTip, makes or rebuilds the tip.
  std::wstring TipText() const override { return params_.TipText; }
  void SetTipText(const std::wstring& text) override;
  intptr_t Tag = 0;  // for the owner

  uint8_t GetKind() const override { return kindImage; }
  void Redraw() override;
  void RectRedraw(const TRect& destRect) override;
  void EventMouseMsg(TWMMouse& pMouse) override;
  void Move(int32_t aLeft, int32_t aTop, int32_t aWidth, int32_t aHeight, bool bRefresh) override;

  // While on, a picture stretched along its width alone is painted from its repeated columns
  // (see below): a fraction of a stretch's cost, with pixels that may differ from a stretch at a
  // seam. A window turns it on while the user drags its border and off when the drag ends, and
  // then repaints at full quality.
  void SetQuickStretch(bool on);
  bool QuickStretch() const { return quickStretch_; }
  // While QuickStretch is on and its repeated columns were found (by a paint) for its picture,
  // height, style and grid: how many columns at its left (head) and right (tail) end are not the
  // middle one. anyWidth: it is painted from them (opaque), so a width change moves the tail with
  // the right end and leaves the rest in place; otherwise (a picture that blends, stretched as
  // ever) they hold at its present width only. False when not known.
  bool QuickColumns(int32_t& head, int32_t& tail, bool& anyWidth) const;

  // On: a whole paint onto the container's own pixels where they hold one opaque colour is kept
  // with everything that decides its pixels (picture, size, place, style, grid, the graphics'
  // modes, the surface's size, that colour; ui/KeptDraws), and painting the same way again copies
  // it back. For a large stretched background whose window goes back and forth between a few
  // sizes (maximise and restore): the stretch is drawn once per size.
  void SetKeepWholeDraws(bool on);
  size_t KeptDrawCount() const { return keptDraws_.Count(); }
  // How many whole draws were made from the picture's two ends so far (see DrawnFromEnds).
  uint32_t DrawsFromEnds() const { return drawsFromEnds_; }

  // The leave/tip timer's tick (public so a test can step it).
  void LeaveTimerTick();
  bool LeaveTimerRunning() const { return leaveTimer_.Enabled(); }
  const TstdUItooltip* Tip() const { return tip_.get(); }  // null until made

 private:
  // Paints the part of the picture inside clip (container coordinates).
  void Paint(const TRect& clip);
  // Draws the picture in its style with the element's top-left corner at (left, top).
  void DrawPicture(Gdiplus::Graphics* g, int32_t left, int32_t top, const TRect& clip);
  // The picture as the element shows it, drawn once at the element's size and copied 1:1 on
  // each paint, so a small repaint over a large stretched background costs only its own pixels.
  // Rebuilt when the picture, the size, the style or the grid changes, on the first paint of a
  // part of the element (clip, container coordinates); null for a paint of the whole element
  // while there is none, and when it cannot be made (the picture is then drawn directly, with
  // the same pixels).
  Gdiplus::Image* Rendered(Gdiplus::Graphics* target, const TRect& clip);

  TTimer leaveTimer_;                   // owned: stops with the element
  int32_t enterTime_ = 0;               // message time hovering began
  int32_t downTime_ = 0;                // message time of the last press
  std::unique_ptr<TstdUItooltip> tip_;  // made on demand
  struct TRenderKey {
    Gdiplus::Image* Picture = nullptr;
    int32_t Width = 0, Height = 0;
    TstdUIImageDrawStyle Style = EnumStretch;
    TRect Grid;
    Gdiplus::InterpolationMode Interpolation = Gdiplus::InterpolationModeDefault;
    bool operator==(const TRenderKey& o) const {
      return Picture == o.Picture && Width == o.Width && Height == o.Height && Style == o.Style &&
             Grid == o.Grid && Interpolation == o.Interpolation;
    }
  };
  TRenderKey renderedKey_;
  TstdUISurface rendered_;  // derived from Params; see Rendered

  // A picture drawn at its own height but stretched in width (the title band's nine-grid) shows
  // columns that repeat: its pixels at a width are a head, one middle column repeated, and a
  // tail. With QuickStretch they are found once (per picture, height, style, grid and
  // interpolation) from one full draw whose every pixel is opaque, and a paint at any other width
  // is a copy of rows instead of a stretch. The filter's seams at the pieces' edges can fall on
  // other columns at another width, so this is for the steps of a drag only.
  // A draw that leaves pixels uncovered (GDI+ leaves a column clear between the 150 % band's
  // pieces, at some widths only) is opaque over the container's opaque back colour: its columns
  // are then found over that colour, and painted only where the surface shows nothing but that
  // colour (over anything else the picture is drawn as usual until the drag ends).
  bool quickStretch_ = false;
  struct TRepeatedColumns {
    TRenderKey Key;  // Width left 0: valid for every width of at least Head + Tail
    bool Valid = false;
    int32_t Head = 0, Tail = 0;
    bool Opaque = false;     // every pixel: it can be painted as a copy
    bool OverUnder = false;  // found drawn over Under (opaque), valid only over that colour
    uint32_t Under = 0;
    int32_t FoundWidth = 0;  // the width they were found at
    std::vector<uint32_t> HeadPixels, Middle, TailPixels;  // row by row
  };
  // Paints clip (container coordinates) from the repeated columns; false when they do not apply.
  bool PaintRepeated(Gdiplus::Graphics* g, const TRect& clip);
  // Finds the repeated columns for the current key (once per key).
  const TRepeatedColumns& RepeatedColumns(Gdiplus::Graphics* target);
  // The picture drawn alone at width x Height onto transparency, row by row (empty on failure).
  std::vector<uint32_t> DrawnAlone(Gdiplus::Graphics* target, int32_t width);
  // The same onto a surface like the container's filled with the opaque colour under.
  std::vector<uint32_t> DrawnOver(Gdiplus::Graphics* target, int32_t width, uint32_t under);
  // The opaque colour the container clears to, 0 when it has none.
  uint32_t OpaqueBackColor() const;
  TRepeatedColumns repeated_;

  bool keepWholeDraws_ = false;
  TKeptDraws keptDraws_;
  // The picture the kept draws show, held so that its address stands for no other picture.
  std::shared_ptr<Gdiplus::Image> keptPicture_;
  // For a paint of the whole element (clip) with g onto the container's own pixels over one
  // opaque colour: the key of the draw, the surface's pixels and the part of the surface the
  // element covers. False when the draw cannot be kept or copied.
  bool WholeDrawKey(Gdiplus::Graphics* g, const TRect& clip, TKeptDraws::TKey& key,
                    uint32_t*& bits, size_t& stride, TRect& area);
  // A picture stretched along its width alone shows the same columns all along its middle:
  // its whole draw at a new width is its two ends drawn by GDI+ at that width (each onto a
  // narrow surface that holds only them, so the stretch costs their pixels alone) and the
  // column where they meet repeated between them. `out` receives area's pixels; false when the
  // ends do not meet in one repeated column (then the picture is drawn whole, as ever).
  bool DrawnFromEnds(Gdiplus::Graphics* g, const TRect& area, uint32_t under,
                     std::vector<uint32_t>& out);
  // Drawing from the ends is used only after it gave, at one width, exactly what the whole draw
  // gave, for everything else in the key alike (picture, height, style, grid, modes, colour).
  TKeptDraws::TKey endsKey_{};
  bool endsChecked_ = false, endsTrusted_ = false;
  uint32_t drawsFromEnds_ = 0;
};
