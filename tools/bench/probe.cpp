// Start-up probe for tools/bench_startup.sh: starts a program, measures the time until its window
// (found by class name) is visible, reads the program's private memory then, and ends it.
// Usage: probe.exe RUNS EXE_A CLASS_A EXE_B CLASS_B   (the two programs alternate)
// Prints one line per program:
//   "<class> median_ms <ms> private_kb <kb> min_ms <ms> shown_kb <kb> later_kb <kb>"
// (private memory half a second after the window showed, at the moment it showed, and two
// seconds after it showed), then "pairs median_ratio <a/b>": the median of the ratios of the runs
// taken one right after the other, which a machine that slows down and speeds up between pairs
// leaves alone.
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

struct Sample {
  double ms = -1;
  SIZE_T shownBytes = 0;    // private memory the moment the window is visible
  SIZE_T privateBytes = 0;  // and half a second later
  SIZE_T laterBytes = 0;    // and two seconds after it showed
};

// The process's private commit. Wine leaves PrivateUsage 0 for other processes but fills
// PagefileUsage, which Windows reports with the same value.
static SIZE_T PrivateBytes(HANDLE process) {
  PROCESS_MEMORY_COUNTERS_EX pmc = {};
  pmc.cb = sizeof(pmc);
  if (!GetProcessMemoryInfo(process, reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc), sizeof(pmc)))
    return 0;
  return pmc.PrivateUsage ? pmc.PrivateUsage : pmc.PagefileUsage;
}

static Sample RunOnce(const wchar_t* exe, const wchar_t* cls) {
  Sample s;
  LARGE_INTEGER freq, t0, t1;
  QueryPerformanceFrequency(&freq);
  std::wstring cmd = L"\"" + std::wstring(exe) + L"\"";
  STARTUPINFOW si = {sizeof(si)};
  PROCESS_INFORMATION pi = {};
  QueryPerformanceCounter(&t0);
  if (!CreateProcessW(exe, &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
    return s;
  for (int i = 0; i < 60000; ++i) {
    HWND h = FindWindowW(cls, nullptr);
    if (h && IsWindowVisible(h)) {
      QueryPerformanceCounter(&t1);
      s.ms = 1000.0 * (t1.QuadPart - t0.QuadPart) / freq.QuadPart;
      s.shownBytes = PrivateBytes(pi.hProcess);
      break;
    }
    if (WaitForSingleObject(pi.hProcess, 0) == WAIT_OBJECT_0) break;
    Sleep(1);
  }
  Sleep(500);  // settled, as shown
  s.privateBytes = PrivateBytes(pi.hProcess);
  Sleep(1500);  // still settled: nothing more is built while the start window waits
  s.laterBytes = PrivateBytes(pi.hProcess);
  TerminateProcess(pi.hProcess, 0);
  WaitForSingleObject(pi.hProcess, 10000);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  Sleep(300);
  return s;
}

int wmain(int argc, wchar_t** argv) {
  if (argc < 6) return 2;
  const int runs = _wtoi(argv[1]);
  std::vector<Sample> a, b;
  for (int i = 0; i < runs; ++i) {
    a.push_back(RunOnce(argv[2], argv[3]));
    b.push_back(RunOnce(argv[4], argv[5]));
  }
  auto report = [](const wchar_t* cls, std::vector<Sample> v) {
    std::sort(v.begin(), v.end(), [](const Sample& x, const Sample& y) { return x.ms < y.ms; });
    const Sample& m = v[v.size() / 2];
    wprintf(L"%ls median_ms %.1f private_kb %llu min_ms %.1f shown_kb %llu later_kb %llu\n", cls,
            m.ms, static_cast<unsigned long long>(m.privateBytes / 1024), v.front().ms,
            static_cast<unsigned long long>(m.shownBytes / 1024),
            static_cast<unsigned long long>(m.laterBytes / 1024));
  };
  report(argv[3], a);
  report(argv[5], b);
  std::vector<double> ratios;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].ms > 0 && b[i].ms > 0) ratios.push_back(a[i].ms / b[i].ms);
  std::sort(ratios.begin(), ratios.end());
  if (!ratios.empty()) wprintf(L"pairs median_ratio %.3f\n", ratios[ratios.size() / 2]);
  return 0;
}
