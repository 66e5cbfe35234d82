// The launcher's entry point. Everything happens in LauncherMain (Program.cpp).
#include <windows.h>

#include <cstdlib>
#include <typeinfo>

#include "Program.h"
#include "platform/Application.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) { EndProcess(LauncherMain()); }

#if defined(__GLIBCXX__)
#include <cxxabi.h>

// GNU's default terminate handler demangles the escaping exception's type name for stderr, which a
// GUI program does not have; it alone brings the whole demangler (about 40 KB with the formatting
// code it uses) into the executable. Defining the handler here keeps the library's out: the raw
// type name goes to the debugger instead, then the process aborts as before. (TTrayIcon's handler
// still runs first and removes the tray icon.)
namespace __gnu_cxx {
void __verbose_terminate_handler() {
  const std::type_info* type = abi::__cxa_current_exception_type();
  OutputDebugStringA("OrvaneLauncher: terminate called");
  if (type) {
    OutputDebugStringA(" after throwing an exception of type ");
    OutputDebugStringA(type->name());
  }
  OutputDebugStringA("\n");
  std::abort();
}
}  // namespace __gnu_cxx
#endif
