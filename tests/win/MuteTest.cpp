// The game sound's mute over the mixer API: the records handed to the mixer, the line chosen by
// kind, every failure giving "not muted" and changing nothing, the handle closed on every path,
// and the real system's "no device" path (the test prefix has no audio driver).
#include <gtest/gtest.h>

#include "services/Mute.h"
#include "tests/win/FakeMixer.h"

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>

TEST(Mute, ReadsAndSetsTheMuteControlOfTheLineOfEachKind) {
  const DWORD types[] = {MIXERLINE_COMPONENTTYPE_DST_SPEAKERS,
                         MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE,
                         MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT,
                         MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER};
  for (uint8_t kind = 0; kind < 4; ++kind) {
    ScopedFakeMixer mixer;
    EXPECT_FALSE(GetMute(kind));
    EXPECT_EQ(mixer->componentType, types[kind]);
    EXPECT_TRUE(SetMute(kind, true));
    EXPECT_TRUE(mixer->muted);
    EXPECT_TRUE(GetMute(kind));
    EXPECT_TRUE(SetMute(kind, false));
    EXPECT_FALSE(GetMute(kind));
    EXPECT_EQ(mixer->opens, 5);
    EXPECT_EQ(mixer->closes, 5);
    EXPECT_EQ(mixer->violations, "");
  }
}

TEST(Mute, AnyFailureReadsAsNotMutedChangesNothingAndClosesWhatWasOpened) {
  for (auto step : {TFakeMixer::kOpen, TFakeMixer::kLineInfo, TFakeMixer::kLineControls,
                    TFakeMixer::kGetDetails, TFakeMixer::kSetDetails}) {
    for (bool mutedBefore : {false, true}) {
      SCOPED_TRACE(std::to_string(step) + (mutedBefore ? " muted" : ""));
      ScopedFakeMixer mixer;
      mixer->muted = mutedBefore;
      mixer->failAt = step;
      bool read = !mutedBefore;
      const bool readOk = TryGetMute(kMuteLineWaveOut, read);
      EXPECT_EQ(readOk, step == TFakeMixer::kSetDetails);
      EXPECT_EQ(GetMute(kMuteLineWaveOut), readOk && mutedBefore);
      if (!readOk) {
        EXPECT_EQ(read, !mutedBefore) << "left untouched";
      }
      // A write needs no read: only a failure on its own path leaves the state as it was.
      const bool writeOk = step == TFakeMixer::kGetDetails;
      EXPECT_EQ(SetMute(kMuteLineWaveOut, !mutedBefore), writeOk);
      EXPECT_EQ(mixer->muted, writeOk ? !mutedBefore : mutedBefore);
      EXPECT_EQ(mixer->opens, mixer->closes);
    }
  }
  // No device: the mixer is not even opened. An unknown line kind: nothing asked.
  ScopedFakeMixer mixer;
  mixer->devices = 0;
  EXPECT_FALSE(GetMute(kMuteLineWaveOut));
  EXPECT_FALSE(SetMute(kMuteLineWaveOut, true));
  EXPECT_EQ(mixer->opens, 0);
  mixer->devices = 1;
  EXPECT_FALSE(SetMute(4, true));
  EXPECT_FALSE(mixer->muted);
  EXPECT_EQ(mixer->opens, mixer->closes);
}

TEST(Mute, WithoutAudioDeviceNothingReadsAsMutedAndNothingIsSet) {
  // The system's own mixer API; the test prefix has no audio driver.
  if (mixerGetNumDevs() != 0) GTEST_SKIP() << "this system has a mixer device";
  HMIXER h = nullptr;
  EXPECT_NE(mixerOpen(&h, 0, 0, 0, 0), static_cast<MMRESULT>(MMSYSERR_NOERROR));
  bool muted = true;
  EXPECT_FALSE(TryGetMute(kMuteLineWaveOut, muted));
  EXPECT_FALSE(GetMute(kMuteLineWaveOut));
  EXPECT_FALSE(SetMute(kMuteLineWaveOut, true));
  EXPECT_FALSE(GetMute(kMuteLineWaveOut));
}

