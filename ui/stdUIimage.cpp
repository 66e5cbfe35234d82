/*
 * Paints one picture element and turns mouse messages into hover, leave and tip handling. A paint
 * tries the cheap routes first: the repeated columns of a quick stretch, then a kept copy of an
 * identical whole draw, then the cached rendering, then assembly from the two ends, and last a
 * plain GDI+ draw. Each shortcut falls back to the next when its conditions fail. The routes end
 * in the same style switch, DrawPicture, which reads the size from params_, so helpers that need
 * another width swap it in briefly. Routes that touch pixel memory directly flush GDI+ before they
 * read or lock the pixels.
 */
#include "ui/stdUIimage.h"

#include "platform/MessageTime.h"
#include "ui/PixelRows.h"
#include "ui/stdUIElementLogic.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

// Places in a whole draw's key (WholeDrawKey) that drawing from the ends reads or leaves out.
constexpr size_t kKeyWidth = 0, kKeySurfaceWidth = 15, kKeyUnder = 17;

}  // namespace

// The timer is tied to the container's owner form, or to none when there is no container. Its
// callback captures this, which is sound because the timer is a member and goes with the element.
TstdUIimage::TstdUIimage(IstdUIContainer* container)
    : TstdUIContainerElement(container), leaveTimer_(container ? container->GetOwnerForm() : nullptr) {
  leaveTimer_.SetInterval(50);
  leaveTimer_.OnTimer = [this] { LeaveTimerTick(); };
}

TstdUIimage::~TstdUIimage() = default;

// The text is stored even while tips are off, so that SetShowTip(true) can later build the tip
// from it by calling back into this method.
void TstdUIimage::SetTipText(const std::wstring& text) {
  params_.TipText = text;
  if (!params_.ShowTip) return;
  if (!tip_) tip_ = std::make_unique<TstdUItooltip>();
  CreateElementTip(*tip_, text);
}

void TstdUIimage::SetShowTip(bool v) {
  params_.ShowTip = v;
  if (v)
    SetTipText(params_.TipText);
  else
    tip_.reset();
}

void TstdUIimage::Redraw() { Paint(GetRect()); }

// The rectangle is cut to the element first, so one that covers the whole element equals GetRect()
// and counts as a whole paint in WholeDrawKey and Rendered.
void TstdUIimage::RectRedraw(const TRect& destRect) {
  Paint(RectIntersection(GetRect(), destRect));
}

