// The monitors: bounds, work areas and DPIs from the system, and the monitor a window, rectangle
// or point belongs to (MonitorFromWindow / MonitorFromRect / MonitorFromPoint with "nearest").
// Every caller goes through this list, so a test can put monitors of its own in place of the
// system's (Wine lists one monitor whatever the display offers). User-interface thread.
#pragma once

#include <windows.h>

#include <vector>

#include "core/Monitors.h"

// The system's monitors (a list the system cannot give: the primary screen and its work area),
// or the test's while a ScopedFakeMonitors lives. Never empty.
std::vector<TMonitorInfo> ListMonitors();

TMonitorInfo MonitorOfRect(const TRect& r);
TMonitorInfo MonitorOfPoint(TPoint p);
// By the window's rectangle; while it is minimised, by the rectangle it comes back to.
TMonitorInfo MonitorOfWindow(HWND hwnd);
TMonitorInfo PrimaryMonitor();

// For tests: ListMonitors answers `monitors` (a non-empty list) for the scope's life.
class ScopedFakeMonitors {
 public:
  explicit ScopedFakeMonitors(std::vector<TMonitorInfo> monitors);
  ~ScopedFakeMonitors();
  ScopedFakeMonitors(const ScopedFakeMonitors&) = delete;
  ScopedFakeMonitors& operator=(const ScopedFakeMonitors&) = delete;

 private:
  std::vector<TMonitorInfo> monitors_;
  const std::vector<TMonitorInfo>* previous_;
};
