#include "core/Addresses.h"

#include "BuildConfig.h"
#include "core/IntText.h"
#include "core/Params.h"

const std::wstring& PortalBase() {
  // The function-local static is built on the first call and lives until exit, so the returned
  // reference stays valid and other static initialisers may call this too.
  static const std::wstring value = LAUNCHER_PORTAL_BASE;
  return value;
}
const std::wstring& ClientServiceBase() {
  static const std::wstring value = LAUNCHER_CLIENT_SERVICE_BASE;
  return value;
}
const std::wstring& ServiceChatAccount() {
  static const std::wstring value = LAUNCHER_SERVICE_CHAT_ACCOUNT;
  return value;
}
const std::wstring& ServiceChatSite() {
  static const std::wstring value = LAUNCHER_SERVICE_CHAT_SITE;
  return value;
}
const std::wstring& AppVersionText() {
  static const std::wstring value = LAUNCHER_APP_VERSION;
  return value;
}

const std::wstring& UpdatePublicKeyText() {
  static const std::wstring value = LAUNCHER_UPDATE_PUBLIC_KEY;
  return value;
}

double AppVersion() {
  return LAUNCHER_APP_VERSION_NUMBER;
}

std::wstring FormatVersion00(double version) {
  // Round half away from zero to hundredths, then print the digits by hand so the C locale's
  // decimal separator never matters. Non-finite or absurd values print as 0.00.
  if (!(version > -1e15 && version < 1e15)) version = 0;
  const bool negative = version < 0;
  // The range limit above keeps the product near 1e17 at most, well inside long long. For 1.1 this
  // gives 110, which prints as "1.10".
  const long long hundredths = static_cast<long long>((negative ? -version : version) * 100 + 0.5);
  std::wstring fraction = IntToStr(hundredths % 100);
  // Restores the zero lost by the remainder: 1.05 leaves 5, which must print as "05", not "5".
  if (fraction.size() < 2) fraction.insert(0, 1, L'0');
  // The sign depends on the rounded value, so -0.004 gives "0.00" rather than "-0.00".
  return (negative && hundredths != 0 ? L"-" : L"") + IntToStr(hundredths / 100) + L"." +
         fraction;
}

std::wstring LoginPageUrl(const std::wstring& sourceId) {
  return PortalBase() + L"/orvane/dlqn/login.php?srcid=" + sourceId;
}
std::wstring StartPageUrl(const std::wstring& sourceId) {
  return PortalBase() + L"/orvane/dlqn/index.php?srcid=" + sourceId;
}
std::wstring PortalHomeUrl() { return PortalBase() + L"/?from=favdesk"; }
std::wstring GameHomeUrl() { return PortalBase() + L"/orvane/"; }
std::wstring PaymentUrl() { return PortalBase() + L"/pay.php?gamecode=orvane"; }
std::wstring ForumUrl() { return PortalBase() + L"/bbs.php?game=orvane"; }
std::wstring ServiceChatUrl() {
  return L"tencent://message/?uin=" + ServiceChatAccount() + L"&Site=" + ServiceChatSite() +
         L"&Menu=yes";
}
std::wstring GameGuideUrl() { return PortalBase() + L"/orvane/ziliao/"; }

std::wstring VersionEndpointUrl(const std::wstring& versionText) {
  return VersionEndpointUrlAt(ClientServiceBase(), versionText);
}
std::wstring VersionEndpointUrlAt(const std::wstring& serviceBase, const std::wstring& versionText) {
  return serviceBase + L"/client/version.php?game=zr&version=" + versionText;
}
std::wstring StatisticsPageUrl() { return ClientServiceBase() + L"/CNZZ/zr.html"; }

std::wstring SecondAccountStartUrl(const std::wstring& loginUrl) {
  return AddUrlParam(loginUrl, L"bCookie=No");
}
