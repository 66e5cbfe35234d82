#include "platform/Monitors.h"

#include "platform/Dpi.h"

#include <utility>

namespace {

const std::vector<TMonitorInfo>* fakeMonitors = nullptr;

TRect FromRECT(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
  MONITORINFO info = {};
  info.cbSize = sizeof(info);
  if (GetMonitorInfoW(monitor, &info)) {
    TMonitorInfo m;
    m.Bounds = FromRECT(info.rcMonitor);
    m.WorkArea = FromRECT(info.rcWork);
    m.Dpi = MonitorDpi(monitor);
    m.Primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    reinterpret_cast<std::vector<TMonitorInfo>*>(list)->push_back(m);
  }
  return TRUE;
}

TMonitorInfo Pick(const std::vector<TMonitorInfo>& list, int index) {
  return list[index >= 0 ? static_cast<size_t>(index) : 0];
}

}  // namespace

std::vector<TMonitorInfo> ListMonitors() {
  if (fakeMonitors) return *fakeMonitors;
  std::vector<TMonitorInfo> list;
  EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&list));
  if (list.empty()) {
    TMonitorInfo m;
    m.Bounds = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT work = {};
    m.WorkArea = SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0) ? FromRECT(work) : m.Bounds;
    m.Dpi = SystemDpi();
    m.Primary = true;
    list.push_back(m);
  }
  return list;
}

TMonitorInfo MonitorOfRect(const TRect& r) {
  const std::vector<TMonitorInfo> list = ListMonitors();
  return Pick(list, NearestMonitorIndex(list, r));
}

TMonitorInfo MonitorOfPoint(TPoint p) {
  const std::vector<TMonitorInfo> list = ListMonitors();
  return Pick(list, MonitorIndexAt(list, p));
}

TMonitorInfo MonitorOfWindow(HWND hwnd) {
  RECT r = {};
  WINDOWPLACEMENT wp = {};
  wp.length = sizeof(wp);
  // A minimised window lies far off the screens; it belongs where it comes back to. (That
  // rectangle is in work-area coordinates, near enough to choose a monitor by.)
  if (IsIconic(hwnd) && GetWindowPlacement(hwnd, &wp))
    return MonitorOfRect(FromRECT(wp.rcNormalPosition));
  if (GetWindowRect(hwnd, &r)) return MonitorOfRect(FromRECT(r));
  return PrimaryMonitor();
}

TMonitorInfo PrimaryMonitor() {
  const std::vector<TMonitorInfo> list = ListMonitors();
  return Pick(list, PrimaryMonitorIndex(list));
}

ScopedFakeMonitors::ScopedFakeMonitors(std::vector<TMonitorInfo> monitors)
    : monitors_(std::move(monitors)), previous_(fakeMonitors) {
  if (!monitors_.empty()) fakeMonitors = &monitors_;
}

ScopedFakeMonitors::~ScopedFakeMonitors() {
  if (fakeMonitors == &monitors_) fakeMonitors = previous_;
}
