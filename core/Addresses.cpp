#include "core/Addresses.h"

#include "BuildConfig.h"
#include "core/Params.h"

const std::wstring& PortalBase() {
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
  return ClientServiceBase() + L"/client/version.php?game=zr&version=" + versionText;
}
std::wstring StatisticsPageUrl() { return ClientServiceBase() + L"/CNZZ/zr.html"; }

std::wstring SecondAccountStartUrl(const std::wstring& loginUrl) {
  return AddUrlParam(loginUrl, L"bCookie=No");
}
