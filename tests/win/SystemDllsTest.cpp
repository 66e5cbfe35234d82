// The system functions bound at first use: every table comes from the system folder's DLL, and a
// DLL of the same name elsewhere on the search path is never taken.
#include <gtest/gtest.h>

#include "core/Params.h"
#include "platform/SystemDlls.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

std::wstring SystemFolder() {
  wchar_t path[MAX_PATH] = {};
  const UINT n = GetSystemDirectoryW(path, MAX_PATH);
  return std::wstring(path, n);
}

// The file of the module that holds `code`.
std::wstring ModuleFileOf(const void* code) {
  HMODULE module = nullptr;
  if (!GetModuleHandleExW(
          GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
          static_cast<LPCWSTR>(code), &module))
    return std::wstring();
  wchar_t path[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
  return std::wstring(path, n);
}

// The table's pointers, in order.
template <typename Api>
std::vector<const void*> Pointers(const Api& api) {
  std::vector<const void*> out(sizeof(Api) / sizeof(void*));
  memcpy(out.data(), &api, sizeof(Api));
  return out;
}

struct TTableCase {
  const wchar_t* Dll;
  const char* OneName;  // a function of the table
  const void* OneMember;  // the table's member of that name
  std::vector<const void*> Pointers;
};

}  // namespace

TEST(SystemDlls, EveryTableIsBoundFromTheSystemFoldersDll) {
  const TWinInetApi* net = WinInet();
  const TWinMmApi* mm = WinMm();
  const TShellApi* shell = Shell32();
  const TBCryptApi* cng = BCrypt();
  ASSERT_TRUE(net && mm && shell && cng);
  EXPECT_EQ(WinInet(), net);  // bound once
  const TTableCase cases[] = {
      {L"wininet.dll", "InternetCrackUrlW", reinterpret_cast<const void*>(net->InternetCrackUrlW),
       Pointers(*net)},
      {L"winmm.dll", "mixerOpen", reinterpret_cast<const void*>(mm->mixerOpen), Pointers(*mm)},
      {L"shell32.dll", "ShellExecuteExW", reinterpret_cast<const void*>(shell->ShellExecuteExW),
       Pointers(*shell)},
      {L"bcrypt.dll", "BCryptVerifySignature",
       reinterpret_cast<const void*>(cng->BCryptVerifySignature), Pointers(*cng)},
  };
  const std::wstring folder = AsciiLower(SystemFolder() + L"\\");
  for (const TTableCase& c : cases) {
    SCOPED_TRACE(testing::Message() << std::string(c.OneName));
    const HMODULE module = GetModuleHandleW(c.Dll);
    ASSERT_NE(module, nullptr);
    // The names and the members line up: a function found by name sits at its member.
    EXPECT_EQ(c.OneMember, reinterpret_cast<const void*>(GetProcAddress(module, c.OneName)));
    for (const void* p : c.Pointers) {
      ASSERT_NE(p, nullptr);
      const std::wstring file = AsciiLower(ModuleFileOf(p));
      EXPECT_EQ(file.compare(0, folder.size(), folder), 0) << std::string(file.begin(), file.end());
    }
  }
  // And they work: the URL splitter of WinINet, called through the table.
  URL_COMPONENTSW parts = {};
  parts.dwStructSize = sizeof(parts);
  parts.dwHostNameLength = 1;
  ASSERT_TRUE(net->InternetCrackUrlW(L"http://example.test:8080/a", 0, 0, &parts));
  EXPECT_EQ(std::wstring(parts.lpszHostName, parts.dwHostNameLength), L"example.test");
  EXPECT_EQ(parts.nPort, 8080);
}

TEST(SystemDlls, ADllOfTheSameNameBesideTheProgramIsNeverLoaded) {
  // A file of that name in the program's folder, which the ordinary search finds first.
  wchar_t exe[MAX_PATH] = {};
  const DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
  std::wstring beside(exe, n);
  beside = beside.substr(0, beside.find_last_of(L'\\') + 1) + L"launcher-planted.dll";
  HANDLE h = CreateFileW(beside.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  DWORD written = 0;
  WriteFile(h, "not a program", 13, &written, nullptr);
  CloseHandle(h);

  // The ordinary search finds it (and refuses it as no program)...
  HMODULE plain = LoadLibraryW(L"launcher-planted.dll");
  const DWORD plainError = GetLastError();
  EXPECT_EQ(plain, nullptr);
  EXPECT_NE(plainError, static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  // ...the system-folder load does not look there at all.
  const HMODULE fromSystem = LoadSystemDll(L"launcher-planted.dll");
  const DWORD systemError = GetLastError();
  EXPECT_EQ(fromSystem, nullptr);
  EXPECT_EQ(systemError, static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  DeleteFileW(beside.c_str());

  // A name too long for a path is refused before anything is loaded.
  EXPECT_EQ(LoadSystemDll(std::wstring(MAX_PATH, L'a').c_str()), nullptr);
  // What is there loads.
  EXPECT_NE(LoadSystemDll(L"winmm.dll"), nullptr);
}
