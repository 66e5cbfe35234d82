/*
 * Wraps one child window of the system progress bar class and keeps no copy of its range, position
 * or bounds: each getter asks the window, each setter sends to it. Until Create has succeeded, the
 * getters return 0 and the setters do nothing, so values set earlier are lost.
 */
#include "platform/ProgressBar.h"

#include <commctrl.h>

TProgressBar::~TProgressBar() {
  if (handle_) DestroyWindow(handle_);
}

void TProgressBar::Create(HWND parent, int left, int top, int width, int height) {
  // A second call leaves the existing window and its bounds as they are.
  if (handle_) return;
  handle_ = CreateWindowExW(0, PROGRESS_CLASSW, L"", WS_CHILD | WS_VISIBLE, left, top, width,
                            height, parent, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (handle_) SendMessageW(handle_, PBM_SETRANGE32, 0, 100);
}

RECT TProgressBar::BoundsInParent() const {
  RECT r = {};
  if (!handle_) return r;
  GetWindowRect(handle_, &r);
  // GetWindowRect gives screen coordinates. The count of 2 converts both corners of the rectangle,
  // as two points.
  MapWindowPoints(HWND_DESKTOP, GetParent(handle_), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

int TProgressBar::Left() const { return BoundsInParent().left; }
int TProgressBar::Top() const { return BoundsInParent().top; }
int TProgressBar::Width() const {
  const RECT r = BoundsInParent();
  return r.right - r.left;
}
int TProgressBar::Height() const {
  const RECT r = BoundsInParent();
  return r.bottom - r.top;
}

void TProgressBar::SetBounds(int left, int top, int width, int height) {
  if (handle_)
    SetWindowPos(handle_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

int TProgressBar::Max() const {
  // FALSE asks for the upper limit; TRUE would return the lower one.
  return handle_ ? static_cast<int>(SendMessageW(handle_, PBM_GETRANGE, FALSE, 0)) : 0;
}
void TProgressBar::SetMax(int max) {
  if (handle_) SendMessageW(handle_, PBM_SETRANGE32, 0, max);
}
int TProgressBar::Position() const {
  return handle_ ? static_cast<int>(SendMessageW(handle_, PBM_GETPOS, 0, 0)) : 0;
}
void TProgressBar::SetPosition(int position) {
  if (handle_) SendMessageW(handle_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}
