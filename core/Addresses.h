// Every address the launcher opens, built from the build-time constants (BuildConfig.h) and the
// source id. This unit is the one place that knows the portal's address layout. Pure.
#pragma once

#include <string>

// The build-time constants as texts.
const std::wstring& PortalBase();          // "http://host", no trailing `/`
const std::wstring& ClientServiceBase();   // "http://host", no trailing `/`
const std::wstring& ServiceChatAccount();  // decimal digits
const std::wstring& ServiceChatSite();
const std::wstring& AppVersionText();      // "1.1"
// The publisher's update key (128 hex digits, see core/UpdateSignature.h), empty when the build
// has none: then an update is only ever opened through the shell.
const std::wstring& UpdatePublicKeyText();
// The version as a number (1.1), and as the menu and the "asked" update check show it: the
// pattern "0.00" ("1.10"), always with `.` whatever the regional settings.
double AppVersion();
std::wstring FormatVersion00(double version);

// Portal pages; the source id is appended as it is, without escaping.
std::wstring LoginPageUrl(const std::wstring& sourceId);
std::wstring StartPageUrl(const std::wstring& sourceId);
std::wstring PortalHomeUrl();       // the desktop shortcut's portal home, "/?from=favdesk"
std::wstring GameHomeUrl();
std::wstring PaymentUrl();
std::wstring ForumUrl();
std::wstring ServiceChatUrl();      // "tencent://message/?uin=...&Site=...&Menu=yes"
std::wstring GameGuideUrl();
// The client service.
std::wstring VersionEndpointUrl(const std::wstring& versionText);
// The same address on another client service base ("http://host", no trailing `/`).
std::wstring VersionEndpointUrlAt(const std::wstring& serviceBase, const std::wstring& versionText);
std::wstring StatisticsPageUrl();

// The start page of a second-account instance: the login page with "bCookie=No" in its query
// (appended once only).
std::wstring SecondAccountStartUrl(const std::wstring& loginUrl);
