// The tab bar: layout, drawing on the bound surface and mouse handling of the tab set.
// Everything here is in the surface's own pixel space unless a name says otherwise.
#include "browser/stdBrowser.h"

#include "core/Dpi.h"
#include "ui/NineGrid.h"
#include "ui/PixelRows.h"
#include "ui/stdUIFont.h"
#include "ui/stdUIGraphics.h"

#include <algorithm>
#include <cstring>

namespace {

// One rounding rule for every source offset and cell width here, so looks cut from the same
// picture line up.
int R(double v) { return RoundHalfUp(v); }

// A missing picture counts as size 0, so the layout and the cell arithmetic need no null checks of
// their own.
int ImageWidth(const TGPImage& image) { return image ? static_cast<int>(image->GetWidth()) : 0; }
int ImageHeight(const TGPImage& image) {
  return image ? static_cast<int>(image->GetHeight()) : 0;
}

// Right and bottom are exclusive: x 10, y 5, size 16 x 16 becomes left 10, top 5, right 26, bottom
// 21. The loops and intersections below rely on that.
TRect EdgeRect(const TSizeRect& r) { return TRect{r.X, r.Y, r.X + r.Width, r.Y + r.Height}; }

// Copies src of image into dst at pixel scale (no smoothing across the cell's edges).
void CopyCell(Gdiplus::Graphics* g, Gdiplus::Image* image, const TSizeRect& src,
              const TSizeRect& dst) {
  if (!g || !image || src.Width <= 0 || src.Height <= 0 || dst.Width <= 0 || dst.Height <= 0) return;
  // The Graphics is shared with the drawing that follows, so both modes are put back at the end;
  // otherwise later stretched pictures would be sampled without a filter.
  Gdiplus::InterpolationMode oldMode = g->GetInterpolationMode();
  Gdiplus::PixelOffsetMode oldOffset = g->GetPixelOffsetMode();
  g->SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
  // Half offset makes nearest-neighbour sampling hit pixel centres. Without it a same-size copy
  // can come out shifted by half a pixel and pick up a line of the neighbouring cell.
  g->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  g->DrawImage(image, Gdiplus::Rect(dst.X, dst.Y, dst.Width, dst.Height), src.X, src.Y, src.Width,
               src.Height, Gdiplus::UnitPixel);
  g->SetInterpolationMode(oldMode);
  g->SetPixelOffsetMode(oldOffset);
}

// Draws src of image scaled into dst; the edge pixels are not faded by the filter.
void StretchCell(Gdiplus::Graphics* g, Gdiplus::Image* image, const Gdiplus::RectF& src,
                 const Gdiplus::RectF& dst) {
  if (!g || !image || src.Width <= 0 || src.Height <= 0 || dst.Width <= 0 || dst.Height <= 0) return;
  Gdiplus::ImageAttributes attrs;
  // Where the filter reads past the image's edge it now finds mirrored pixels instead of
  // transparent ones, which is what would fade the border.
  attrs.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
  g->DrawImage(image, dst, src.X, src.Y, src.Width, src.Height, Gdiplus::UnitPixel, &attrs);
}

// Part (x, 0, w, h) of image into dst; a part of dst's own size (the usual 16 x 16 frame or
// icon) is a plain copy.
void DrawPicturePart(Gdiplus::Graphics* g, Gdiplus::Image* image, double x, double w, double h,
                     const TSizeRect& dst) {
  // All three tests must hold for the copy: a 16 x 16 frame into a 16 x 16 rectangle is copied,
  // the same frame into 24 x 24 is stretched, and an x with a fraction is stretched too.
  if (w == dst.Width && h == dst.Height && x == static_cast<int>(x))
    CopyCell(g, image, {static_cast<int>(x), 0, dst.Width, dst.Height}, dst);
  else
    StretchCell(g, image, Gdiplus::RectF(x, 0, w, h),
                Gdiplus::RectF(dst.X, dst.Y, dst.Width, dst.Height));
}

// Frame `frame` (1..16) of the loading strip into dst.
void DrawLoadingFrame(Gdiplus::Graphics* g, Gdiplus::Image* frames, int frame,
                      const TSizeRect& dst) {
  if (!frames) return;
  double frameW = frames->GetWidth() / 16.0;
  // The start is rounded to a whole pixel, so only the sizes decide between copy and stretch. In a
  // strip 256 wide a frame is 16 wide, frame 1 starts at 0 and frame 16 at 240.
  DrawPicturePart(g, frames, R(frameW * (frame - 1)), frameW, frames->GetHeight(), dst);
}

}  // namespace

uint32_t TstdBrowser::Dpi() const { return container_ ? container_->Dpi() : kDefaultDpi; }