namespace {
// A string value under HKCU, set for the scope's life and then put back as it was.
class ScopedUserValue {
 public:
  ScopedUserValue(const wchar_t* key, const wchar_t* name, const wchar_t* value) : name_(name) {
    if (RegCreateKeyExW(HKEY_CURRENT_USER, key, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                        &key_, nullptr) != ERROR_SUCCESS)
      return;
    DWORD size = sizeof(old_);
    hadOld_ = RegQueryValueExW(key_, name, nullptr, nullptr, reinterpret_cast<BYTE*>(old_),
                               &size) == ERROR_SUCCESS;
    RegSetValueExW(key_, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
  }
  ~ScopedUserValue() {
    if (!key_) return;
    if (hadOld_)
      RegSetValueExW(key_, name_, 0, REG_SZ, reinterpret_cast<const BYTE*>(old_),
                     static_cast<DWORD>((wcslen(old_) + 1) * sizeof(wchar_t)));
    else
      RegDeleteValueW(key_, name_);
    RegCloseKey(key_);
  }

 private:
  const wchar_t* name_;
  HKEY key_ = nullptr;
  wchar_t old_[256] = {};
  bool hadOld_ = false;
};

// Runs the probe and returns what it printed (empty when it did not end within 30 s).
std::string RunProbe() {
  wchar_t dir[MAX_PATH], file[MAX_PATH];
  GetTempPathW(MAX_PATH, dir);
  GetTempFileNameW(dir, L"mut", 0, file);
  SECURITY_ATTRIBUTES sa = {sizeof(sa), nullptr, TRUE};
  HANDLE out = CreateFileW(file, GENERIC_WRITE, FILE_SHARE_READ, &sa, CREATE_ALWAYS, 0, nullptr);
  STARTUPINFOW si = {};
  si.cb = sizeof(si);
  si.dwFlags = STARTF_USESTDHANDLES;
  si.hStdOutput = out;
  si.hStdError = out;
  PROCESS_INFORMATION pi = {};
  std::wstring cmd = L"\"" + std::wstring(MUTE_PROBE_EXE, MUTE_PROBE_EXE + strlen(MUTE_PROBE_EXE)) + L"\"";
  std::string text;
  if (CreateProcessW(nullptr, &cmd[0], nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                     &si, &pi)) {
    if (WaitForSingleObject(pi.hProcess, 30000) != WAIT_OBJECT_0) {
      TerminateProcess(pi.hProcess, 1);
    } else {
      CloseHandle(out);
      out = INVALID_HANDLE_VALUE;
      HANDLE in = CreateFileW(file, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
      char buffer[512] = {};
      DWORD read = 0;
      if (in != INVALID_HANDLE_VALUE) {
        ReadFile(in, buffer, sizeof(buffer) - 1, &read, nullptr);
        CloseHandle(in);
      }
      text.assign(buffer, read);
    }
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
  }
  if (out != INVALID_HANDLE_VALUE) CloseHandle(out);
  DeleteFileW(file);
  return text;
}
}  // namespace

TEST(Mute, RealAudioStackThroughWinesPulseAudioDriver) {
  // tools/test.sh starts a private PulseAudio server (a null sink) and names it in PULSE_SERVER.
  const char* server = getenv("PULSE_SERVER");
  if (!server || !*server) GTEST_SKIP() << "no PulseAudio server was started for this run";
  // Wine chooses its audio driver from the registry when a process starts: the probe gets it, this
  // process (and every other test) keeps the quiet "no device" prefix.
  std::string out;
  {
    ScopedUserValue audio(L"Software\\Wine\\Drivers", L"Audio", L"pulse");
    out = RunProbe();
  }
  ASSERT_NE(out.find("devices="), std::string::npos) << out;
  EXPECT_EQ(out.find("devices=0"), std::string::npos) << "a real mixer device: " << out;
  // The mixer's mute control is read, switched and switched back on a real device.
  EXPECT_NE(out.find("speakers_read=1"), std::string::npos) << out;
  EXPECT_NE(out.find("speakers_set=1"), std::string::npos) << out;
  EXPECT_NE(out.find("speakers_roundtrip=1"), std::string::npos) << out;
  // Wine's mixer has a speakers line only, no wave-output source line: that line (the one the
  // launcher uses) reads as "not muted" and is left alone there; on Windows it exists.
  std::cout << "probe: " << out;
}