// Tries the routes in order of preference and stops at the first that paints. Without a graphics,
// a picture or visibility it leaves the surface as it is.
void TstdUIimage::Paint(const TRect& clip) {
  Gdiplus::Graphics* g = Graphics();
  if (!params_.Visible || !g || !params_.Image) return;
  if (!RectNotEmpty(clip)) return;
  if (quickStretch_ && PaintRepeated(g, clip)) return;
  TKeptDraws::TKey key{};
  uint32_t* bits = nullptr;
  size_t stride = 0;
  TRect area;
  // Only where the picture would be drawn directly (a whole paint copies the picture rendered
  // for a partial repaint at this size instead, whose half-transparent pixels may differ).
  const TRenderKey renderKey{params_.Image.get(), params_.Width,    params_.height,
                             params_.DrawStyle,   params_.GridRect, g->GetInterpolationMode()};
  const bool keyed = keepWholeDraws_ && !(rendered_.Image && renderKey == renderedKey_) &&
                     WholeDrawKey(g, clip, key, bits, stride, area);
  // Address of the area's first pixel; stride counts pixels, not bytes. With Top 2, Left 5 and a
  // stride of 100 the offset is 205.
  uint32_t* const areaBits =
      keyed ? bits + static_cast<size_t>(area.Top) * stride + area.Left : nullptr;
  if (keyed) {
    // Kept pixels are packed without gaps, so their stride is the area's width while the surface
    // keeps its own.
    if (const uint32_t* kept = keptDraws_.Find(key, area.Width(), area.Height())) {
      CopyRows(areaBits, stride, kept, static_cast<size_t>(area.Width()), area.Width(),
               area.Height());
      return;
    }
  }
  // When keyed is true this yields null, because the clip is the whole element and no matching
  // copy exists; control then goes on to the routes below. Otherwise the copy has the element's
  // size and is drawn without scaling.
  if (Gdiplus::Image* rendered = Rendered(g, clip)) {
    const TSizeRect whole{0, 0, params_.Width, params_.height};
    DrawPieceClipped(g, rendered, whole, {params_.Left, params_.Top, params_.Width, params_.height},
                     clip);
    return;
  }
  // Widths left out: the key of drawing from the ends.
  TKeptDraws::TKey endsKey = key;
  // Zeroing both widths lets a check made at width 1000 also serve width 1200, provided every
  // other entry in the key is equal.
  endsKey[kKeyWidth] = endsKey[kKeySurfaceWidth] = 0;
  const bool endsKnown = keyed && endsChecked_ && endsKey == endsKey_;
  std::vector<uint32_t> fromEnds;
  const int32_t w = area.Width(), h = area.Height();
  const uint32_t under = static_cast<uint32_t>(key[kKeyUnder]);
  if (endsKnown && endsTrusted_ && DrawnFromEnds(g, area, under, fromEnds)) {
    CopyRows(areaBits, stride, fromEnds.data(), static_cast<size_t>(w), w, h);
    // Kept under the full key, widths included, so the next paint at this size is found at the top
    // and needs no ends.
    keptDraws_.Keep(key, areaBits, stride, w, h);
    ++drawsFromEnds_;
    return;
  }
  DrawPicture(g, params_.Left, params_.Top, clip);
  if (keyed) {
    // GDI+ may still hold drawing in a batch; the pixels are read straight from memory next, so it
    // has to be finished first.
    g->Flush(Gdiplus::FlushIntentionSync);
    keptDraws_.Keep(key, areaBits, stride, w, h);
    if (!endsKnown) {
      // Checked once against this whole draw: only an exact match lets later widths be drawn
      // from the ends.
      bool same = DrawnFromEnds(g, area, under, fromEnds);
      for (int32_t y = 0; same && y < h; ++y)
        same = std::memcmp(areaBits + static_cast<size_t>(y) * stride,
                           &fromEnds[static_cast<size_t>(y) * w], static_cast<size_t>(w) * 4) == 0;
      // A failed comparison is remembered too, so the ends are not tried again on each new width.
      // Only one key's result is held: a different height or colour under the picture replaces it.
      endsKey_ = endsKey;
      endsChecked_ = true;
      endsTrusted_ = same;
    }
  }
}