void TstdBrowser::BuildFonts() {
  const uint32_t dpi = Dpi();
  // Built for this DPI (without a usable family it is tried again, cheaply).
  if (InactiveFont.Font && fontsDpi_ == dpi) return;
  fontsDpi_ = dpi;
  const std::wstring face = IconTitleFaceName();
  // FontSize keeps its 96-DPI value of 12, and only the font object carries the scaled size: at
  // 144 DPI it is made for 18 pixels. Storing the scaled size back would scale it again at the
  // next build.
  auto build = [&](TstdFontType& f, uint32_t color) {
    f.FontName = face;
    f.FontSize = 12;
    f.FontStyle = 0;
    f.FontColor = color;
    TstdUIFontObjects font =
        BuildCaptionFont(face, DpiScale(static_cast<int32_t>(f.FontSize), dpi), f.FontStyle);
    f.FontFamily = std::move(font.FontFamily);
    f.Font = std::move(font.CaptionFont);
    f.Brush = MakeSolidBrush(color);
    f.StringFormat = MakeStringFormat(0, LANG_NEUTRAL);
  };
  // Both fonts are built in the same call from the same face and DPI, which is why the test at the
  // top may look at InactiveFont alone.
  build(InactiveFont, 0xFF606C79);
  build(ActiveFont, 0xFF202020);
}

// A null surface leaves an earlier binding, container included, as it was. The handlers hold a
// plain pointer to this tab set, so they must not run after it is destroyed.
void TstdBrowser::BindSurface(TstdUIGraphics* surface, const IstdUIContainer* container) {
  if (!surface) return;
  surface_ = surface;
  container_ = container;
  surface->OnEventMouseMsg = [this](TWMMouse& m) { HandleMouseMessage(m); };
  surface->OnMouseLeave = [this](TstdUIBase*) { HandleMouseLeave(); };
  // After a reset the surface's pixels no longer count as a drawn bar, so SetTabBarWidth may not
  // keep them and has to repaint. The text hint belongs to the Graphics and is set again on the
  // one the surface has now.
  surface->OnResetGraphics = [this](TstdUIBase*) {
    barDrawn_ = false;
    if (Gdiplus::Graphics* g = surface_->Graphics())
      g->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
  };
  // The bar takes nothing from the events below: a new width reaches it through SetTabBarWidth,
  // and presenting is started from this class with Refresh, RectRefresh or RectsRefreshKept.
  surface->OnResize = [](TstdUIBase*) {};
  surface->OnMove = [](int32_t, int32_t, int32_t, int32_t, bool) {};
  surface->OnRedraw = [](TstdUIBase*) {};
  surface->OnRectRedraw = [](TstdUIBase*, const TRect&) {};
  surface->OnRefresh = [](TstdUIBase*) {};
  surface->OnRectRefresh = [](TstdUIBase*, const TRect&) {};
  surface->OnVisible = [](TstdUIBase*) {};
  surface->OnMouseEnter = [](TstdUIBase*) {};
  // Covers the Graphics that exists at binding time; later ones get the hint in OnResetGraphics.
  if (Gdiplus::Graphics* g = surface->Graphics())
    g->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
}

