/*
 * Draws skinned pictures into rectangles, either cut along a grid so that corners are not
 * distorted, or scaled with only a clipped area shown. The nine-grid entry points turn their input
 * into one picture part, and NinePieces computes the source and destination of the pieces without
 * drawing. The GDI+ pair then shares DrawPieces, while the device context version runs its own
 * loop because it picks a different call for corners. DrawImageClipped stands apart and maps the
 * clip back into the source by proportion.
 */
#include "ui/NineGrid.h"

namespace {

// One piece of a nine-grid: source and destination as x, y, width, height.
struct TPiece {
  // Includes the part's offset, so it is in coordinates of the whole image.
  TSizeRect Src;
  TSizeRect Dst;
};

// The nine pieces in drawing order: four corners, top, bottom, left and right edges, centre.
// (sx, sy, W, H): the picture part; dest (L, T, R, B); grid (gl, gt, gr, gb).
void NinePieces(const TSizeRect& part, const TRect& d, const TRect& g, TPiece out[9]) {
  const int32_t sx = part.X, sy = part.Y, W = part.Width, H = part.Height;
  // The grid's Right is a position, not a width: with W = 30 and Right = 20 the right column is 10
  // wide.
  const int32_t rightW = W - g.Right;       // width of the right column
  const int32_t bottomH = H - g.Bottom;     // height of the bottom row
  const int32_t midSrcW = g.Right - g.Left;
  const int32_t midSrcH = g.Bottom - g.Top;
  // What the two fixed columns leave over. With Left = 8 and rightW = 10, a destination 100 wide
  // gives 82, and one 15 wide gives -3, which Drawable later rejects.
  const int32_t midDstW = d.Width() - g.Left - rightW;
  const int32_t midDstH = d.Height() - g.Top - bottomH;
  // Measured back from the far edge, so the right column ends exactly at d.Right. In a destination
  // too narrow for both columns it overlaps the left one, and the later piece is drawn on top.
  const int32_t rx = d.Right - rightW;      // destination x of the right column
  const int32_t by = d.Bottom - bottomH;    // destination y of the bottom row
  out[0] = {{sx, sy, g.Left, g.Top}, {d.Left, d.Top, g.Left, g.Top}};
  out[1] = {{sx + g.Right, sy, rightW, g.Top}, {rx, d.Top, rightW, g.Top}};
  out[2] = {{sx, sy + g.Bottom, g.Left, bottomH}, {d.Left, by, g.Left, bottomH}};
  out[3] = {{sx + g.Right, sy + g.Bottom, rightW, bottomH}, {rx, by, rightW, bottomH}};
  // From here on source and destination sizes may differ, for edges along one axis only.
  out[4] = {{sx + g.Left, sy, midSrcW, g.Top}, {d.Left + g.Left, d.Top, midDstW, g.Top}};
  out[5] = {{sx + g.Left, sy + g.Bottom, midSrcW, bottomH}, {d.Left + g.Left, by, midDstW, bottomH}};
  out[6] = {{sx, sy + g.Top, g.Left, midSrcH}, {d.Left, d.Top + g.Top, g.Left, midDstH}};
  out[7] = {{sx + g.Right, sy + g.Top, rightW, midSrcH}, {rx, d.Top + g.Top, rightW, midDstH}};
  out[8] = {{sx + g.Left, sy + g.Top, midSrcW, midSrcH},
            {d.Left + g.Left, d.Top + g.Top, midDstW, midDstH}};
}

// The source is tested too, because a grid line on the picture's border, such as Left = 0, leaves
// a column or row with no pixels.
bool Drawable(const TPiece& p) {
  return p.Src.Width > 0 && p.Src.Height > 0 && p.Dst.Width > 0 && p.Dst.Height > 0;
}

void DrawPieces(Gdiplus::Graphics* graphics, Gdiplus::Image* image, const TSizeRect& part,
                const TRect& dest, const TRect& grid) {
  TPiece pieces[9];
  NinePieces(part, dest, grid, pieces);
  for (const TPiece& p : pieces) {
    if (!Drawable(p)) continue;
    graphics->DrawImage(image, Gdiplus::Rect(p.Dst.X, p.Dst.Y, p.Dst.Width, p.Dst.Height),
                        p.Src.X, p.Src.Y, p.Src.Width, p.Src.Height, Gdiplus::UnitPixel);
  }
}

}  // namespace