// Builds the area's pixels from two 16-column draws. At width 1000 the result is 16 columns of
// head, 968 copies of head column 15 and 16 columns of tail. Nothing is written to the surface
// here; the caller copies or compares the result.
bool TstdUIimage::DrawnFromEnds(Gdiplus::Graphics* g, const TRect& area, uint32_t under,
                                std::vector<uint32_t>& out) {
  // The minimum width of 4 * kEnd, 64 columns, keeps the two ends apart with at least 32 columns
  // between them.
  constexpr int32_t kEnd = 16, kSame = kEnd / 2;
  const int32_t w = area.Width(), h = area.Height();
  // From the surface's top-left corner, at the picture's own height, stretched or a grid: the
  // left end is drawn where the whole draw puts it, with no transform of its own.
  if (params_.Left != 0 || params_.Top != 0 || area.Left != 0 || area.Top != 0 || w < 4 * kEnd ||
      h <= 0 || params_.height != static_cast<int32_t>(params_.Image->GetHeight()) ||
      (params_.DrawStyle != EnumStretch && params_.DrawStyle != EnumGrid))
    return false;
  // One end, columns [from, from + kEnd) of the surface, onto a surface of its own filled with
  // the colour under the picture, with the graphics' modes.
  auto drawEnd = [&](int32_t from, std::vector<uint32_t>& px) {
    std::shared_ptr<TDibBuffer> buffer;
    TstdUISurface s = MakeSurfaceIn(buffer, kEnd, h, under);
    if (!s.Graphics) return false;
    Gdiplus::Graphics* e = s.Graphics.get();
    e->SetInterpolationMode(g->GetInterpolationMode());
    e->SetSmoothingMode(g->GetSmoothingMode());
    e->SetPixelOffsetMode(g->GetPixelOffsetMode());
    e->SetCompositingQuality(g->GetCompositingQuality());
    e->SetPageUnit(g->GetPageUnit());
    e->SetPageScale(g->GetPageScale());
    // Moves surface column `from` to column 0 of the narrow surface. For width 1000 the tail uses
    // from = 984, so columns 984 to 999 land on 0 to 15.
    if (from) e->TranslateTransform(static_cast<Gdiplus::REAL>(-from), 0);
    // The picture is still laid out over the element's full rectangle, so the scaling is that of
    // the real width; the narrow surface merely cuts off the rest.
    DrawPicture(e, params_.Left, params_.Top, GetRect());
    e->Flush(Gdiplus::FlushIntentionSync);
    size_t stride = 0;
    const uint32_t* bits = SurfaceBufferBits(buffer.get(), &stride);
    if (!bits) return false;
    px.resize(static_cast<size_t>(kEnd) * h);
    CopyRows(px.data(), kEnd, bits, stride, kEnd, h);
    return true;
  };
  std::vector<uint32_t> head, tail;
  if (!drawEnd(0, head) || !drawEnd(w - kEnd, tail)) return false;
  // The stretch's edges have died out well inside each end: the inner halves of both ends are
  // one column, the same at both.
  for (int32_t y = 0; y < h; ++y) {
    const uint32_t* hr = &head[static_cast<size_t>(y) * kEnd];
    const uint32_t* tr = &tail[static_cast<size_t>(y) * kEnd];
    // Each row has its own middle colour. At width 1000, head columns 8 to 15 and tail columns 984
    // to 991 must all hold it, or the caller has to draw the picture whole.
    const uint32_t middle = hr[kEnd - 1];
    for (int32_t x = kSame; x < kEnd; ++x)
      if (hr[x] != middle) return false;
    for (int32_t x = 0; x < kSame; ++x)
      if (tr[x] != middle) return false;
  }
  // The buffer is as large as the whole area; if memory runs out, returning false lets the caller
  // draw directly instead.
  try {
    out.resize(static_cast<size_t>(w) * h);
  } catch (const std::bad_alloc&) {
    return false;
  }
  for (int32_t y = 0; y < h; ++y) {
    uint32_t* row = &out[static_cast<size_t>(y) * w];
    const uint32_t* hr = &head[static_cast<size_t>(y) * kEnd];
    CopyRows(row, 0, hr, 0, kEnd, 1);
    FillRows(row + kEnd, 0, hr[kEnd - 1], w - 2 * kEnd, 1);
    CopyRows(row + w - kEnd, 0, &tail[static_cast<size_t>(y) * kEnd], 0, kEnd, 1);
  }
  return true;
}