// Collects DPI, tab count and picture sizes, lets LayoutTabBar compute the places, copies them
// into the pages and rebuilds the tab strip. Nothing is drawn on the surface, so the pixels match
// the new places only after RepaintTabBar. It also works without a surface: the width is then 0
// and no title is measured.
void TstdBrowser::LayoutTabs() {
  TTabBarInput in;
  in.Dpi = Dpi();
  in.SurfaceWidth = surface_ ? surface_->Width() : 0;
  in.Count = GetCount();
  in.SideImageWidth = ImageWidth(Params.SideButtonImage);
  in.SideImageHeight = ImageHeight(Params.SideButtonImage);
  in.NewTabImageWidth = ImageWidth(Params.NewTabImage);
  in.NewTabImageHeight = ImageHeight(Params.NewTabImage);
  in.TabImageWidth = ImageWidth(Params.TabImage);
  in.TabImageHeight = ImageHeight(Params.TabImage);
  in.CloseImageWidth = ImageWidth(Params.CloseImage);
  in.CloseImageHeight = ImageHeight(Params.CloseImage);
  Gdiplus::Graphics* g = surface_ ? surface_->Graphics() : nullptr;
  if (g && in.Count > 0) {  // the title line is measured only when there are titles to place
    BuildFonts();
    // Text height depends on the rendering hint, so the title is measured under the same hint it
    // is drawn with.
    if (g->GetTextRenderingHint() != Gdiplus::TextRenderingHintAntiAliasGridFit)
      g->SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    // Only the height of this box is used: one sample text gives the line height for all titles,
    // whatever they say.
    Gdiplus::RectF box;
    Gdiplus::RectF layout(0, 0, static_cast<Gdiplus::REAL>(surface_->Width()),
                          static_cast<Gdiplus::REAL>(surface_->Height()));
    // Without a font the title line has no height; the tabs are laid out all the same.
    if (InactiveFont.CanDraw() &&
        g->MeasureString(L"新建标签", -1, InactiveFont.Font.get(), layout,
                         InactiveFont.StringFormat.get(), &box) == Gdiplus::Ok)
      in.TitleHeight = box.Height;
  }
  // Pages that show the default icon show the owner's new one (the picture for a new DPI).
  if (laidOutDefaultIcon_ != Params.DefaultIconImage) {
    // Icons are compared by reference, so a page that shows its site's own icon is left alone. The
    // null test matters at the first layout, when no default icon is recorded yet: without it,
    // pages with no icon would match and be given one.
    for (const auto& page : Pages)
      if (laidOutDefaultIcon_ && page->Icon == laidOutDefaultIcon_)
        page->Icon = Params.DefaultIconImage;
    // Must follow the loop, which needs the previous default icon to recognise the pages showing
    // it.
    laidOutDefaultIcon_ = Params.DefaultIconImage;
  }
  TTabBarLayout l = LayoutTabBar(in);
  // Kept with the measured title height, so SetTabBarWidth can compute the layout for another
  // width without measuring text again.
  layoutInput_ = in;
  tabWidth_ = l.TabWidth;
  TabsWidth = l.TabsWidth;
  SideButtonRect = l.SideButtonRect;
  NewTabButtonRect = l.NewTabButtonRect;
  // The layout has to return one entry for each tab counted in in.Count; the entries are read by
  // tab index without a check.
  for (int i = 0; i < GetCount(); ++i) {
    TStdEmBrowser* page = Pages[static_cast<size_t>(i)].get();
    const TTabRects& t = l.Tabs[static_cast<size_t>(i)];
    page->TabRect = t.TabRect;
    page->IconRect = t.IconRect;
    page->TitleRect = t.TitleRect;
    page->CloseRect = t.CloseRect;
  }

  // The three looks stretched once to this tab width: drawing a tab is then one plain copy.
  tabStripGraphics_.reset();
  // The Graphics draws into this bitmap and was released just before it; a GDI+ Graphics must not
  // outlive the bitmap it was made for.
  tabStrip_.reset();
  iconCells_.clear();  // composed again from the new strip by the next animation tick
  if (l.StripWidth > 0 && l.StripHeight > 0 && Params.TabImage) {
    tabStrip_ = std::make_unique<Gdiplus::Bitmap>(l.StripWidth, l.StripHeight, PixelFormat32bppARGB);
    // The rectangles are already stored at this point, so when the bitmap cannot be made the tabs
    // still show icon, title and close button, just without a background.
    if (tabStrip_->GetLastStatus() != Gdiplus::Ok) {
      tabStrip_.reset();
      return;
    }
    tabStripGraphics_ = std::make_unique<Gdiplus::Graphics>(tabStrip_.get());
    // This setting serves StretchCell, which uses the Graphics as it finds it; CopyCell sets its
    // own modes.
    tabStripGraphics_->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    for (const TStripPiece& p :
         TabStripPieces(in.TabImageWidth, in.TabImageHeight, l.TabWidth, in.Dpi)) {
      // Pieces that keep their size are copied so their pixels stay exact; the filter is left to
      // those whose size really changes.
      if (p.Src.Width == p.Dst.Width && p.Src.Height == p.Dst.Height) {
        CopyCell(tabStripGraphics_.get(), Params.TabImage.get(), p.Src, p.Dst);
      } else {
        StretchCell(tabStripGraphics_.get(), Params.TabImage.get(),
                    Gdiplus::RectF(p.Src.X, p.Src.Y, p.Src.Width, p.Src.Height),
                    Gdiplus::RectF(p.Dst.X, p.Dst.Y, p.Dst.Width, p.Dst.Height));
      }
    }
  }
}

// Layout comes first because the drawing below reads the new rectangles and strip. Without a
// Graphics the places are still updated, but the bar is not marked as drawn.
void TstdBrowser::RepaintTabBar() {
  if (!surface_) return;
  LayoutTabs();
  Gdiplus::Graphics* g = surface_->Graphics();
  if (!g) return;
  // Alpha 0 makes the whole surface transparent, which also removes tabs and buttons drawn at the
  // places of the previous layout.
  g->Clear(Gdiplus::Color(0x00FFFFFF));
  DrawButton(Params.SideButtonImage, SideButtonRect, kHitSideButton);
  for (int i = 0; i < GetCount(); ++i) DrawTab(i);
  DrawButton(Params.NewTabImage, NewTabButtonRect, kHitNewTabButton);
  // Set only after the last part is drawn, since SetTabBarWidth takes it as proof that the pixels
  // can be kept.
  barDrawn_ = true;
}

bool TstdBrowser::SetTabBarWidth(int width) {
  if (!surface_) return false;
  // Only the width differs between the two inputs, so comparing their layouts tells exactly
  // whether the resize moves anything.
  TTabBarInput resized = layoutInput_;
  resized.SurfaceWidth = width;
  // The places of the last layout still hold when nothing else changed since (same count, same
  // DPI and so the same pictures).
  if (barDrawn_ && surface_->Graphics() && layoutInput_.Count == GetCount() &&
      layoutInput_.SurfaceWidth == surface_->Width() && layoutInput_.Dpi == Dpi() &&
      SameTabPlaces(LayoutTabBar(layoutInput_), LayoutTabBar(resized)) &&
      surface_->SetWidthKeepingPixels(width, 0)) {  // 0: what the clear leaves
    // The rectangles stay as they are, but the input must record the new width: the next call
    // compares it with the surface's width and would otherwise repaint for nothing.
    layoutInput_.SurfaceWidth = width;
    // Set again in case the width change raised OnResetGraphics, whose handler clears the flag
    // although the pixels were kept.
    barDrawn_ = true;
    return true;
  }
  surface_->Move(-1, -1, width, -1, false);
  // The reset has to come before the repaint: its handler marks the bar as undrawn, and
  // RepaintTabBar then reads the new width and marks it drawn again.
  surface_->ResetGraphics();
  RepaintTabBar();
  return false;
}

