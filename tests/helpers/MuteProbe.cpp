// Runs the game-sound mute against whatever audio stack this process gets (the mute test starts it
// with Wine's PulseAudio driver switched on) and prints one line per check:
//   devices=N speakers_read=0|1 speakers_set=0|1 speakers_roundtrip=0|1 waveout_read=0|1
// Each call opens mixer device 0 and closes it again; the exit code is 0 when every call returned.
#include <windows.h>

#include "services/Mute.h"

#include <cstdio>

int main() {
  const UINT devices = mixerGetNumDevs();
  bool before = false, after = false;
  const bool speakersRead = TryGetMute(kMuteLineSpeakers, before);
  const bool speakersSet = SetMute(kMuteLineSpeakers, !before);
  const bool roundTrip =
      TryGetMute(kMuteLineSpeakers, after) && after == !before && SetMute(kMuteLineSpeakers, before) &&
      TryGetMute(kMuteLineSpeakers, after) && after == before;
  bool wave = false;
  const bool waveRead = TryGetMute(kMuteLineWaveOut, wave);
  std::printf("devices=%u speakers_read=%d speakers_set=%d speakers_roundtrip=%d waveout_read=%d\n",
              devices, speakersRead, speakersSet, roundTrip, waveRead);
  return 0;
}
