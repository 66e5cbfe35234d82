// The launcher's modes and how the command line's `Type` value selects one. Pure.
//
// The command line is a `|`-separated parameter text (core/Params.h) whose first item is the
// executable path, so the first key must follow a `|`: "launcher.exe |Type=ShowDeskIcon|".
#pragma once

#include <string>

enum class TLaunchMode {
  Launcher,           // no Type, NewAccount, or any unknown value: the launcher, no checks
  AutoStart,          // the launcher, unless another launcher's start window exists
  OpenKelmo,          // open the portal home page and end, no window
  DeskIcon,           // ShowDeskIcon: the desktop icon only
  DeskIconWithTip,    // CreateDeskIcon: the desktop icon and its tip
};

// The mode for a `Type` value. The value is compared exactly, letter case included.
TLaunchMode LaunchModeFromType(const std::wstring& type);

// The parameter text of a process command line: the program path (the first token, quoted or up
// to the first blank or `|`) is replaced by a neutral word, so quote characters inside the path (for
// example "C:\Users\O'Brien\...") cannot open a quoted stretch that swallows the parameters.
// The program still counts as the first item: "launcher.exe Type=X" has no key.
std::wstring CommandLineParams(const std::wstring& commandLine);

// The mode of a whole command line (the key `Type` is found without regard to letter case; the
// first occurrence wins).
TLaunchMode LaunchModeFromCommandLine(const std::wstring& commandLine);

inline bool IsDeskIconMode(TLaunchMode mode) {
  return mode == TLaunchMode::DeskIcon || mode == TLaunchMode::DeskIconWithTip;
}