int TstdBrowser::TabBarContentRight() const {
  // The right edges are compared, so the result does not depend on which part the layout puts
  // last. With the side button ending at 40, the tabs at 400 and the new-tab button at 430, the
  // result is 430.
  int right = std::max(SideButtonRect.X + SideButtonRect.Width,
                       NewTabButtonRect.X + NewTabButtonRect.Width);
  for (const auto& page : Pages) right = std::max(right, page->TabRect.X + page->TabRect.Width);
  return right;
}

void TstdBrowser::RefreshTabBar() {
  if (!surface_) return;
  RepaintTabBar();
  surface_->Refresh();
}

void TstdBrowser::ClearArea(const TSizeRect& rect) {
  // The surface's ClearRect, done in place: the same transparent pixels without rebuilding the
  // whole surface bitmap for every tab (the animation repaints the loading tabs 20 times a
  // second). Written straight into the bitmap: a transparent fill through GDI+ costs about a
  // tenth of a millisecond per rectangle under Wine.
  Gdiplus::Graphics* g = surface_ ? surface_->Graphics() : nullptr;
  auto* bmp = static_cast<Gdiplus::Bitmap*>(surface_ ? surface_->Image().get() : nullptr);
  if (!g || !bmp) return;
  // The row writes below have no bounds check of their own, so the rectangle is cut to the bitmap
  // first. On a bitmap 300 wide, a tab at x 280 with width 60 clears columns 280 to 299; uncut, it
  // would run on into the next row.
  TRect r = RectIntersection(EdgeRect(rect), TRect{0, 0, static_cast<int32_t>(bmp->GetWidth()),
                                                   static_cast<int32_t>(bmp->GetHeight())});
  if (!RectNotEmpty(r)) return;
  const TstdUIGraphics::TPixels pixels = surface_->Pixels();
  if (pixels.Bits) {
    // Bits and Stride count 32-bit pixels while memset counts bytes, hence the factor 4.
    for (int y = r.Top; y < r.Bottom; ++y)
      memset(pixels.Bits + static_cast<size_t>(y) * pixels.Stride + r.Left, 0, r.Width() * 4u);
    return;
  }
  // Used when the surface gives no direct access to its pixels. Save and Restore enclose the block
  // because clip, compositing, smoothing and offset are all changed for this one fill.
  Gdiplus::GraphicsState state = g->Save();
  g->ResetClip();
  // Source copy makes the fill replace the pixels. Under normal blending a fully transparent brush
  // would change nothing.
  g->SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
  g->SetSmoothingMode(Gdiplus::SmoothingModeNone);
  g->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  Gdiplus::SolidBrush transparent{Gdiplus::Color(0x00000000)};
  g->FillRectangle(&transparent, r.Left, r.Top, r.Width(), r.Height());
  g->Restore(state);
}

// The rectangle is taken by value because the conversion to container coordinates changes it in
// place. A surface must be bound; RedrawRect checks that before calling.
void TstdBrowser::PresentArea(TRect rect) {
  surface_->LocalToContainerRect(rect);
  surface_->RectRefresh(rect);
}

// The area is cleared first because text and icons are blended over what is there, so drawing over
// the old pixels would leave their traces. draw should stay inside rect, as nothing outside it is
// cleared or presented.
void TstdBrowser::RedrawRect(const TSizeRect& rect, const std::function<void()>& draw) {
  if (!surface_ || !surface_->Graphics()) return;
  ClearArea(rect);
  draw();
  PresentArea(EdgeRect(rect));
}

// Uses the rectangles of the last layout and ignores an index that has no page, so callers may
// pass an old index.
void TstdBrowser::RedrawTab(int index) {
  TStdEmBrowser* page = GetPage(index);
  if (!page) return;
  RedrawRect(page->TabRect, [&] { DrawTab(index); });
}

void TstdBrowser::DrawButton(const TGPImage& image, const TSizeRect& rect, int code) {
  Gdiplus::Graphics* g = surface_ ? surface_->Graphics() : nullptr;
  if (!g || !image) return;
  // A reference, so the reset on the next line changes the member itself.
  int& state = code == kHitSideButton ? SideButtonState : NewTabButtonState;
  // A button that is not under the mouse always falls back to look 0. HoverIndex therefore has to
  // be updated before SetHotState is called with a hover or pressed look, or that look is lost
  // here.
  if (HoverIndex != code) state = 0;
  double w = ImageWidth(image);
  // The four looks lie side by side: in a picture 120 wide, state 2 starts at x 60 and is 30 wide.
  CopyCell(g, image.get(), {R(w / 4 * state), 0, R(w / 4), ImageHeight(image)}, rect);
}