// Decides whether a paint can be reproduced by copying pixels, and if so fills in the key and the
// place to copy to. Each test rules out something that affects the result but is not recorded in
// the key.
bool TstdUIimage::WholeDrawKey(Gdiplus::Graphics* g, const TRect& clip, TKeptDraws::TKey& key,
                               uint32_t*& bits, size_t& stride, TRect& area) {
  if (!container_ || !(clip == GetRect())) return false;
  bits = container_->SurfacePixels(&stride);  // null unless GDI+ would blend onto own pixels
  if (!bits) return false;
  const TRect attach = container_->AttachRect();
  // The element may reach past the surface. Only the covered part is read, kept and copied, which
  // is why the surface's size belongs in the key.
  area = RectIntersection(clip, {0, 0, attach.Width(), attach.Height()});
  if (!RectNotEmpty(area)) return false;
  // Nothing of a caller's may shape the draw: no transform, no clip.
  Gdiplus::Matrix transform;
  Gdiplus::Region region;
  if (g->GetTransform(&transform) != Gdiplus::Ok || !transform.IsIdentity() ||
      g->GetClip(&region) != Gdiplus::Ok || !region.IsInfinite(g))
    return false;
  // Under the element one opaque colour: the draw's pixels depend on that colour alone.
  const uint32_t under = bits[static_cast<size_t>(area.Top) * stride + area.Left];
  // The top byte is alpha, so only 0xFF is opaque. The loop below then compares the whole area
  // with this first pixel and gives up at the first difference.
  if ((under >> 24) != 0xFF) return false;
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    const uint32_t* row = bits + static_cast<size_t>(y) * stride;
    for (int32_t x = area.Left; x < area.Right; ++x)
      if (row[x] != under) return false;
  }
  // The key holds the picture's dimensions but not its identity, so a change of picture must empty
  // the store before the caller looks anything up.
  if (params_.Image != keptPicture_) {
    keptDraws_.Clear();
    keptPicture_ = params_.Image;
  }
  // The order of the entries below matters: inserting or moving one means adjusting the place
  // constants at the top. The page scale is stored as a whole number, so 1.5 becomes 98304.
  const TRect& grid = params_.GridRect;
  // (kKeyWidth, kKeySurfaceWidth and kKeyUnder name places in this list.)
  key = {params_.Width,
         params_.height,
         params_.Left,
         params_.Top,
         static_cast<int64_t>(params_.DrawStyle),
         grid.Left,
         grid.Top,
         grid.Right,
         grid.Bottom,
         static_cast<int64_t>(g->GetInterpolationMode()),
         static_cast<int64_t>(g->GetSmoothingMode()),
         static_cast<int64_t>(g->GetPixelOffsetMode()),
         static_cast<int64_t>(g->GetCompositingQuality()),
         static_cast<int64_t>(g->GetPageUnit()),
         static_cast<int64_t>(g->GetPageScale() * 65536.0f),
         attach.Width(),
         attach.Height(),
         static_cast<int64_t>(under),
         static_cast<int64_t>(params_.Image->GetWidth()),
         static_cast<int64_t>(params_.Image->GetHeight())};
  return true;
}

// Turning this off releases the kept pixels and the hold on the picture. Turning it on draws
// nothing; the store fills at later whole paints.
void TstdUIimage::SetKeepWholeDraws(bool on) {
  keepWholeDraws_ = on;
  if (!on) {
    keptDraws_.Clear();
    keptPicture_.reset();
  }
}

// Returns the cached rendering, making it only for a partial repaint. The key has no position,
// because the copy is drawn from (0, 0); moving the element keeps it valid.
Gdiplus::Image* TstdUIimage::Rendered(Gdiplus::Graphics* target, const TRect& clip) {
  // Large elements are drawn directly rather than kept twice in memory.
  constexpr int64_t kMaxPixels = 4096 * 1024;
  const TRenderKey key{params_.Image.get(), params_.Width,    params_.height,
                       params_.DrawStyle,   params_.GridRect, target->GetInterpolationMode()};
  if (rendered_.Image && key == renderedKey_) return rendered_.Image.get();
  // The old copy goes before the new one is attempted, and the key is recorded even if none is
  // made. That is why a hit requires both an image and an equal key.
  rendered_ = TstdUISurface();
  renderedKey_ = key;
  // A paint of the whole element gains nothing from the copy: drawing it directly costs less than
  // rendering it once and copying it. A window being resized paints its band whole at a new size
  // on every step, so the copy is made only when a part of the element is repainted.
  if (clip == GetRect()) return nullptr;
  // The product is taken in 64 bits so large sizes cannot overflow. An element of 4096 by 1024 is
  // still cached, one a column wider is not.
  if (static_cast<int64_t>(params_.Width) * params_.height > kMaxPixels) return nullptr;
  TstdUISurface s = MakeSurface(params_.Width, params_.height);
  if (!s.Graphics) return nullptr;
  // Starting from full transparency lets places the picture leaves uncovered show what lies
  // beneath when the copy is drawn.
  s.Graphics->Clear(Gdiplus::Color(0, 0, 0, 0));
  s.Graphics->SetInterpolationMode(target->GetInterpolationMode());
  s.Graphics->SetSmoothingMode(target->GetSmoothingMode());
  DrawPicture(s.Graphics.get(), 0, 0, {0, 0, params_.Width, params_.height});
  rendered_ = std::move(s);
  return rendered_.Image.get();
}

