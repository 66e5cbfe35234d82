// Runs the game-sound mute against whatever audio stack this process gets (the mute test starts it
// with Wine's PulseAudio driver switched on) and prints one line:
//   devices=N waveout=R,S,T speakers=R,S,T
// per line kind: R the state was read, S a new state was set, T it read back as set and was put
// back as it was. Each call opens mixer device 0 and closes it again.
#include <windows.h>

#include "services/Mute.h"

#include <cstdio>

namespace {
void Probe(uint8_t kind, int& read, int& set, int& roundTrip) {
  bool before = false, now = false;
  read = TryGetMute(kind, before);
  set = SetMute(kind, !before);
  roundTrip = TryGetMute(kind, now) && now == !before && SetMute(kind, before) &&
              TryGetMute(kind, now) && now == before;
}
}  // namespace

int main() {
  int r[2], s[2], t[2];
  Probe(kMuteLineWaveOut, r[0], s[0], t[0]);
  Probe(kMuteLineSpeakers, r[1], s[1], t[1]);
  std::printf("devices=%u waveout=%d,%d,%d speakers=%d,%d,%d\n", mixerGetNumDevs(), r[0], s[0],
              t[0], r[1], s[1], t[1]);
  return 0;
}