void TstdBrowser::DrawTab(int index) {
  TStdEmBrowser* page = GetPage(index);
  Gdiplus::Graphics* g = surface_ ? surface_->Graphics() : nullptr;
  if (!page || !g) return;
  // 1. Background: one look of the strip, copied unscaled.
  if (tabStrip_) {
    int lookW = R(tabStrip_->GetWidth() / 3.0);
    // Being active wins over being hovered. With a strip 360 wide each look is 120 wide, so the
    // active look starts at x 240. RedrawIcons must choose in the same order.
    int look = index == ActiveIndex ? 2 : index == HoverIndex ? 1 : 0;
    CopyCell(g, tabStrip_.get(), {lookW * look, 0, lookW, static_cast<int>(tabStrip_->GetHeight())},
             page->TabRect);
  }
  // 2. Icon or loading frame (nothing when the icon was dropped).
  DrawIconArea(index);
  // 3. Title, clipped to its one-line rectangle.
  const TSizeRect& tr = page->TitleRect;
  if (tr.Width >= 1 && tr.Height >= 1) BuildFonts();
  // Chosen after BuildFonts, so the first title ever drawn already finds its font. CanDraw then
  // skips only the title when no font could be made.
  const TstdFontType& f = index == ActiveIndex ? ActiveFont : InactiveFont;
  if (tr.Width >= 1 && tr.Height >= 1 && f.CanDraw()) {
    // The clip is undone after the title; left in place, it would cut off the close button and the
    // tabs drawn next.
    Gdiplus::GraphicsState state = g->Save();
    g->SetClip(Gdiplus::Rect(tr.X, tr.Y, tr.Width, tr.Height));
    g->DrawString(page->Title.c_str(), static_cast<INT>(page->Title.size()), f.Font.get(),
                  Gdiplus::RectF(tr.X, tr.Y, tr.Width, tr.Height), f.StringFormat.get(),
                  f.Brush.get());
    g->Restore(state);
  }
  // 4. Close button: every tab shows one; only the hovered tab keeps a hover look.
  if (index != HoverIndex) page->CloseState = 0;
  if (Params.CloseImage) {
    int cellW = R(ImageWidth(Params.CloseImage) / 3.0);
    // CloseState is used directly as the cell number: in a picture 48 wide, 0 starts at x 0 and 1
    // at x 16.
    CopyCell(g, Params.CloseImage.get(),
             {cellW * page->CloseState, 0, cellW, ImageHeight(Params.CloseImage)}, page->CloseRect);
  }
}

// Paints over what is already there, so the caller must have cleared the area and drawn the tab's
// background.
void TstdBrowser::DrawIconArea(int index) {
  TStdEmBrowser* page = GetPage(index);
  Gdiplus::Graphics* g = surface_ ? surface_->Graphics() : nullptr;
  if (!page || !g || page->IconRect.Width <= 0) return;
  // A loading tab never falls back to its icon: if the frame strip is missing, the area stays
  // plain background.
  if (page->Loading) {
    DrawLoadingFrame(g, Params.ProcessImage.get(), page->AnimFrame, page->IconRect);
  } else if (page->Icon) {
    DrawPicturePart(g, page->Icon.get(), 0, ImageWidth(page->Icon), ImageHeight(page->Icon),
                    page->IconRect);
  }
}

