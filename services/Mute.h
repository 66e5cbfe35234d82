// The game sound's mute: the mute switch of one line of the system's first audio mixer, through
// the Windows multimedia mixer API. Stateless: every call opens mixer device 0, works and closes
// it again on every path. Nothing is reported; the UI thread calls these.
#pragma once

#include <cstdint>

#include "platform/SystemDlls.h"

// Line kinds: which mixer line, by component type.
enum : uint8_t {
  kMuteLineSpeakers = 0,    // MIXERLINE_COMPONENTTYPE_DST_SPEAKERS
  kMuteLineMicrophone = 1,  // MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE
  kMuteLineWaveOut = 2,     // MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT (the one the program uses)
  kMuteLineSynthesizer = 3, // MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER
};

// The line's mute state; false when it cannot be read (no device, no such line, no mute control).
bool GetMute(uint8_t lineKind);
// The same, telling a state read (true, `muted` set) from a failure (false, `muted` untouched).
bool TryGetMute(uint8_t lineKind, bool& muted);
// Sets the line's mute state. False when nothing could be set (the state is then unchanged).
bool SetMute(uint8_t lineKind, bool mute);

// The game is silent while its windows are hidden: reads the wave-output state into `savedMute`
// and mutes the line when it was not muted. False when the state cannot be read; then nothing is
// changed (it could not be put back).
bool MuteWhileHidden(bool& savedMute);
// Shown again: sets the wave-output line back to `savedMute` when it differs now.
void RestoreMuteAfterHiding(bool savedMute);

// Installs another set of mixer functions for the operations to call (null: the system's again,
// WinMm()). For tests.
void SetMixerApi(const TWinMmApi* api);
