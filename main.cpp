// The launcher's entry point. Everything happens in LauncherMain (core/Program.cpp).
#include <windows.h>

#include "core/Program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return LauncherMain(); }