std::vector<uint32_t> TstdUIimage::DrawnAlone(Gdiplus::Graphics* target, int32_t width) {
  std::vector<uint32_t> out;
  TstdUISurface s = MakeSurface(width, params_.height);
  if (!s.Graphics) return out;
  s.Graphics->Clear(Gdiplus::Color(0, 0, 0, 0));
  s.Graphics->SetInterpolationMode(target->GetInterpolationMode());
  s.Graphics->SetSmoothingMode(target->GetSmoothingMode());
  // DrawPicture takes its width from params_, so the requested width is put there for the one call
  // and the real one restored straight after.
  const int32_t savedWidth = params_.Width;
  params_.Width = width;
  DrawPicture(s.Graphics.get(), 0, 0, {0, 0, width, params_.height});
  params_.Width = savedWidth;
  s.Graphics->Flush(Gdiplus::FlushIntentionSync);
  auto* bmp = static_cast<Gdiplus::Bitmap*>(s.Image.get());
  Gdiplus::Rect all(0, 0, width, params_.height);
  Gdiplus::BitmapData data;
  if (bmp->LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok)
    return out;
  out.resize(static_cast<size_t>(width) * params_.height);
  // Rows are copied one at a time because the locked stride is in bytes and need not equal width *
  // 4.
  for (int32_t y = 0; y < params_.height; ++y)
    memcpy(&out[static_cast<size_t>(y) * width], static_cast<BYTE*>(data.Scan0) + y * data.Stride,
           static_cast<size_t>(width) * 4);
  bmp->UnlockBits(&data);
  return out;
}

// Unlike DrawnAlone, this starts from the colour `under`, so translucent or uncovered pixels come
// out already blended with it. An empty result means failure.
std::vector<uint32_t> TstdUIimage::DrawnOver(Gdiplus::Graphics* target, int32_t width,
                                             uint32_t under) {
  std::vector<uint32_t> out;
  std::shared_ptr<TDibBuffer> buffer;
  TstdUISurface s = MakeSurfaceIn(buffer, width, params_.height, under);
  if (!s.Graphics) return out;
  Gdiplus::Graphics* e = s.Graphics.get();
  e->SetInterpolationMode(target->GetInterpolationMode());
  e->SetSmoothingMode(target->GetSmoothingMode());
  e->SetPixelOffsetMode(target->GetPixelOffsetMode());
  e->SetCompositingQuality(target->GetCompositingQuality());
  // The same temporary width swap as in DrawnAlone; it must be undone before any return.
  const int32_t savedWidth = params_.Width;
  params_.Width = width;
  DrawPicture(e, 0, 0, {0, 0, width, params_.height});
  params_.Width = savedWidth;
  e->Flush(Gdiplus::FlushIntentionSync);
  size_t stride = 0;
  const uint32_t* bits = SurfaceBufferBits(buffer.get(), &stride);
  if (!bits) return out;
  out.resize(static_cast<size_t>(width) * params_.height);
  CopyRows(out.data(), static_cast<size_t>(width), bits, stride, width, params_.height);
  return out;
}

// Zero can stand for "none" because an opaque colour has 0xFF in its top byte: 0xFF202020 is
// returned as it is, 0x80202020 gives 0.
uint32_t TstdUIimage::OpaqueBackColor() const {
  const uint32_t back = container_ ? container_->BackColor() : 0;
  return (back >> 24) == 0xFF ? back : 0;
}

