#include "services/Mute.h"

namespace {

const TWinMmApi* g_api = nullptr;  // null: the system's

// The mixer functions to call; null without the system's multimedia DLL (then there is no mixer).
const TWinMmApi* MixerFunctions() { return g_api ? g_api : WinMm(); }

DWORD ComponentTypeOf(uint8_t lineKind) {
  switch (lineKind) {
    case kMuteLineSpeakers: return MIXERLINE_COMPONENTTYPE_DST_SPEAKERS;
    case kMuteLineMicrophone: return MIXERLINE_COMPONENTTYPE_SRC_MICROPHONE;
    case kMuteLineWaveOut: return MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT;
    case kMuteLineSynthesizer: return MIXERLINE_COMPONENTTYPE_SRC_SYNTHESIZER;
    default: return 0;
  }
}

// Mixer device 0, open for the life of the object and closed on every path.
class TOpenMixer {
 public:
  TOpenMixer() : api_(MixerFunctions()) {
    if (!api_ || api_->mixerGetNumDevs() == 0) return;
    HMIXER h = nullptr;
    if (api_->mixerOpen(&h, 0, 0, 0, 0) == MMSYSERR_NOERROR) handle_ = h;
  }
  ~TOpenMixer() {
    if (handle_) api_->mixerClose(handle_);
  }
  TOpenMixer(const TOpenMixer&) = delete;
  TOpenMixer& operator=(const TOpenMixer&) = delete;
  explicit operator bool() const { return handle_ != nullptr; }
  HMIXEROBJ Object() const { return reinterpret_cast<HMIXEROBJ>(handle_); }
  // The functions it was opened with (valid while it is open).
  const TWinMmApi& Functions() const { return *api_; }

 private:
  const TWinMmApi* api_;  // not owned
  HMIXER handle_ = nullptr;
};

// The ID of the mute control of the line of that kind; false when there is none. The record
// sizes are those of this build (the 32-bit ones are 280, 24 and 228 bytes).
bool FindMuteControl(const TOpenMixer& mixer, uint8_t lineKind, DWORD& controlId) {
  const DWORD componentType = ComponentTypeOf(lineKind);
  if (componentType == 0) return false;
  MIXERLINEW line = {};
  line.cbStruct = sizeof(line);
  line.dwComponentType = componentType;
  if (mixer.Functions().mixerGetLineInfoW(mixer.Object(), &line,
                                          MIXER_GETLINEINFOF_COMPONENTTYPE) != MMSYSERR_NOERROR)
    return false;
  MIXERCONTROLW control = {};
  control.cbStruct = sizeof(control);
  MIXERLINECONTROLSW controls = {};
  controls.cbStruct = sizeof(controls);
  controls.dwLineID = line.dwLineID;
  controls.dwControlType = MIXERCONTROL_CONTROLTYPE_MUTE;
  controls.cControls = 1;
  controls.cbmxctrl = sizeof(control);
  controls.pamxctrl = &control;
  if (mixer.Functions().mixerGetLineControlsW(mixer.Object(), &controls,
                                              MIXER_GETLINECONTROLSF_ONEBYTYPE) != MMSYSERR_NOERROR)
    return false;
  controlId = control.dwControlID;
  return true;
}

// One Boolean value of the control, as both the read and the write pass it.
struct TMuteDetails {
  explicit TMuteDetails(DWORD controlId) {
    details.cbStruct = sizeof(details);
    details.dwControlID = controlId;
    details.cChannels = 1;
    details.cbDetails = sizeof(value);
    details.paDetails = &value;
  }
  MIXERCONTROLDETAILS details = {};
  MIXERCONTROLDETAILS_BOOLEAN value = {};
};

}  // namespace

void SetMixerApi(const TWinMmApi* api) { g_api = api; }

bool TryGetMute(uint8_t lineKind, bool& muted) {
  TOpenMixer mixer;
  if (!mixer) return false;
  DWORD controlId = 0;
  if (!FindMuteControl(mixer, lineKind, controlId)) return false;
  TMuteDetails read(controlId);
  if (mixer.Functions().mixerGetControlDetailsW(mixer.Object(), &read.details,
                                                MIXER_GETCONTROLDETAILSF_VALUE) != MMSYSERR_NOERROR)
    return false;
  muted = read.value.fValue != 0;
  return true;
}

bool GetMute(uint8_t lineKind) {
  bool muted = false;
  return TryGetMute(lineKind, muted) && muted;
}

bool SetMute(uint8_t lineKind, bool mute) {
  TOpenMixer mixer;
  if (!mixer) return false;
  DWORD controlId = 0;
  if (!FindMuteControl(mixer, lineKind, controlId)) return false;
  TMuteDetails write(controlId);
  write.value.fValue = mute ? 1 : 0;
  return mixer.Functions().mixerSetControlDetails(
             mixer.Object(), &write.details, MIXER_SETCONTROLDETAILSF_VALUE) == MMSYSERR_NOERROR;
}

bool MuteWhileHidden(bool& savedMute) {
  if (!TryGetMute(kMuteLineWaveOut, savedMute)) return false;
  if (!savedMute) SetMute(kMuteLineWaveOut, true);
  return true;
}

void RestoreMuteAfterHiding(bool savedMute) {
  bool now = false;
  if (TryGetMute(kMuteLineWaveOut, now) && now != savedMute) SetMute(kMuteLineWaveOut, savedMute);
}