bool GetIconTitleFont(std::wstring& faceName, int32_t& height) {
  LOGFONTW font = {};  // the 92-byte font record
  if (!SystemParametersInfoW(SPI_GETICONTITLELOGFONT, sizeof(font), &font, 0)) return false;
  // The assignment below reads up to a null character, so the last slot is forced to be one; the
  // name has at most 31 characters.
  font.lfFaceName[LF_FACESIZE - 1] = L'\0';
  faceName = font.lfFaceName;
  // Windows uses the sign to tell character height (negative) from cell height (positive). Only
  // the size is kept: -12 and 12 both give 12.
  height = font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
  return true;
}

void DrawNineGrid(Gdiplus::Graphics* graphics, Gdiplus::Image* image, const TRect& dest,
                  const TRect& grid) {
  if (!graphics || !image) return;
  const TSizeRect part{0, 0, static_cast<int32_t>(image->GetWidth()),
                       static_cast<int32_t>(image->GetHeight())};
  DrawPieces(graphics, image, part, dest, grid);
}

void DrawNineGridPart(Gdiplus::Graphics* graphics, Gdiplus::Image* image, const TRect& dest,
                      const TRect& source, const TRect& grid) {
  if (!graphics || !image) return;
  const TSizeRect part{source.Left, source.Top, source.Width(), source.Height()};
  DrawPieces(graphics, image, part, dest, grid);
}

void BltNineGrid(HDC destDC, HDC sourceDC, const TRect& dest, const TRect& source,
                 const TRect& grid) {
  if (!destDC || !sourceDC) return;
  const TSizeRect part{source.Left, source.Top, source.Width(), source.Height()};
  TPiece pieces[9];
  NinePieces(part, dest, grid, pieces);
  for (int i = 0; i < 9; ++i) {
    const TPiece& p = pieces[i];
    if (!Drawable(p)) continue;
    // Relies on NinePieces putting the corners at indexes 0 to 3; a changed order there must be
    // matched here.
    if (i < 4) {  // corners: copied at their size
      BitBlt(destDC, p.Dst.X, p.Dst.Y, p.Dst.Width, p.Dst.Height, sourceDC, p.Src.X, p.Src.Y,
             SRCCOPY);
    } else {
      StretchBlt(destDC, p.Dst.X, p.Dst.Y, p.Dst.Width, p.Dst.Height, sourceDC, p.Src.X, p.Src.Y,
                 p.Src.Width, p.Src.Height, SRCCOPY);
    }
  }
}

void DrawImageClipped(Gdiplus::Graphics* graphics, Gdiplus::Image* image, const TRect& full,
                      const TRect& source, const TRect& clip) {
  if (!graphics || !image || !RectNotEmpty(clip)) return;
  // A full rectangle without width or height would divide by zero: nothing to show then.
  if (full.Width() == 0 || full.Height() == 0) return;
  // Products in integers, divisions in floating point.
  const double x = source.Left + static_cast<double>(source.Width() * (clip.Left - full.Left)) /
                                     full.Width();
  // Example: a source 50 high over a full height of 200, with the clip starting 40 below full.Top,
  // starts 50 * 40 / 200 = 10 pixels into the source.
  const double y = source.Top + static_cast<double>(source.Height() * (clip.Top - full.Top)) /
                                    full.Height();
  // Same scale as the offsets. The result may be fractional: 30 source pixels over 200, clipped to
  // 50, give 7.5.
  const double w = static_cast<double>(source.Width() * clip.Width()) / full.Width();
  const double h = static_cast<double>(source.Height() * clip.Height()) / full.Height();
  // The destination is the clip itself, so the graphics object needs no clip region.
  graphics->DrawImage(image,
                      Gdiplus::RectF(static_cast<Gdiplus::REAL>(clip.Left),
                                     static_cast<Gdiplus::REAL>(clip.Top),
                                     static_cast<Gdiplus::REAL>(clip.Width()),
                                     static_cast<Gdiplus::REAL>(clip.Height())),
                      static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(y),
                      static_cast<Gdiplus::REAL>(w), static_cast<Gdiplus::REAL>(h),
                      Gdiplus::UnitPixel);
}