bool TstdBrowser::BuildIconCells(const TSizeRect& place) {
  // Emptied before the checks, so a failed build leaves no cells and IconCell tries again next
  // time.
  iconCells_.clear();
  Gdiplus::Image* frames = Params.ProcessImage.get();
  Gdiplus::Graphics* g = surface_ ? surface_->Graphics() : nullptr;
  if (!frames || !tabStrip_ || !g || place.Width <= 0 || place.Height <= 0) return false;
  // Composed exactly as RedrawTab composes an icon area on the cleared surface: the tab's
  // background under it, then the frame, with the surface's own drawing settings.
  Gdiplus::Bitmap cell(place.Width, place.Height, PixelFormat32bppARGB);
  Gdiplus::Graphics cg(&cell);
  if (cell.GetLastStatus() != Gdiplus::Ok || cg.GetLastStatus() != Gdiplus::Ok) return false;
  cg.SetSmoothingMode(g->GetSmoothingMode());
  cg.SetInterpolationMode(g->GetInterpolationMode());
  cg.SetPixelOffsetMode(g->GetPixelOffsetMode());
  cg.SetCompositingQuality(g->GetCompositingQuality());
  const size_t cellPixels = static_cast<size_t>(place.Width) * static_cast<size_t>(place.Height);
  // Three looks times 16 frames make 48 cells. For a 16 x 16 icon area that is 48 x 256 = 12288
  // pixels, or 48 KB.
  std::vector<uint32_t> cells(3 * 16 * cellPixels);
  const int lookW = R(tabStrip_->GetWidth() / 3.0);
  const TSizeRect whole{0, 0, place.Width, place.Height};
  const Gdiplus::Rect all(0, 0, place.Width, place.Height);
  for (int look = 0; look < 3; ++look) {
    for (int frame = 1; frame <= 16; ++frame) {
      cg.Clear(Gdiplus::Color(0x00000000));
      // place is relative to the tab, and so is each look in the strip: with looks 120 wide and
      // place.X 8, the active look's background is read from x 248.
      CopyCell(&cg, tabStrip_.get(), {lookW * look + place.X, place.Y, place.Width, place.Height},
               whole);
      DrawLoadingFrame(&cg, frames, frame, whole);
      // GDI+ may still hold back drawing calls; the wait makes sure the frame is in the bitmap
      // before its pixels are read.
      cg.Flush(Gdiplus::FlushIntentionSync);
      Gdiplus::BitmapData data;
      if (cell.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) !=
          Gdiplus::Ok)
        return false;
      // Cells are ordered by look, then by frame: look 2, frame 5 is cell 2 x 16 + 4 = 36.
      // IconCell reads them back with the same formula.
      uint32_t* out = &cells[(static_cast<size_t>(look) * 16 + (frame - 1)) * cellPixels];
      // Copied row by row because the bitmap's stride is in bytes and need not equal the row's
      // width, while the cells are packed without gaps.
      for (int y = 0; y < place.Height; ++y)
        memcpy(out + static_cast<size_t>(y) * place.Width,
               static_cast<const BYTE*>(data.Scan0) + y * data.Stride, place.Width * 4u);
      cell.UnlockBits(&data);
    }
  }
  // Stored only once every cell is complete, so a failure halfway leaves no partial set behind.
  iconCells_ = std::move(cells);
  // A new number changes the keys RedrawIcons hands to the container, so areas it kept from older
  // cells are not taken for these.
  ++iconCellsSerial_;
  iconCellPlace_ = place;
  iconCellFrames_ = frames;
  return true;
}

// Returns a pointer into iconCells_, valid until the next layout or build. Null tells RedrawIcons
// to draw the area step by step instead.
const uint32_t* TstdBrowser::IconCell(const TStdEmBrowser* page, int look) {
  const TSizeRect& ir = page->IconRect;
  if (!page->Loading || ir.Width <= 0 || ir.Height <= 0 || page->AnimFrame < 1 ||
      page->AnimFrame > 16)
    return nullptr;
  // Relative to the tab, so tabs at different positions can share cells: an icon at x 208 in a tab
  // at x 200 gives 8.
  const TSizeRect place{ir.X - page->TabRect.X, ir.Y - page->TabRect.Y, ir.Width, ir.Height};
  const bool same = place.X == iconCellPlace_.X && place.Y == iconCellPlace_.Y &&
                    place.Width == iconCellPlace_.Width && place.Height == iconCellPlace_.Height;
  // The first loading tab after a layout builds the cells for its own place, so the result of the
  // place comparison above matters only when no build was needed.
  if (iconCells_.empty() || iconCellFrames_ != Params.ProcessImage.get()) {
    if (!BuildIconCells(place)) return nullptr;
  } else if (!same) {
    return nullptr;  // every tab of one layout has the same place; draw an odd one the long way
  }
  const size_t cellPixels = static_cast<size_t>(ir.Width) * static_cast<size_t>(ir.Height);
  return &iconCells_[(static_cast<size_t>(look) * 16 + (page->AnimFrame - 1)) * cellPixels];
}

void TstdBrowser::RedrawIcons(const std::vector<int>& indexes) {
  Gdiplus::Graphics* g = surface_ ? surface_->Graphics() : nullptr;
  if (!g) return;
  const TstdUIGraphics::TPixels pixels = surface_->Pixels();
  // An icon area that runs over the surface's edge gets no cell, because CopyRows is given no
  // bounds; ClearArea and GDI+ on the other path clip.
  const TRect bounds{0, 0, pixels.Width, pixels.Height};
  auto lookOf = [this](int i) { return i == ActiveIndex ? 2 : i == HoverIndex ? 1 : 0; };
  tickRects_.clear();
  tickKeys_.clear();
  for (int i : indexes) {
    TStdEmBrowser* page = GetPage(i);
    // Tabs without a page or an icon area are skipped before anything is added, which keeps the
    // rectangle and key lists in step.
    if (!page || page->IconRect.Width <= 0) continue;
    const TSizeRect& ir = page->IconRect;
    const int look = lookOf(i);
    // A loading tab's icon area is one of the composed cells: its pixels are copied straight
    // into the surface, and the cell names what the container composes there. Everything else
    // (a page that has just finished and shows its icon again) is drawn as DrawTab draws it.
    const uint32_t* cell = pixels.Bits && RectIntersection(EdgeRect(ir), bounds) == EdgeRect(ir)
                               ? IconCell(page, look)
                               : nullptr;
    // Areas drawn step by step keep this value, since no cell number describes their content.
    uint64_t key = IstdUIContainer::kNotKept;
    if (cell) {
      CopyRows(pixels.Bits + static_cast<size_t>(ir.Y) * pixels.Stride + ir.X, pixels.Stride, cell,
               static_cast<size_t>(ir.Width), ir.Width, ir.Height);
      // Each build owns a block of 48 keys, so no two cells share one: build 3, look 2, frame 5
      // gives 144 + 32 + 4 = 180, and build 4 starts at 192.
      key = iconCellsSerial_ * 48 + static_cast<uint64_t>(look) * 16 + (page->AnimFrame - 1);
    } else {
      // Exactly what DrawTab paints there: the tab's background under the icon, then the icon.
      ClearArea(ir);
      if (tabStrip_) {
        int lookW = R(tabStrip_->GetWidth() / 3.0);
        CopyCell(g, tabStrip_.get(),
                 {lookW * look + ir.X - page->TabRect.X, ir.Y - page->TabRect.Y, ir.Width,
                  ir.Height},
                 ir);
      }
      DrawIconArea(i);
    }
    TRect r = EdgeRect(ir);
    surface_->LocalToContainerRect(r);
    tickRects_.push_back(r);
    tickKeys_.push_back(key);
  }
  // The container composes just these areas (or copies what it composed for the same cell
  // before) and presents them together, once.
  if (!tickRects_.empty())
    surface_->RectsRefreshKept(tickRects_.data(), tickKeys_.data(), tickRects_.size());
}

