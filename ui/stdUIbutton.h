// TstdUIbutton: the skinned push button. Its look is cut from one skin strip holding PicNum
// looks side by side (normal, hover, down, disabled), always stretched onto the button's bounds;
// a centred caption can be drawn on top. While the cursor is over it, its own timer cross-fades
// between the normal and hover looks (EnterStep/LeaveStep of EnterCacheNum/LeaveCacheNum steps,
// drawn through a colour matrix) and shows a hover tip after TipDelay. A fade interrupted halfway
// carries over into the opposite fade.
//
// It reports through the container's shared events (only while Enabled); a release reports
// OnClick when some press on it came less than 800 ms before (any mouse button).
#pragma once

#include "platform/Timer.h"
#include "ui/stdUIParamsElement.h"
#include "ui/stdUItooltip.h"

#include <memory>

struct TstdUIbuttonParams {
  std::wstring Name;
  HWND HostHandle = nullptr;              // not owned: the container's host window
  std::shared_ptr<Gdiplus::Image> Image;  // the skin strip (shared)
  int32_t Top = 0, Left = 0, Width = 0, height = 0;  // container coordinates
  bool Visible = true;
  uint8_t State = 0;  // 0 normal, 1 hover, 2 down
  bool Enabled = true;
  bool ShowTip = true;
  std::wstring TipText;
  int32_t TipDelay = 500;  // ms of hovering before the tip shows
  int32_t PicNum = 4;      // looks in the strip (below 1 counts as 1)
  bool UseCache = true;    // cross-fade on/off
  int32_t Interval = 50;   // timer period, ms
  int32_t LeaveCacheNum = 5;  // steps of the fade hover -> normal (below 1 counts as 1)
  int32_t LeaveStep = 5;
  int32_t EnterCacheNum = 5;  // steps of the fade normal -> hover (below 1 counts as 1)
  int32_t EnterStep = 5;
  std::wstring Caption;
  std::shared_ptr<Gdiplus::FontFamily> FontFamily;  // built from FontName (null until drawn)
  std::shared_ptr<Gdiplus::Font> CaptionFont;
  std::shared_ptr<Gdiplus::SolidBrush> FontBrush;
  std::shared_ptr<Gdiplus::SolidBrush> DisabledFontBrush;
  std::wstring FontName;  // the icon-title font's face at creation
  double FontSize = 12;   // pixels
  int32_t FontStyle = Gdiplus::FontStyleRegular;
  Gdiplus::ARGB FontColor = 0xFF383838;
  Gdiplus::ARGB DisabledFontColor = 0xFFB1BBC1;
  Gdiplus::TextRenderingHint TextRenderingHint = Gdiplus::TextRenderingHintAntiAliasGridFit;
  Gdiplus::RectF CaptionBox;  // measured at the last paint
};

class TstdUIbutton : public TstdUIContainerElement<TstdUIbuttonParams> {
 public:
  explicit TstdUIbutton(IstdUIContainer* container);  // container: not owned
  ~TstdUIbutton() override;

  // Replaces the whole record and re-times the leave timer from its Interval.
  void SetParams(const TstdUIbuttonParams& params);

  // Writes store only (no repaint) unless said otherwise.
  // Gates the tip only: turning it on creates nothing, turning it off destroys nothing.
  bool ShowTip() const override { return params_.ShowTip; }
  void SetShowTip(bool v) override { params_.ShowTip = v; }
  // Stores the text; with ShowTip, makes the tip on first use and (re)builds it.
  std::wstring TipText() const override { return params_.TipText; }
  void SetTipText(const std::wstring& text) override;
  int32_t PicNum() const { return params_.PicNum; }
  void SetPicNum(int32_t v) { params_.PicNum = v; }
  bool Enabled() const { return params_.Enabled; }
  void SetEnabled(bool v) { params_.Enabled = v; }
  bool UseCache() const { return params_.UseCache; }
  void SetUseCache(bool v) { params_.UseCache = v; }
  uint8_t State() const { return params_.State; }
  int32_t Interval() const { return params_.Interval; }
  void SetInterval(int32_t ms);  // also the timer's period
  int32_t LeaveCacheNum() const { return params_.LeaveCacheNum; }
  void SetLeaveCacheNum(int32_t v);  // LeaveStep = v: a finished fade
  int32_t EnterCacheNum() const { return params_.EnterCacheNum; }
  void SetEnterCacheNum(int32_t v);  // EnterStep = v: a finished fade
  std::wstring Caption() const { return params_.Caption; }
  void SetCaption(const std::wstring& caption);
  // Font writes drop the font objects; they are built again when the caption is next drawn.
  void SetFontName(const std::wstring& name);
  void SetFontSize(double size);
  void SetFontStyle(int32_t style);
  void SetFontColor(Gdiplus::ARGB color);
  // Applied to the caption while it is drawn.
  void SetTextRenderingHint(Gdiplus::TextRenderingHint hint) { params_.TextRenderingHint = hint; }
  intptr_t Tag = 0;  // for the owner

  uint8_t GetKind() const override { return kindButton; }
  void Redraw() override;  // RectRedraw(GetRect())
  void RectRedraw(const TRect& destRect) override;
  void EventMouseMsg(TWMMouse& pMouse) override;
  void Move(int32_t aLeft, int32_t aTop, int32_t aWidth, int32_t aHeight, bool bRefresh) override;

  // Rebuilds FontFamily, CaptionFont and both brushes (the font falls back when FontName is not
  // installed; see stdUIFont.h). Drawing a caption calls it when there is no font yet: a button
  // whose caption was never drawn has built no font.
  void BuildFont();
  // The timer's tick: fade steps, tip, leave (public so a test can step it).
  void LeaveTimerTick();
  bool LeaveTimerRunning() const { return leaveTimer_.Enabled(); }
  const TstdUItooltip* Tip() const { return tip_.get(); }  // null until made

 private:
  void DrawLook(Gdiplus::Graphics* g, int32_t look, const TRect& clip, float alpha, bool fade);
  void DrawCaption(Gdiplus::Graphics* g, const TRect& clip);
  void FontChanged();

  TTimer leaveTimer_;                    // owned: stops with the button
  int32_t enterTime_ = 0;                // message time hovering began
  int32_t downTime_ = 0;                 // message time of the last press
  std::unique_ptr<TstdUItooltip> tip_;   // made on demand
  std::unique_ptr<Gdiplus::ImageAttributes> fadeAttributes_;  // the fade's colour matrix
};