// Draws the picture once at the present width and searches outward from its centre for equal
// columns. The reference returned is to repeated_, so later changes to that member show through
// it.
const TstdUIimage::TRepeatedColumns& TstdUIimage::RepeatedColumns(Gdiplus::Graphics* target) {
  const TRenderKey key{params_.Image.get(), 0, params_.height, params_.DrawStyle,
                       params_.GridRect, target->GetInterpolationMode()};
  // An unsuccessful search is cached as well, so an unsuitable picture is not measured on each
  // paint. Columns found over the back colour also expire when that colour changes.
  if (key == repeated_.Key && (!repeated_.OverUnder || repeated_.Under == OpaqueBackColor()))
    return repeated_;
  repeated_ = TRepeatedColumns();
  repeated_.Key = key;
  const int32_t h = params_.height;
  // Stretched along the width alone: drawn at the picture's height, as a stretch or a grid.
  if (!params_.Image || h <= 0 || h != static_cast<int32_t>(params_.Image->GetHeight()) ||
      (params_.DrawStyle != EnumStretch && params_.DrawStyle != EnumGrid) || params_.Width < 64)
    return repeated_;
  const int32_t w1 = params_.Width;
  std::vector<uint32_t> a = DrawnAlone(target, w1);
  if (a.empty()) return repeated_;
  // Blended over the back, it cannot be painted as a plain copy; its columns still repeat.
  repeated_.Opaque = true;
  for (uint32_t p : a) repeated_.Opaque = repeated_.Opaque && (p >> 24) == 0xFF;
  // The second draw replaces the first one's pixels, so the search below runs on blended, opaque
  // columns. If it fails, the columns are still recorded but with Opaque false, and PaintRepeated
  // declines them.
  if (!repeated_.Opaque && OpaqueBackColor()) {
    std::vector<uint32_t> over = DrawnOver(target, w1, OpaqueBackColor());
    if (!over.empty()) {
      a = std::move(over);
      repeated_.Opaque = repeated_.OverUnder = true;
      repeated_.Under = OpaqueBackColor();
    }
  }
  repeated_.FoundWidth = w1;
  auto column = [&](const std::vector<uint32_t>& px, int32_t w, int32_t x, int32_t y) {
    return px[static_cast<size_t>(y) * w + x];
  };
  auto sameColumns = [&](int32_t x1, int32_t x2) {
    for (int32_t y = 0; y < h; ++y)
      if (column(a, w1, x1, y) != column(a, w1, x2, y)) return false;
    return true;
  };
  // With width 100 the search starts at column 50; if columns 20 to 79 equal it, Head is 20,
  // tailStart is 80 and Tail is 20. A picture whose columns are all alike gives 0 and 0. With no
  // repetition the ends take up every column but the middle one.
  const int32_t mid = w1 / 2;
  int32_t head = mid, tailStart = mid + 1;
  while (head > 0 && sameColumns(head - 1, mid)) --head;
  while (tailStart < w1 && sameColumns(tailStart, mid)) ++tailStart;
  const int32_t tail = w1 - tailStart;
  repeated_.Head = head;
  repeated_.Tail = tail;
  // Stored row by row to match the lookup in PaintRepeated: head pixel (x, y) is at y * Head + x,
  // and Middle has one pixel per row.
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < head; ++x) repeated_.HeadPixels.push_back(column(a, w1, x, y));
    repeated_.Middle.push_back(column(a, w1, mid, y));
    for (int32_t x = tailStart; x < w1; ++x) repeated_.TailPixels.push_back(column(a, w1, x, y));
  }
  repeated_.Valid = true;
  return repeated_;
}

