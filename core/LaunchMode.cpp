/*
 * Picks the start mode from the process command line: the program path is swapped for a neutral
 * word, the rest is searched for the key `Type`, and its value is matched against a fixed list.
 */
#include "core/LaunchMode.h"

#include "core/Params.h"

TLaunchMode LaunchModeFromType(const std::wstring& type) {
  if (type == L"ShowDeskIcon") return TLaunchMode::DeskIcon;
  if (type == L"CreateDeskIcon") return TLaunchMode::DeskIconWithTip;
  if (type == L"AutoStart") return TLaunchMode::AutoStart;
  if (type == L"OpenKelmo") return TLaunchMode::OpenKelmo;
  return TLaunchMode::Launcher;
}

std::wstring CommandLineParams(const std::wstring& commandLine) {
  size_t i = 0;
  const size_t n = commandLine.size();
  while (i < n && (commandLine[i] == L' ' || commandLine[i] == L'\t')) i++;
  if (i < n && commandLine[i] == L'"') {
    i++;
    while (i < n && commandLine[i] != L'"') i++;
    if (i < n) i++;  // the closing quote
  }
  // Unquoted (or right after the closing quote): the program name runs to the first blank or `|`.
  while (i < n && commandLine[i] != L' ' && commandLine[i] != L'\t' && commandLine[i] != L'|') i++;
  // `"C:\a b\x.exe" |Type=AutoStart|` becomes `program |Type=AutoStart|`. A quote that is never
  // closed runs to the end and leaves just `program`.
  return L"program" + commandLine.substr(i);
}

TLaunchMode LaunchModeFromCommandLine(const std::wstring& commandLine) {
  return LaunchModeFromType(GetParamValue(CommandLineParams(commandLine), L"Type"));
}
