// The launcher's entry point. Everything happens in LauncherMain (Program.cpp).
#include <windows.h>

#include "Program.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { return LauncherMain(); }