// Writes the pixels straight into the container's bitmap. True means the paint is finished, false
// that the caller must go on to another route.
bool TstdUIimage::PaintRepeated(Gdiplus::Graphics* g, const TRect& clip) {
  auto* surface = static_cast<Gdiplus::Bitmap*>(container_ ? container_->Image().get() : nullptr);
  if (!surface || !params_.Image) return false;
  const TRepeatedColumns& r = RepeatedColumns(g);
  // Below Head + Tail the two ends would overlap, so with 20 columns each, widths under 40 are
  // drawn the usual way.
  if (!r.Valid || !r.Opaque || params_.Width < r.Head + r.Tail) return false;
  // The part of clip on the surface; the copy does not go through the graphics' clip.
  const TRect c = RectIntersection(
      clip, {0, 0, static_cast<int32_t>(surface->GetWidth()),
             static_cast<int32_t>(surface->GetHeight())});
  // Nothing of the clip lies on the surface, so there is nothing to paint and the other routes
  // need not be tried.
  if (!RectNotEmpty(c)) return true;
  // Drawing still waiting in the graphics must reach the bitmap before it is locked, or it would
  // be missed by the check below or land on top of the copy.
  g->Flush(Gdiplus::FlushIntentionSync);
  Gdiplus::Rect area(c.Left, c.Top, c.Width(), c.Height());
  Gdiplus::BitmapData data;
  if (surface->LockBits(&area, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite,
                        PixelFormat32bppARGB, &data) != Gdiplus::Ok)
    return false;
  // Found over the back colour: only where nothing else was painted under the picture.
  for (int32_t y = 0; r.OverUnder && y < c.Height(); ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<BYTE*>(data.Scan0) +
                                                        y * data.Stride);
    for (int32_t x = 0; x < c.Width(); ++x)
      if (row[x] != r.Under) {
        // The bitmap must be unlocked before returning, since the caller draws on it next.
        // Clearing Valid makes later paints skip this route without locking and scanning again.
        surface->UnlockBits(&data);
        repeated_.Valid = false;  // drawn as usual for the rest of the drag
        return false;
      }
  }
  // The tail follows the right edge. At width 300 with a Tail of 20 it starts at 280, so element
  // column 290 takes tail column 10 and anything from Head to 279 takes the middle pixel of its
  // row.
  const int32_t tailStart = params_.Width - r.Tail;
  for (int32_t y = c.Top; y < c.Bottom; ++y) {
    const int32_t py = y - params_.Top;
    auto* row = reinterpret_cast<uint32_t*>(static_cast<BYTE*>(data.Scan0) +
                                            (y - c.Top) * data.Stride);
    for (int32_t x = c.Left; x < c.Right; ++x) {
      const int32_t px = x - params_.Left;
      row[x - c.Left] = px < r.Head ? r.HeadPixels[static_cast<size_t>(py) * r.Head + px]
                        : px >= tailStart
                            ? r.TailPixels[static_cast<size_t>(py) * r.Tail + (px - tailStart)]
                            : r.Middle[py];
    }
  }
  surface->UnlockBits(&data);
  return true;
}

// Here left and top give the position on the target while the size comes from params_; clip is in
// the target's coordinates. The picture must not be null, which callers check beforehand.
void TstdUIimage::DrawPicture(Gdiplus::Graphics* g, int32_t left, int32_t top, const TRect& clip) {
  Gdiplus::Image* image = params_.Image.get();
  const int32_t W = static_cast<int32_t>(image->GetWidth());
  const int32_t H = static_cast<int32_t>(image->GetHeight());
  const TSizeRect bounds{left, top, params_.Width, params_.height};
  const TRect rect{left, top, left + params_.Width, top + params_.height};
  switch (params_.DrawStyle) {
    case Enumartwork: {
      // At its own size, cut off at the bounds.
      const int32_t w = std::min(W, bounds.Width), h = std::min(H, bounds.Height);
      DrawPieceClipped(g, image, {0, 0, w, h}, {bounds.X, bounds.Y, w, h}, clip);
      break;
    }
    case EnumTilesMap:
      for (const TImagePiece& tile : TilePieces(rect, W, H))
        DrawPieceClipped(g, image, tile.Src, tile.Dst, clip);
      break;
    case EnumGrid:
      for (const TImagePiece& piece : NineGridPieces({0, 0, W, H}, rect, params_.GridRect))
        DrawPieceClipped(g, image, piece.Src, piece.Dst, clip);
      break;
    case EnumStretch:
    default:
      DrawPieceClipped(g, image, {0, 0, W, H}, bounds, clip);
      break;
  }
}

