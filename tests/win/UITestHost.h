// Shared fixtures of the skinned-element tests: a visible host form at a known place on the
// screen, a recorder of the container's shared events, a driven message clock, test pictures and
// pixel access to GDI+ bitmaps.
#pragma once

#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Form.h"
#include "platform/MessageTime.h"
#include "ui/stdUIContainer.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A borderless, visible host window at screen (kHostX, kHostY), kHostW x kHostH client pixels,
// that records every message reaching its own window procedure.
constexpr int kHostX = 100, kHostY = 100, kHostW = 400, kHostH = 240;

class TUITestHost : public TForm {
 public:
  TUITestHost() : TForm(L"TUITestHost") {}
  std::vector<UINT> seen;  // messages that reached the form's own WndProc

 protected:
  void CreateParams(TCreateParams& p) override {
    TForm::CreateParams(p);
    p.X = kHostX;
    p.Y = kHostY;
    p.Width = kHostW;
    p.Height = kHostH;
    p.ExStyle |= WS_EX_TOPMOST;
  }
  LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    seen.push_back(msg);
    return TForm::WndProc(msg, wParam, lParam);
  }
};

inline void PumpFor(DWORD ms) {
  DWORD start = GetTickCount();
  do {
    Application.ProcessMessages();
    Sleep(2);
  } while (GetTickCount() - start < ms);
}

// Message times the test sets; restored to GetMessageTime at the end of the scope.
class DrivenClock {
 public:
  DrivenClock() {
    SetMessageTimeSource([this] { return now; });
  }
  ~DrivenClock() { SetMessageTimeSource(nullptr); }
  int32_t now = 100000;
};

// Records the container's seven shared events as readable lines.
struct TEventLog {
  std::vector<std::wstring> lines;
  void Hook(TstdUIContainer& c) {
    auto btn = [](TMouseButton b) { return b == mbLeft ? L"L" : b == mbRight ? L"R" : L"M"; };
    c.OnClick = [this](TstdUIBase*, const std::wstring& n) { lines.push_back(L"Click " + n); };
    c.OnDbClick = [this](TstdUIBase*, const std::wstring& n) { lines.push_back(L"DbClick " + n); };
    c.OnMouseDown = [this, btn](TstdUIBase*, const std::wstring& n, TMouseButton b, TShiftState,
                                int32_t x, int32_t y) {
      lines.push_back(L"Down " + n + L" " + btn(b) + L" " + std::to_wstring(x) + L"," +
                      std::to_wstring(y));
    };
    c.OnMouseUp = [this, btn](TstdUIBase*, const std::wstring& n, TMouseButton b, TShiftState,
                              int32_t x, int32_t y) {
      lines.push_back(L"Up " + n + L" " + btn(b) + L" " + std::to_wstring(x) + L"," +
                      std::to_wstring(y));
    };
    c.OnMouseMove = [this](TstdUIBase*, const std::wstring& n, TShiftState, int32_t x, int32_t y) {
      lines.push_back(L"Move " + n + L" " + std::to_wstring(x) + L"," + std::to_wstring(y));
    };
    c.OnMouseEnter = [this](TstdUIBase*, const std::wstring& n) { lines.push_back(L"Enter " + n); };
    c.OnMouseLeave = [this](TstdUIBase*, const std::wstring& n) { lines.push_back(L"Leave " + n); };
  }
};

// Sends a mouse message to the window at window coordinates (x, y).
inline void SendMouse(HWND hwnd, UINT msg, int x, int y, WPARAM keys = 0) {
  SendMessageW(hwnd, msg, keys, MAKELPARAM(x, y));
}

// One host form for all tests, made and shown once: hiding or destroying a visible window costs
// about two seconds under Wine on a display without a window manager. Left to the process's end.
inline TUITestHost* SharedHost() {
  static TUITestHost* host = [] {
    auto* h = new TUITestHost();
    h->Create();
    h->Show();
    PumpFor(20);
    return h;
  }();
  return host;
}

// A fresh container attached to nothing yet, on the shared host form.
class UIHostTest : public testing::Test {
 protected:
  void SetUp() override {
    host = SharedHost();
    host->seen.clear();
    container = std::make_unique<TstdUIContainer>(host);
    container->SetName(L"UIcontainer");
  }
  void TearDown() override {
    container.reset();
    SetMessageTimeSource(nullptr);
    SetCursorPos(1, 1);
    PumpFor(5);
  }
  HWND hwnd() const { return host->Handle(); }

  TUITestHost* host = nullptr;  // not owned
  std::unique_ptr<TstdUIContainer> container;
};

// A picture of w x h filled by fn(x, y) -> ARGB.
inline std::shared_ptr<Gdiplus::Image> MakePicture(
    int w, int h, const std::function<Gdiplus::ARGB(int, int)>& fn) {
  auto bmp = std::make_shared<Gdiplus::Bitmap>(w, h, PixelFormat32bppARGB);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) bmp->SetPixel(x, y, Gdiplus::Color(fn(x, y)));
  return bmp;
}

// A picture of solid colour.
inline std::shared_ptr<Gdiplus::Image> SolidPicture(int w, int h, Gdiplus::ARGB color) {
  return MakePicture(w, h, [color](int, int) { return color; });
}

// A busy opaque picture: every pixel differs from its neighbours, so any shift or blur shows.
inline std::shared_ptr<Gdiplus::Image> BusyPicture(int w, int h) {
  return MakePicture(w, h, [](int x, int y) {
    uint32_t v = static_cast<uint32_t>(x * 73856093u ^ y * 19349663u);
    return 0xFF000000u | (v & 0xFFFFFFu);
  });
}

// ARGB pixels of an image (a GDI+ bitmap) inside r, row by row.
inline std::vector<Gdiplus::ARGB> PixelsOf(Gdiplus::Image* image, const TRect& r) {
  std::vector<Gdiplus::ARGB> out;
  auto* bmp = static_cast<Gdiplus::Bitmap*>(image);
  for (int y = r.Top; y < r.Bottom; y++)
    for (int x = r.Left; x < r.Right; x++) {
      Gdiplus::Color c;
      bmp->GetPixel(x, y, &c);
      out.push_back(c.GetValue());
    }
  return out;
}

inline Gdiplus::ARGB PixelAt(Gdiplus::Image* image, int x, int y) {
  Gdiplus::Color c;
  static_cast<Gdiplus::Bitmap*>(image)->GetPixel(x, y, &c);
  return c.GetValue();
}

// Screen pixel (COLORREF) of a window's client point.
inline COLORREF ScreenPixel(HWND hwnd, int x, int y) {
  HDC dc = GetDC(hwnd);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  return c;
}

// Moves the cursor onto a window client point (or far away with hwnd null).
inline void CursorTo(HWND hwnd, int x, int y) {
  POINT p{x, y};
  if (hwnd) ClientToScreen(hwnd, &p);
  SetCursorPos(p.x, p.y);
}
