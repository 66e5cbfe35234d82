// TProgressBar: the system's standard progress bar (comctl32 "msctls_progress32"), a child window
// of a form. Range Min..Max (0..100 at creation) and Position, as the control itself keeps them.
#pragma once

#include <windows.h>

class TProgressBar {
 public:
  TProgressBar() = default;
  ~TProgressBar();  // destroys the window
  TProgressBar(const TProgressBar&) = delete;
  TProgressBar& operator=(const TProgressBar&) = delete;

  // Makes the (visible) control on `parent` at client coordinates of the parent.
  void Create(HWND parent, int left, int top, int width, int height);
  HWND Handle() const { return handle_; }  // owned; null before Create

  // Bounds in the parent's client coordinates.
  int Left() const;
  int Top() const;
  int Width() const;
  int Height() const;
  void SetBounds(int left, int top, int width, int height);

  // The range's upper end (the lower one stays 0) and the position in it; the control clamps.
  int Max() const;
  void SetMax(int max);
  int Position() const;
  void SetPosition(int position);

 private:
  RECT BoundsInParent() const;

  HWND handle_ = nullptr;  // owned
};
