/*
 * Computes skin sizes for a DPI and chooses which of the 100, 150 and 200 percent picture sets
 * serves it. SkinScaleToDpi does the rounding for pictures and cuts alike, so their edges agree.
 * The set's percent from ChooseSkinSet is what the resource name and id functions expect.
 */
#include "core/SkinScale.h"

#include <limits>

#include "core/IntText.h"

namespace {

constexpr int32_t kBaseDpi = 96;
constexpr int32_t kMaxDpi = 480;

wchar_t UpperAscii(wchar_t c) {
  return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c;
}

bool SameNameAnyCase(const std::wstring& a, const wchar_t* b) {
  size_t i = 0;
  for (; i < a.size() && b[i]; ++i)
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  // The loop stops at the shorter text's end; both must have ended, or a mere prefix would match.
  return i == a.size() && !b[i];
}

// The pictures of more than one look; tools/make_skin.py draws them so (its LOOKS table).
struct TLooksEntry {
  const wchar_t* Name;
  int32_t Looks;
};
const TLooksEntry kLooks[] = {
    {L"BTN_FRMCLOSE", 4},    {L"BTN_FRMMAX", 4},     {L"BTN_FRMRESTORE", 4},
    {L"BTN_FRMMIN", 4},      {L"BTN_FRMMENU", 4},    {L"BTN_PUB_CLOSE", 4},
    {L"BTN_PUB_MIN", 4},     {L"BTN_PUB_NORMAL", 4}, {L"BTN_PUB_OK", 4},
    {L"IMG_TAB_CLOSE", 3},   {L"IMG_TAB_ITEM", 3},   {L"IMG_TAB_PROCESS", 16},
    {L"IMG_TB_DROPDOWN", 4}, {L"IMG_TB_ITEM", 4},
};

}  // namespace

int32_t SkinScaleToDpi(int32_t value, int32_t dpi) {
  if (dpi < 1) dpi = kBaseDpi;
  // Adding half the divisor turns the floor into rounding: 5 at 144 DPI is 768 / 96 = 8, and -5 is
  // -672 / 96 = -7.
  const int64_t n = static_cast<int64_t>(value) * dpi + kBaseDpi / 2;
  // Floor division, so halves round up on both sides of zero.
  int64_t q = n / kBaseDpi;
  // C++ division truncates toward zero, so a negative quotient with a remainder is one too high
  // for a floor.
  if (n % kBaseDpi != 0 && n < 0) --q;
  if (q > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (q < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(q);
}

int32_t SkinDpiInRange(int32_t dpi) {
  if (dpi < 1) return kBaseDpi;
  return dpi > kMaxDpi ? kMaxDpi : dpi;
}

TSkinSetChoice ChooseSkinSet(int32_t dpi) {
  if (dpi < 1) dpi = kBaseDpi;
  TSkinSetChoice c;
  if (dpi <= 96)
    c.Percent = 100;
  else if (dpi <= 144)
    c.Percent = 150;
  else
    c.Percent = 200;  // also above 192: there is no larger set
  // False when the pictures still need scaling: 120 DPI takes the 150 set, drawn for 144.
  c.Exact = dpi == SkinSetDpi(c.Percent);
  return c;
}

int32_t SkinSetDpi(int32_t percent) { return percent == 200 ? 192 : percent == 150 ? 144 : 96; }

int32_t SkinPictureLooks(const std::wstring& name) {
  for (const TLooksEntry& e : kLooks)
    if (SameNameAnyCase(name, e.Name)) return e.Looks;
  return 1;
}

TSkinSize SkinPictureSize(int32_t width, int32_t height, int32_t looks, int32_t dpi) {
  // A width that does not divide evenly into looks is treated as one picture.
  if (looks < 1 || width < 0 || width % looks != 0) looks = 1;
  // One look is scaled and then multiplied, so the looks stay equally wide. Three looks in 42
  // pixels at 120 DPI give 18 each, 54 in all; scaling 42 directly would give 53, which three
  // cannot share.
  const int32_t look = SkinScaleToDpi(width / looks, dpi);
  TSkinSize s;
  const int64_t w = static_cast<int64_t>(look) * looks;
  s.Width = w > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max()
                                                    : static_cast<int32_t>(w);
  s.Height = SkinScaleToDpi(height, dpi);
  // Even an empty picture or one scaled down to nothing keeps one pixel per side.
  if (s.Width < 1) s.Width = 1;
  if (s.Height < 1) s.Height = 1;
  return s;
}

TRect ScaleSkinCut(const TRect& cut, int32_t dpi) {
  return TRect{SkinScaleToDpi(cut.Left, dpi), SkinScaleToDpi(cut.Top, dpi),
               SkinScaleToDpi(cut.Right, dpi), SkinScaleToDpi(cut.Bottom, dpi)};
}

std::wstring SkinSetResourceName(const std::wstring& name, int32_t percent) {
  if (percent != 150 && percent != 200) return name;
  return name + L"_" + IntToStr(percent);
}

int32_t SkinSetResourceId(int32_t id, int32_t percent) {
  // One digit only, because the id becomes the last digit below: 3 at 150 percent is 1503, at 200
  // percent 2003. Zero means no such resource.
  if (id < 1 || id > 9) return 0;
  if (percent != 150 && percent != 200) return id;
  return percent * 10 + id;
}