TTabHit TstdBrowser::HitTestTabBar(int x, int y) const {
  static const TTabRects kNone;
  std::vector<TTabRects> tabs;  // small: a few tabs
  tabs.reserve(Pages.size());
  for (const auto& p : Pages) tabs.push_back({p->TabRect, p->IconRect, p->TitleRect, p->CloseRect});
  // The leading :: picks the free function of the layout code; the plain name would find this
  // method. The callback returns references into tabs, which lives until the call is over.
  return ::HitTestTabBar(SideButtonRect, NewTabButtonRect, GetCount(),
                         [&](int i) -> const TTabRects& {
                           return i < static_cast<int>(tabs.size()) ? tabs[static_cast<size_t>(i)]
                                                                    : kNone;
                         },
                         TPoint{x, y});
}

// For a button the state is stored and drawn; for a tab it is ignored. The empty part of the bar
// matches no branch, so callers may pass any hit code.
void TstdBrowser::SetHotState(int code, int state) {
  if (code == kHitNewTabButton) {
    NewTabButtonState = state;
    RedrawRect(NewTabButtonRect, [&] { DrawButton(Params.NewTabImage, NewTabButtonRect, code); });
  } else if (code == kHitSideButton) {
    SideButtonState = state;
    RedrawRect(SideButtonRect, [&] { DrawButton(Params.SideButtonImage, SideButtonRect, code); });
  } else if (code >= 0) {
    RedrawTab(code);  // the look follows ActiveIndex and HoverIndex
  }
}

