// A mixer stand-in for the mute tests: one device whose lines all carry a mute control, a chosen
// step that fails, and counts of opened and closed handles. Installed for a scope.
#pragma once

#include "services/Mute.h"

#include <string>

struct TFakeMixer {
  enum TStep { kNone, kOpen, kLineInfo, kLineControls, kGetDetails, kSetDetails };
  UINT devices = 1;
  TStep failAt = kNone;
  bool muted = false;
  // opens and writes count successes only, so opens equals closes once each opened handle has been
  // closed.
  int opens = 0, closes = 0, writes = 0;
  DWORD componentType = 0;  // of the last line asked for
  std::string violations;   // record fields not filled as the mixer expects

  static TFakeMixer& Get() {
    static TFakeMixer mixer;
    return mixer;
  }

  static UINT WINAPI GetNumDevs() { return Get().devices; }
  static MMRESULT WINAPI Open(LPHMIXER h, UINT id, DWORD_PTR cb, DWORD_PTR, DWORD flags) {
    TFakeMixer& m = Get();
    if (id != 0 || cb != 0 || flags != 0) m.violations += "open;";
    if (m.failAt == kOpen) return MMSYSERR_NODRIVER;
    // Counted before the handle is made from it, so the first handle is 0x4D01 and later ones
    // differ.
    ++m.opens;
    *h = reinterpret_cast<HMIXER>(static_cast<UINT_PTR>(0x4D00 + m.opens));
    return MMSYSERR_NOERROR;
  }
  static MMRESULT WINAPI GetLineInfo(HMIXEROBJ, LPMIXERLINEW line, DWORD flags) {
    TFakeMixer& m = Get();
    if (line->cbStruct != sizeof(MIXERLINEW) || flags != MIXER_GETLINEINFOF_COMPONENTTYPE)
      m.violations += "line;";
    // Stored before the chosen failure, so a test can see which line was asked for even when the
    // call fails.
    m.componentType = line->dwComponentType;
    if (m.failAt == kLineInfo) return MIXERR_INVALLINE;
    line->dwLineID = 0x77;
    return MMSYSERR_NOERROR;
  }
  static MMRESULT WINAPI GetLineControls(HMIXEROBJ, LPMIXERLINECONTROLSW c, DWORD flags) {
    TFakeMixer& m = Get();
    if (c->cbStruct != sizeof(MIXERLINECONTROLSW) || c->dwLineID != 0x77 ||
        c->dwControlType != MIXERCONTROL_CONTROLTYPE_MUTE || c->cControls != 1 ||
        c->cbmxctrl != sizeof(MIXERCONTROLW) || !c->pamxctrl ||
        flags != MIXER_GETLINECONTROLSF_ONEBYTYPE)
      m.violations += "controls;";
    if (m.failAt == kLineControls) return MIXERR_INVALCONTROL;
    c->pamxctrl->dwControlID = 0x99;
    return MMSYSERR_NOERROR;
  }
  static bool DetailsOk(LPMIXERCONTROLDETAILS d) {
    // The 4 bytes are one MIXERCONTROLDETAILS_BOOLEAN, the record that GetDetails and SetDetails
    // cast paDetails to.
    return d->cbStruct == sizeof(MIXERCONTROLDETAILS) && d->dwControlID == 0x99 &&
           d->cChannels == 1 && d->cbDetails == 4 && d->paDetails;
  }
  static MMRESULT WINAPI GetDetails(HMIXEROBJ, LPMIXERCONTROLDETAILS d, DWORD flags) {
    TFakeMixer& m = Get();
    if (!DetailsOk(d) || flags != MIXER_GETCONTROLDETAILSF_VALUE) m.violations += "get;";
    if (m.failAt == kGetDetails) return MMSYSERR_ERROR;
    // Reads the current flag, so a test that sets muted between two calls plays another program
    // changing the sound.
    static_cast<MIXERCONTROLDETAILS_BOOLEAN*>(d->paDetails)->fValue = m.muted ? 1 : 0;
    return MMSYSERR_NOERROR;
  }
  static MMRESULT WINAPI SetDetails(HMIXEROBJ, LPMIXERCONTROLDETAILS d, DWORD flags) {
    TFakeMixer& m = Get();
    if (!DetailsOk(d) || flags != MIXER_SETCONTROLDETAILSF_VALUE) m.violations += "set;";
    // A refused write leaves both muted and writes untouched.
    if (m.failAt == kSetDetails) return MMSYSERR_ERROR;
    ++m.writes;
    m.muted = static_cast<MIXERCONTROLDETAILS_BOOLEAN*>(d->paDetails)->fValue != 0;
    return MMSYSERR_NOERROR;
  }
  static MMRESULT WINAPI Close(HMIXER) {
    ++Get().closes;
    return MMSYSERR_NOERROR;
  }
};

// The fake mixer, reset, for the scope's life.
class ScopedFakeMixer {
 public:
  ScopedFakeMixer() {
    // The state outlives each scope, so it is replaced here, before the table is installed, to
    // drop counts and failures left by an earlier test. Scopes share it, so a nested one would
    // reset the outer one's state.
    TFakeMixer::Get() = TFakeMixer();
    // The table is a static constant, so the pointer handed over stays valid after this object is
    // gone.
    SetMixerApi(&kApi);
  }
  ~ScopedFakeMixer() { SetMixerApi(nullptr); }
  TFakeMixer& operator*() const { return TFakeMixer::Get(); }
  TFakeMixer* operator->() const { return &TFakeMixer::Get(); }

 private:
  // In TWinMmApi's order.
  static constexpr TWinMmApi kApi = {TFakeMixer::Close,           TFakeMixer::GetDetails,
                                     TFakeMixer::GetLineControls, TFakeMixer::GetLineInfo,
                                     TFakeMixer::GetNumDevs,      TFakeMixer::Open,
                                     TFakeMixer::SetDetails};
};
