// TstdUIlabel: one piece of text in a container. The caption is rendered once into a bitmap of the
// label's own and the label sizes itself to the text (growing right and down from Left/Top),
// wrapping at MaxWidth or, when that is -1, at the container's AttachRect.Right. Repaints copy the
// finished bitmap. The font is built, and a caption set while the host window is hidden is
// rendered, only when the label is first measured (its size or picture asked) or drawn. It reports the mouse through the container's shared events (no enter/leave, no
// hover look, no tip, no timer).
#pragma once

#include "ui/stdUIParamsElement.h"

#include <memory>

struct TstdUILabelParams {
  std::wstring Name;
  HWND HostHandle = nullptr;                         // not owned: the container's host window
  std::shared_ptr<Gdiplus::Image> Image;             // the rendered caption
  std::shared_ptr<Gdiplus::Graphics> ImageGraphics;  // on Image
  int32_t Top = 0, Left = 0, Width = 0, height = 0;  // container coordinates; size set by rendering
  int32_t MaxWidth = -1;   // wrap width; -1: the container's AttachRect.Right
  int32_t MaxHeight = -1;  // measuring box height; -1: the container's AttachRect.Bottom
  bool Visible = true;
  std::wstring Caption;
  std::shared_ptr<Gdiplus::FontFamily> FontFamily;
  std::shared_ptr<Gdiplus::Font> CaptionFont;
  std::shared_ptr<Gdiplus::SolidBrush> FontBrush;
  std::wstring FontName;  // the icon-title font's face at creation
  double FontSize = 12;   // pixels
  int32_t FontStyle = Gdiplus::FontStyleRegular;
  Gdiplus::ARGB FontColor = 0xFF000000;
  Gdiplus::TextRenderingHint TextRenderingHint = Gdiplus::TextRenderingHintAntiAliasGridFit;
  Gdiplus::RectF CaptionBox;  // measured by the last rendering
};

class TstdUIlabel : public TstdUIContainerElement<TstdUILabelParams> {
 public:
  explicit TstdUIlabel(IstdUIContainer* container);  // container: not owned
  ~TstdUIlabel() override;

  std::wstring Caption() const { return params_.Caption; }
  // Renders the text, resizes, and repaints the union of the old and new bounds. An empty
  // caption keeps the previous text and size.
  void SetCaption(const std::wstring& caption);
  // Font and rendering-hint writes re-render without repainting.
  void SetFontName(const std::wstring& name);
  void SetFontSize(double size);
  void SetFontStyle(int32_t style);
  void SetFontColor(Gdiplus::ARGB color);
  void SetTextRenderingHint(Gdiplus::TextRenderingHint hint);
  // Stored only; they apply at the next rendering.
  void SetMaxWidth(int32_t v) { params_.MaxWidth = v; }
  void SetMaxHeight(int32_t v) { params_.MaxHeight = v; }
  intptr_t Tag = 0;  // for the owner

  // Size, bounds, picture and record, with a pending caption rendered first.
  int32_t Width() const override;
  int32_t Height() const override;
  TRect GetRect() const override;
  std::shared_ptr<Gdiplus::Image> Image() const override;
  const TstdUILabelParams& Params() const;
  // The caption is rendered (false while one waits to be measured or drawn).
  bool CaptionRendered() const { return !renderPending_ && params_.Image != nullptr; }

  uint8_t GetKind() const override { return kindLabel; }
  void Redraw() override;
  void RectRedraw(const TRect& destRect) override;
  void EventMouseMsg(TWMMouse& pMouse) override;
  void Move(int32_t aLeft, int32_t aTop, int32_t aWidth, int32_t aHeight, bool bRefresh) override;

  // Builds FontFamily, CaptionFont and FontBrush now.
  void BuildFont();
  // Measures the caption, sizes the label to it and renders it into Image (building the font
  // first when there is none).
  void RenderCaption();

 private:
  // The font's record fields changed: the objects are rebuilt when next needed, and a rendered
  // caption is rendered again now.
  void FontChanged();
  // Renders a caption that waits for it. Rendering is a cache of the record's caption and font,
  // so the const getters may fill it.
  void RenderPending() const;
  bool HostVisible() const;

  int32_t downTime_ = 0;       // message time of the last press
  bool renderPending_ = false;  // Caption changed since the last rendering
};