// Finds the part under the mouse, updates HoverIndex, repaints what changed and then raises the
// matching event. Listeners may open or close tabs, so the page pointer must not be used once an
// event has been raised.
void TstdBrowser::HandleMouseMessage(TWMMouse& message) {
  if (!surface_) return;
  // The point goes from window to container to surface coordinates, in that order, before it can
  // be compared with the rectangles.
  TPoint p{message.XPos, message.YPos};
  if (container_) container_->ToContainerPoint(p);
  surface_->ContainerToLocalPoint(p);

  const int old = HoverIndex;
  TTabHit hit = HitTestTabBar(p.X, p.Y);
  // Stored before any repaint, because DrawTab and DrawButton choose their look from it; old still
  // names the part the mouse came from.
  HoverIndex = hit.Code;
  const bool onClose = hit.OnClose;
  // The key flags of a mouse message cover Shift and Ctrl but not Alt, so Alt is asked for
  // separately; a negative value means it is down.
  TShiftState shift = ShiftStateFromKeys(message.Keys, GetKeyState(VK_MENU) < 0);
  TMouseButton button = mbLeft;
  switch (message.Msg) {
    case WM_RBUTTONDOWN: case WM_RBUTTONUP: case WM_RBUTTONDBLCLK: button = mbRight; break;
    case WM_MBUTTONDOWN: case WM_MBUTTONUP: case WM_MBUTTONDBLCLK: button = mbMiddle; break;
    default: break;
  }
  // Coordinates relative to the part under the mouse.
  const int code = HoverIndex;
  TStdEmBrowser* page = GetPage(code);
  TSizeRect part{0, 0, 0, 0};
  if (code == kHitSideButton) part = SideButtonRect;
  if (code == kHitNewTabButton) part = NewTabButtonRect;
  if (page) part = onClose ? page->CloseRect : page->TabRect;
  // A point at 215, 12 on a tab at 200, 4 becomes 15, 8. On the empty part of the bar part stays
  // at 0, 0, so the listener gets surface coordinates.
  const int x = p.X - part.X, y = p.Y - part.Y;

  switch (message.Msg) {
    case WM_MOUSEMOVE:
      // Entering another part repaints the old and the new one. Moves within the same tab repaint
      // it only when the mouse enters or leaves the close button, not on every message.
      if (HoverIndex != old) {
        SetHotState(old, 0);
        SetHotState(HoverIndex, 1);
      } else if (page) {
        if (onClose && page->CloseState == 0) {
          page->CloseState = 1;
          RedrawTab(code);
        } else if (!onClose && page->CloseState != 0) {
          page->CloseState = 0;
          RedrawTab(code);
        }
      }
      if (code == kHitNone) {
        if (OnTabBarMouseMove) OnTabBarMouseMove(this, shift, x, y);
      } else if (code == kHitSideButton) {
        if (OnSideBarButtonMouseMove) OnSideBarButtonMouseMove(this, shift, x, y);
      } else if (code == kHitNewTabButton) {
        if (OnNewTabButtonMouseMove) OnNewTabButtonMouseMove(this, shift, x, y);
      } else if (!onClose) {
        if (OnTabItemMouseMove) OnTabItemMouseMove(this, code, shift, x, y);
      }
      break;

    case WM_LBUTTONDOWN: case WM_RBUTTONDOWN: case WM_MBUTTONDOWN:
      // Remembered until the release, which counts as a click only on the same part.
      PressedIndex = HoverIndex;
      PressedOnClose = onClose;
      if (old < 0) SetHotState(old, 0);
      if (code < 0) {
        // Look 2 is the pressed look of the two buttons; tabs have none and are not repainted
        // here.
        SetHotState(code, 2);
        if (code == kHitNewTabButton) {
          if (OnNewTabButtonMouseDown) OnNewTabButtonMouseDown(this, button, shift, x, y);
        } else if (code == kHitSideButton) {
          if (OnSideBarButtonMouseDown) OnSideBarButtonMouseDown(this, button, shift, x, y);
        } else if (OnTabBarMouseDown) {
          OnTabBarMouseDown(this, button, shift, x, y);
        }
      } else if (onClose) {
        if (OnTabCloseButtonMouseDown) OnTabCloseButtonMouseDown(this, code, button, shift, x, y);
      } else if (OnTabItemMouseDown) {
        OnTabItemMouseDown(this, code, button, shift, x, y);
      }
      break;

    case WM_LBUTTONUP: case WM_RBUTTONUP: case WM_MBUTTONUP:
      // HoverIndex is already up to date, so a button released under the mouse ends in look 1, and
      // one the mouse has left falls back to look 0.
      SetHotState(old, 0);
      SetHotState(HoverIndex, 1);
      if (code < 0) {
        // Decided before the mouse-up event, whose listener may change either index.
        const bool click = HoverIndex == PressedIndex;
        if (code == kHitNewTabButton) {
          if (OnNewTabButtonMouseUp) OnNewTabButtonMouseUp(this, button, shift, x, y);
          if (click && OnNewTabButtonClick) OnNewTabButtonClick(this);
        } else if (code == kHitSideButton) {
          if (OnSideBarButtonMouseUp) OnSideBarButtonMouseUp(this, button, shift, x, y);
          if (click && OnSideBarButtonClick) OnSideBarButtonClick(this);
        } else {
          if (OnTabBarMouseUp) OnTabBarMouseUp(this, button, shift, x, y);
          if (click && OnTabBarClick) OnTabBarClick(this);
        }
      } else if (onClose) {
        if (OnTabCloseButtonMouseUp) OnTabCloseButtonMouseUp(this, code, button, shift, x, y);
        // Press and release must both be on the close button of the same tab, so a press can be
        // taken back by moving off before releasing.
        if (code == PressedIndex && PressedOnClose && OnTabCloseButtonClick)
          OnTabCloseButtonClick(this, code);
      } else {
        if (OnTabItemMouseUp) OnTabItemMouseUp(this, code, button, shift, x, y);
        if (code == PressedIndex && OnTabItemClick) OnTabItemClick(this, code);
      }
      break;

    case WM_LBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_MBUTTONDBLCLK:
      // Windows sends this message in place of the second press, so PressedIndex still comes from
      // the first one. The test makes sure both presses hit the same part.
      if (HoverIndex != PressedIndex) break;
      if (code == kHitNewTabButton) {
        if (OnNewTabButtonDblClick) OnNewTabButtonDblClick(this);
      } else if (code == kHitSideButton) {
        if (OnSideBarButtonDblClick) OnSideBarButtonDblClick(this);
      } else if (code == kHitNone) {
        if (OnTabBarDblClick) OnTabBarDblClick(this);
      } else if (!onClose && OnTabItemDblClick) {
        OnTabItemDblClick(this, code);
      }
      break;

    default:
      break;
  }
}

void TstdBrowser::HandleMouseLeave() {
  const int old = HoverIndex;
  // Cleared before the repaint, since the drawing code would otherwise still give the old part its
  // hover look.
  HoverIndex = -1;
  if (TStdEmBrowser* page = GetPage(old)) page->CloseState = 0;
  SetHotState(old, 0);
}
