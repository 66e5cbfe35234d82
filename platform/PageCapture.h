// Pictures of a browser page: capture at the page's own size, PNG files, the clipboard.
//
// A capture draws nothing on the page and changes nothing in it: the engine renders its document
// into our own bitmap (TWebBrowser::DrawContent, IViewObject::Draw for the system control), and
// when it cannot, the pixels of the page window as they are on screen are copied. Every call
// reports why it failed in a text for the player, in the user's language where it comes from
// the system. All on the user-interface thread.
#pragma once

#include "platform/ScopedWin.h"

#include <windows.h>

#include <string>

class TWebBrowser;

// A 32 bpp picture, rows top-down, in a DIB section.
struct TPagePicture {
  ScopedGdiObj<HBITMAP> Bitmap;  // owned
  void* Bits = nullptr;          // not owned: the section's pixels (B, G, R, unused)
  int Width = 0, Height = 0;
};

// Captures the page window's client area. False with `error` set when the page has no area, is
// not on screen and cannot draw itself, or a bitmap cannot be made.
bool CapturePage(TWebBrowser& page, TPagePicture& picture, std::wstring& error);

// Writes the picture as a PNG to a new file at `path`; never replaces an existing file (false
// with ERROR_FILE_EXISTS in `code`). `code` is the system error of a failure, 0 otherwise.
bool SavePicturePng(const TPagePicture& picture, const std::wstring& path, DWORD& code,
                    std::wstring& error);

// Puts the picture on the clipboard as CF_DIB (32 bpp, bottom-up). owner: not owned; the window
// that opens the clipboard.
bool CopyPictureToClipboard(const TPagePicture& picture, HWND owner, std::wstring& error);

// The user's Pictures folder (created when missing); empty when the system names none.
std::wstring UserPicturesFolder();

// Makes `path` a folder, creating each missing level below an existing one. False with `error`
// when a level cannot be made or is a file.
bool EnsureFolder(const std::wstring& path, std::wstring& error);

// The system's text for an error code, without the trailing line break.
std::wstring SystemErrorText(DWORD code);