void TstdUIimage::EventMouseMsg(TWMMouse& pMouse) {
  if (!container_) return;
  if (pMouse.Msg == WM_MOUSEMOVE) {
    // Entered limits the enter event to one per hover. It is set even while the element is
    // invisible, so becoming visible under a resting cursor raises no late enter event.
    if (!params_.Entered) {
      params_.Entered = true;
      enterTime_ = CurrentMessageTime();
      if (params_.Visible && container_->GetOnMouseEnter())
        container_->GetOnMouseEnter()(this, params_.Name);
    }
    // Leaving is noticed by the timer's polling, not by a message handled here, so each move makes
    // sure the timer is running.
    leaveTimer_.SetEnabled(true);
    if (container_->GetOnMouseMove()) {
      TPoint p = ElementPoint(container_, pMouse, params_.Left, params_.Top);
      container_->GetOnMouseMove()(this, params_.Name, ShiftOfMouse(pMouse), p.X, p.Y);
    }
    return;
  }
  ReportElementButton(container_, this, pMouse, params_.Left, params_.Top, downTime_, true);
}

// Polls the cursor while the element is hovered. Once the cursor is gone, the tick stops its own
// timer, hides the tip and reports the leave; the next mouse move starts the timer again.
void TstdUIimage::LeaveTimerTick() {
  if (!IsMouseOver()) {
    leaveTimer_.SetEnabled(false);
    if (params_.ShowTip && tip_ && tip_->IsShowing()) tip_->Activate(false);
    if (params_.Entered) {
      // Cleared before the handler runs, so the handler already sees the hover as ended.
      params_.Entered = false;
      if (params_.Visible && container_ && container_->GetOnMouseLeave())
        container_->GetOnMouseLeave()(this, params_.Name);
    }
    return;
  }
  // The wait must exceed TipDelay: with 500 ms, the tip appears on the first tick after more than
  // 500 ms. The IsShowing test keeps later ticks from activating it again.
  if (params_.ShowTip && tip_ && !params_.TipText.empty() &&
      MessageTimeSpan(CurrentMessageTime(), enterTime_) > static_cast<uint32_t>(params_.TipDelay) &&
      !tip_->IsShowing())
    tip_->Activate(true);
}

// Only reports what an earlier paint found and never starts a search. It repeats the key and back
// colour tests of RepeatedColumns, so outdated columns are not handed out. On false, anyWidth may
// already have been written.
bool TstdUIimage::QuickColumns(int32_t& head, int32_t& tail, bool& anyWidth) const {
  Gdiplus::Graphics* g = Graphics();
  if (!quickStretch_ || !params_.Visible || !g || !params_.Image || !repeated_.Valid) return false;
  const TRenderKey key{params_.Image.get(), 0, params_.height, params_.DrawStyle,
                       params_.GridRect, g->GetInterpolationMode()};
  if (!(key == repeated_.Key) || params_.Width < repeated_.Head + repeated_.Tail ||
      (repeated_.OverUnder && repeated_.Under != OpaqueBackColor()))
    return false;
  // Stretched, not copied: the columns hold at the width they were found at only.
  anyWidth = repeated_.Opaque;
  if (!anyWidth && params_.Width != repeated_.FoundWidth) return false;
  head = repeated_.Head;
  tail = repeated_.Tail;
  return true;
}

// Turning it off also forgets a search that failed or was given up, so the next drag starts
// afresh.
void TstdUIimage::SetQuickStretch(bool on) {
  quickStretch_ = on;
  if (!on) repeated_ = TRepeatedColumns();  // found again from the next drag's first draw
}

// A value of -1 leaves that coordinate unchanged: Move(-1, -1, 300, -1, true) alters only the
// width. It follows that -1 itself cannot be set as a position here.
void TstdUIimage::Move(int32_t aLeft, int32_t aTop, int32_t aWidth, int32_t aHeight,
                       bool bRefresh) {
  const TRect old = GetRect();
  if (aLeft != -1) params_.Left = aLeft;
  if (aTop != -1) params_.Top = aTop;
  if (aWidth != -1) params_.Width = aWidth;
  if (aHeight != -1) params_.height = aHeight;
  // The refresh covers the old and new rectangles together, so the area the element has left is
  // repainted too; hence the old one is taken before any change.
  if (bRefresh) RectRefresh(RectUnion(old, GetRect()));
}
