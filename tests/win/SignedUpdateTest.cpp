// The signed update in the test process: the download dialog against the demo portal, which
// serves a stand-in setup (tests/helpers/SetupStandIn.cpp) signed with this build folder's test
// key. What is started and with which arguments, what is refused and why (the message boxes as
// the player sees them), what is left in the temp folder, cancelling and the time bound, and the
// update check's hand-over: a malformed signature refused, no key or no signature as before.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <set>

#include "LauncherFormsFixture.h"
#include "LinkRecorder.h"
#include "TestSupport.h"
#include "UITestHost.h"
#include "core/UpdateSignature.h"
#include "forms/FrmUpdate.h"
#include "platform/Application.h"
#include "platform/FileSignature.h"
#include "platform/SysUtils.h"
#include "services/SignedUpdate.h"
#include "services/UpdateCheck.h"
#include "services/VersionReply.h"
#include "ui/stdUILabel.h"
#include "ui/stdUISkin.h"
#include "ui/stdUIbutton.h"

using namespace testsupport;

namespace {

const wchar_t kNotice[] = L"系统提示";
// The version shown has two decimals: the replies in these tests offer 1.2, so the box says V1.20.
// Replies offering another version need this text changed with them.
const wchar_t kQuestion[] = L"检测到新版本V1.20，确定要立即启动更新吗？";

// Ends in a backslash so that callers can append a name directly. When GetTempPathW fails it
// returns 0, and the result is an empty string.
std::wstring TempFolder() {
  wchar_t path[MAX_PATH + 1] = {};
  const DWORD n = GetTempPathW(MAX_PATH + 1, path);
  std::wstring out(path, n);
  if (!out.empty() && out.back() != L'\\') out += L'\\';
  return out;
}

// The download folders in the temp folder now.
std::set<std::wstring> UpdateFolders() {
  // A set of bare names, so two snapshots compare equal whatever order the file system lists them
  // in.
  std::set<std::wstring> out;
  WIN32_FIND_DATAW data;
  HANDLE find = FindFirstFileW((TempFolder() + L"OrvaneUpdate-*").c_str(), &data);
  // FindFirstFileW also returns this handle when nothing matches, so having no download folders
  // gives an empty set.
  if (find == INVALID_HANDLE_VALUE) return out;
  do out.insert(data.cFileName);
  while (FindNextFileW(find, &data));
  FindClose(find);
  return out;
}

// Waits (pumping) until the download folders are those of `before`.
bool FoldersBackTo(const std::set<std::wstring>& before, DWORD ms) {
  TStopwatch watch;
  // The whole sets must match: a leftover new folder keeps this waiting, and so would the loss of
  // one that was there before. The deadline is looked at only after a comparison, so even a wait
  // of 0 ms compares once.
  while (UpdateFolders() != before) {
    if (watch.Ms() > ms) return false;
    // Pumping instead of sleeping keeps this thread's windows and posted messages served while the
    // download's worker cleans up.
    testsupport::PumpFor(20);
  }
  return true;
}

// Splits at line feeds. A final line feed adds no empty entry: "a\nb\n" gives "a" and "b", since
// start is then 4, the size of the text. Empty lines in between are kept, and an empty text gives
// no lines.
std::vector<std::wstring> Lines(const std::string& text) {
  std::vector<std::wstring> out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    out.push_back(Widen(text.substr(start, end - start)));
    start = end + 1;
  }
  return out;
}

// A click on a skinned button of the dialog, handled at its next message check.
void PostClick(TFFrmUpdate& dialog, TstdUIbutton* button) {
  // The middle of the button in the dialog's client coordinates. The skinned button is no window
  // of its own here, so both mouse messages go to the dialog.
  const LPARAM at =
      MAKELPARAM(button->Left() + button->Width() / 2, button->Top() + button->Height() / 2);
  // Posted, not sent: the click waits in the queue until the dialog's own message loop takes it,
  // so it can be placed before RunUpdate is called.
  PostMessageW(dialog.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(dialog.Handle(), WM_LBUTTONUP, 0, at);
}

class SignedUpdateTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    base_ = DemoPortalBase(&error);
    ASSERT_FALSE(base_.empty()) << error;
    // The portal keeps its offer and its request log between tests; without the reset, Requested()
    // could find a download made by an earlier test.
    HttpGetText(base_ + L"/_control/reset");
    host_ = SharedHost();
    Application.SetTitle(L"Orvane登陆器");
    dialog_ = std::make_unique<TFFrmUpdate>();
    dialog_->Create();
    ASSERT_TRUE(dialog_->HandleAllocated());
    // Only counts, so the test process survives the point at which the launcher would end.
    dialog_->OnEndLauncher = [this] { ended_++; };
    // The process id keeps test processes running side by side from reading each other's records.
    record_ = TempFolder() + L"standin-record-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    DeleteFileW(record_.c_str());
    SetEnvironmentVariableW(L"LAUNCHER_TEST_STANDIN_RECORD", record_.c_str());
    SetEnvironmentVariableW(L"LAUNCHER_TEST_STANDIN_WAIT_MS", L"0");  // this process goes on
    // Taken before anything is downloaded: the tests compare against this snapshot, and TearDown
    // uses it as the list of folders to keep.
    before_ = UpdateFolders();
  }
  void TearDown() override {
    // Checks run on threads of their own, so they are waited for before the handler, key and
    // address they work with are put back. The wait pumps because a check may post to this thread.
    TStopwatch watch;
    while (RunningUpdateChecks() > 0 && watch.Ms() < 20000) testsupport::PumpFor(20);
    // The tests' handlers capture locals of the test body by reference, so none may stay set for a
    // later test.
    SetSignedUpdateHandler(nullptr);
    SetUpdatePublicKeyForTest(L"");
    SetUpdateServiceBase(L"");
    SetUpdateDownloadLimitsForTest(nullptr);
    SetEnvironmentVariableW(L"LAUNCHER_TEST_STANDIN_RECORD", nullptr);
    SetEnvironmentVariableW(L"LAUNCHER_TEST_STANDIN_WAIT_MS", nullptr);
    DeleteFileW(record_.c_str());
    HttpGetText(base_ + L"/_control/reset");
    // What a started stand-in ran from, or a failed test left (the download's own go by
    // themselves, as the tests check).
    RemoveUpdateFolders(std::vector<std::wstring>(before_.begin(), before_.end()));
  }
  // Offers the stand-in signed with `pem`; `params` as /_control/offer-update takes them.
  std::wstring Offer(const std::wstring& params = L"", const char* pem = UPDATE_TEST_KEY_PEM) {
    // Both values must be percent-encoded: a PEM text has line breaks and may have "+" and "/",
    // which would not survive in a query as they are. `params` is appended unchanged and so has to
    // start with "&".
    return HttpGetText(base_ + L"/_control/offer-update?file=" + PercentEncode(SETUP_STAND_IN_EXE) +
                       L"&key=" + PercentEncode(pem) + params);
  }
  // The L"" in front of the macro turns the narrow key literal into a wide one, since adjacent
  // literals are joined with the prefix of either.
  static TSignedUpdateOffer OfferOf(const std::wstring& reply,
                                    const wchar_t* keyHex = L"" UPDATE_TEST_KEY_HEX) {
    const TVersionReply read = ReadVersionReply(reply, 1.1);
    TSignedUpdateOffer offer;
    offer.Version = read.Version;
    offer.Url = read.UpdaterUrl;
    // EXPECT and not ASSERT, because gtest's fatal assertions can only be used in functions
    // returning void. After a failed parse the offer is still returned, with the test already
    // marked as failed.
    EXPECT_TRUE(ParseUpdateSignature(read.Signature, offer.Signature)) << Narrow(reply);
    EXPECT_TRUE(ParseUpdatePublicKey(keyHex, offer.Key));
    return offer;
  }
  // Runs the update, answering its message box (if any) with OK.
  TMessageBoxView Run(const TSignedUpdateOffer& offer) {
    // Set up before RunUpdate, which does not return while its message box is open; nothing on
    // this thread could answer it afterwards. Without a box, Seen() has a null handle.
    TMessageBoxAnswerer answerer(L"", IDOK, 60000);
    dialog_->RunUpdate(offer);
    return answerer.Seen();
  }
  // The stand-in's record, waiting up to `ms` for it.
  std::vector<std::wstring> Record(DWORD ms) {
    // Returns as soon as the file has any content, or with no lines once the time is up. Tests
    // that expect nothing to be started therefore spend the whole wait, such as 300 ms, before
    // they can say so.
    TStopwatch watch;
    std::string text;
    while ((text = ReadFileBytes(record_)).empty() && watch.Ms() < ms) testsupport::PumpFor(50);
    return Lines(text);
  }
  // Looks for the text anywhere in the portal's request log, which reaches back to the last reset.
  bool Requested(const std::wstring& prefix) {
    const std::wstring log = HttpGetText(base_ + L"/_control/requests");
    return log.find(prefix) != std::wstring::npos;
  }

  // Declared before dialog_ so that it is destroyed after it: members go in reverse order, and the
  // dialog's controls must not outlive the skin objects.
  ScopedSkinObjects skins_;
  TUITestHost* host_ = nullptr;  // not owned
  std::wstring base_, record_;
  std::unique_ptr<TFFrmUpdate> dialog_;
  int ended_ = 0;
  std::set<std::wstring> before_;
};

TEST_F(SignedUpdateTest, AVerifiedSetupIsStartedWithTheUpdateArgumentsAndTheLauncherEnds) {
  const TSignedUpdateOffer offer = OfferOf(Offer());
  const TMessageBoxView box = Run(offer);
  EXPECT_FALSE(box.handle) << Narrow(box.text);
  EXPECT_EQ(ended_, 1);
  EXPECT_FALSE(dialog_->Visible());
  const std::vector<std::wstring> record = Record(15000);
  ASSERT_EQ(record.size(), 3u) << "the stand-in did not run";
  const std::wstring& line = record[0];
  // "<temp>\OrvaneUpdate-<n>\OrvaneSetup.exe" /S /UPDATE /WAITPID=<this process> /D=<our folder>
  const std::wstring prefix = L"\"" + TempFolder() + L"OrvaneUpdate-";
  ASSERT_EQ(line.compare(0, prefix.size(), prefix), 0) << Narrow(line);
  const size_t exeEnd = line.find(L"\\OrvaneSetup.exe\" ");
  ASSERT_NE(exeEnd, std::wstring::npos) << Narrow(line);
  // Skips the opening quote: the characters from 1 up to exeEnd are the folder without a trailing
  // backslash.
  const std::wstring folder = line.substr(1, exeEnd - 1);
  // The backslash, the 15 characters of OrvaneSetup.exe and the closing quote make 17, so the rest
  // starts at the space before /S. Comparing all of it fixes the order of the arguments too, with
  // /D= last.
  EXPECT_EQ(line.substr(exeEnd + 17), L" /S /UPDATE /WAITPID=" +
                                          std::to_wstring(GetCurrentProcessId()) +
                                          L" /D=" + OwnExecutableFolder());
  EXPECT_EQ(record[1], folder);  // started in its own folder
  // The started setup keeps its file (it runs from it); the folder is new and ours alone.
  const std::wstring setup = folder + L"\\OrvaneSetup.exe";
  EXPECT_EQ(ReadFileBytes(setup), ReadFileBytes(HostPath(SETUP_STAND_IN_EXE)));
  // Exactly one folder more than before, so the run left no second one behind.
  EXPECT_EQ(UpdateFolders().size(), before_.size() + 1);
  DeleteFileW(setup.c_str());
  RemoveDirectoryW(folder.c_str());
}

// Each row spoils one thing and names the message the player must get. `pem` is the key the portal
// signs with and `keyHex` the one the offer trusts, so a mismatch can be made from either side.
TEST_F(SignedUpdateTest, NothingIsStartedWhenTheFileTheSignatureOrTheDownloadIsWrong) {
  const struct {
    const char* name;
    std::wstring params;
    const char* pem;
    std::wstring keyHex;
    std::wstring url;  // replaces the offered address when set
    uint32_t maxBytes;
    const wchar_t* text;
  } cases[] = {
      {"one byte changed", L"&change=1", UPDATE_TEST_KEY_PEM, L"" UPDATE_TEST_KEY_HEX, L"",
       0, kUpdateBadSignatureText},
      {"signed with another key", L"", UPDATE_OTHER_KEY_PEM, L"" UPDATE_TEST_KEY_HEX, L"", 0,
       kUpdateBadSignatureText},
      {"the build trusts another key", L"", UPDATE_TEST_KEY_PEM, L"" UPDATE_OTHER_KEY_HEX, L"",
       0, kUpdateBadSignatureText},
      {"cut short", L"&cut=3000", UPDATE_TEST_KEY_PEM, L"" UPDATE_TEST_KEY_HEX, L"", 0,
       kUpdateIncompleteText},
      {"declared too big", L"&pad=70000000", UPDATE_TEST_KEY_PEM, L"" UPDATE_TEST_KEY_HEX, L"",
       0, kUpdateTooLargeText},
      {"too big without a length", L"&pad=3000000&length=0", UPDATE_TEST_KEY_PEM,
       L"" UPDATE_TEST_KEY_HEX, L"", 1u << 20, kUpdateTooLargeText},
      {"missing", L"", UPDATE_TEST_KEY_PEM, L"" UPDATE_TEST_KEY_HEX, L"/client/update/none.exe",
       0, kUpdateFailedText},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TUpdateDownloadLimits limits;
    // 0 keeps the default limit, which the declared 70,000,000 bytes of padding must exceed. The
    // row without a length uses 1 << 20 = 1,048,576 bytes against 3,000,000 of padding: with no
    // size announced, only counting the received bytes can stop it.
    if (c.maxBytes) limits.MaxBytes = c.maxBytes;
    // Set again for every row, so the small limit of one row does not carry over to the next.
    SetUpdateDownloadLimitsForTest(&limits);
    TSignedUpdateOffer offer = OfferOf(Offer(c.params, c.pem), c.keyHex.c_str());
    // Only the address is replaced; the signature and key stay good, so the message has to come
    // from the failed download.
    if (!c.url.empty()) offer.Url = base_ + c.url;
    const TMessageBoxView box = Run(offer);
    ASSERT_TRUE(box.handle) << "nobody was told";
    EXPECT_EQ(box.text, c.text);
    EXPECT_EQ(box.caption, kNotice);
    EXPECT_TRUE(box.informationIcon);
    EXPECT_EQ(ended_, 0);
    EXPECT_FALSE(dialog_->Visible());
    // The file and its folder are gone, and nothing was started.
    EXPECT_TRUE(FoldersBackTo(before_, 5000));
    EXPECT_TRUE(Record(300).empty());
  }
}

TEST_F(SignedUpdateTest, AnotherLauncherStopsTheUpdateAndADesktopIconIsAskedToClose) {
  // Windows of other launcher processes (stand-ins): a start or game window stops the update, as
  // does a desktop icon that will not close; one that closes lets it go on.
  const struct {
    const wchar_t* params;
    bool goesOn;
  } cases[] = {
      {L"/WINDOW=TFFrmMain", false},
      {L"/WINDOW=TFFrmBrowser", false},
      {L"/WINDOW=TFFrmDeskIcon /KEEP", false},
      {L"/WINDOW=TFFrmDeskIcon", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.params));
    // The fixture is shared by all rows, so the count has to start again for each.
    ended_ = 0;
    TChildProcess other;
    ASSERT_TRUE(other.Start(HostPath(SETUP_STAND_IN_EXE), c.params));
    const std::wstring params = c.params;
    // "/WINDOW=" has 8 characters. With "/WINDOW=TFFrmDeskIcon /KEEP" the space is at 21, giving
    // 13 characters of class name. Without a space, npos - 8 is a huge count, which substr cuts at
    // the end of the text.
    const std::wstring className = params.substr(8, params.find(L' ') - 8);
    // The window must exist before the update looks for other launchers, or the row would pass or
    // fail by how fast the process starts.
    ASSERT_TRUE(other.WaitForWindow(className.c_str(), 10000));
    const TMessageBoxView box = Run(OfferOf(Offer()));
    if (!c.goesOn) {
      ASSERT_TRUE(box.handle);
      EXPECT_EQ(box.text, kUpdateOtherLaunchersText);
      EXPECT_EQ(ended_, 0);
      // The other launcher is left running: it stops the update and is not ended by force.
      EXPECT_TRUE(other.Running());
      EXPECT_TRUE(FoldersBackTo(before_, 5000));
      EXPECT_TRUE(Record(300).empty());
      continue;
    }
    EXPECT_FALSE(box.handle) << Narrow(box.text);
    EXPECT_EQ(ended_, 1);
    EXPECT_TRUE(other.WaitExit(5000));
    const std::vector<std::wstring> record = Record(15000);
    ASSERT_EQ(record.size(), 3u);
    DeleteFileW((record[1] + L"\\OrvaneSetup.exe").c_str());
    RemoveDirectoryW(record[1].c_str());
    // A row added after this one would otherwise read this record as its own and take it for a
    // started setup.
    DeleteFileW(record_.c_str());
  }
}

TEST_F(SignedUpdateTest, AKeyThatIsNoPointOfTheCurveStartsNothing) {
  TSignedUpdateOffer offer = OfferOf(Offer());
  // Overwritten after parsing, so the key keeps its proper length and the refusal has to come from
  // importing it or from the check itself.
  offer.Key.fill(0x01);
  const TMessageBoxView box = Run(offer);
  ASSERT_TRUE(box.handle);
  // Windows refuses such a key on import; a CNG that takes it finds the signature wrong.
  EXPECT_TRUE(box.text == kUpdateCannotVerifyText || box.text == kUpdateBadSignatureText)
      << Narrow(box.text);
  EXPECT_EQ(ended_, 0);
  EXPECT_TRUE(FoldersBackTo(before_, 5000));
  EXPECT_TRUE(Record(300).empty());
}

TEST_F(SignedUpdateTest, TheDownloadIsBoundInTime) {
  TUpdateDownloadLimits limits;
  // Far below the time allowed in the assertion: 1.5 s for the download, and the rest up to 8 s
  // for slow machines and for answering the box.
  limits.TotalMs = 1500;
  SetUpdateDownloadLimitsForTest(&limits);
  TSignedUpdateOffer offer = OfferOf(Offer());
  offer.Url = base_ + L"/test/trickle?ms=100&bytes=1000";
  TStopwatch watch;
  const TMessageBoxView box = Run(offer);
  EXPECT_LT(watch.Ms(), 8000);
  ASSERT_TRUE(box.handle);
  EXPECT_EQ(box.text, kUpdateTimedOutText);
  EXPECT_EQ(ended_, 0);
  EXPECT_TRUE(FoldersBackTo(before_, 5000));
}

TEST_F(SignedUpdateTest, EitherButtonCancelsAtOnceWithoutAMessage) {
  for (bool closeButton : {false, true}) {
    SCOPED_TRACE(closeButton ? "close button" : "cancel button");
    TSignedUpdateOffer offer = OfferOf(Offer());
    offer.Url = base_ + L"/test/trickle?ms=100&bytes=1000";
    // Queued before the dialog runs and handled once RunUpdate pumps messages, so no second thread
    // is needed to press the button. The same dialog serves both passes, which also shows that it
    // can run again after a cancel.
    PostClick(*dialog_, closeButton ? dialog_->btn_close : dialog_->btn_cancel);
    TStopwatch watch;
    const TMessageBoxView box = Run(offer);
    EXPECT_LT(watch.Ms(), 3000);
    EXPECT_FALSE(box.handle) << Narrow(box.text);
    EXPECT_EQ(ended_, 0);
    EXPECT_FALSE(dialog_->Visible());
    EXPECT_FALSE(dialog_->Running());
    EXPECT_TRUE(FoldersBackTo(before_, 5000));  // the worker stops at its next piece
  }
}

TEST_F(SignedUpdateTest, TheDialogShowsTheProgressInKilobytes) {
  // 600 KB more than the stand-in, sent whole: the last progress shown counts all of it.
  TSignedUpdateOffer offer = OfferOf(Offer(L"&pad=600000"));
  // The signature failure is the expected end: it is reported only after the whole file has
  // arrived, and it keeps the padded file from being started.
  const TMessageBoxView box = Run(offer);  // the padding breaks the signature
  ASSERT_TRUE(box.handle);
  EXPECT_EQ(box.text, kUpdateBadSignatureText);
  // The dialog is closed by now, but its label keeps the last text it showed.
  const std::wstring caption = dialog_->lab_text->Caption();
  const size_t bytes = ReadFileBytes(HostPath(SETUP_STAND_IN_EXE)).size() + 600000;
  // Kilobytes are rounded up, so that a last partial one counts: 600,000 bytes alone would be
  // (600000 + 1023) / 1024 = 586.
  const std::wstring kb = std::to_wstring((bytes + 1023) / 1024) + L"KB";
  EXPECT_EQ(caption, L"正在下载更新文件......(" + kb + L"/" + kb + L")");
  EXPECT_EQ(dialog_->pb1.Position(), 100);
}

// ---- the check's hand-over ----------------------------------------------------------------------

class SignedUpdateCheckTest : public SignedUpdateTest {
 protected:
  // Runs an asked check; answers the question with OK and returns the box that follows on the
  // check's thread (handle null: none within `ms`).
  TMessageBoxView CheckAndAgree(DWORD ms = 3000) {
    // The check runs on its own thread and its question blocks only that thread, so this one is
    // free to wait for the box and answer it.
    StartUpdateCheck(true);
    TMessageBoxView question = WaitMessageBox(L"", 20000);
    EXPECT_EQ(question.text, kQuestion);
    if (question.handle) AnswerMessageBox(question.handle, IDOK);
    TStopwatch gone;  // the question goes before the next box is looked for
    while (question.handle && IsWindow(question.handle) && gone.Ms() < 10000) Sleep(20);
    // Without a second box this uses up all of `ms`, so tests that expect none pass a short time.
    TMessageBoxView next = WaitMessageBox(L"", ms);
    if (next.handle) AnswerMessageBox(next.handle, IDOK);
    TStopwatch watch;
    while (RunningUpdateChecks() > 0 && watch.Ms() < 20000) testsupport::PumpFor(20);
    return next;
  }
};

TEST_F(SignedUpdateCheckTest, AWellFormedSignatureGoesWithItsAddressToTheDialog) {
  SetUpdateServiceBase(base_);
  SetUpdatePublicKeyForTest(L"" UPDATE_TEST_KEY_HEX);
  std::vector<TSignedUpdateOffer> offers;
  SetSignedUpdateHandler([&](const TSignedUpdateOffer& offer) { offers.push_back(offer); });
  const std::wstring reply = Offer();
  // No further box may follow the agreed question: from there on, the dialog behind the handler
  // does the talking.
  const TMessageBoxView next = CheckAndAgree(500);
  EXPECT_FALSE(next.handle) << Narrow(next.text);
  TStopwatch watch;
  while (offers.empty() && watch.Ms() < 5000) testsupport::PumpFor(20);  // posted to this thread
  ASSERT_EQ(offers.size(), 1u);
  // Reading the same reply with the parsers directly gives the values that the check must hand
  // over unchanged.
  const TSignedUpdateOffer expected = OfferOf(reply);
  EXPECT_EQ(offers[0].Url, expected.Url);
  EXPECT_EQ(offers[0].Signature, expected.Signature);
  EXPECT_EQ(offers[0].Key, expected.Key);
  EXPECT_FLOAT_EQ(offers[0].Version, 1.2f);
  EXPECT_FALSE(Requested(L"/client/update/"));  // the dialog downloads, not the check
}

TEST_F(SignedUpdateCheckTest, AMalformedSignatureIsRefusedAndNothingIsDownloadedOrOpened) {
  TLinkRecorder links;
  SetUpdateServiceBase(base_);
  SetUpdatePublicKeyForTest(L"" UPDATE_TEST_KEY_HEX);
  int offered = 0;
  SetSignedUpdateHandler([&](const TSignedUpdateOffer&) { offered++; });
  const std::wstring url = base_ + L"/client/update/SetupStandIn.exe";
  // A raw P-256 signature is 64 bytes. The first two entries are therefore proper base64 whose
  // length is off by one in each direction, which a check of the alphabet alone would let through.
  const std::wstring sigs[] = {
      // 63 and 65 bytes, base64 of another alphabet, text that is no base64.
      L"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+",
      L"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0+P0A=",
      L"AAECAwQFBgcICQoLDA0ODxAREhMUFRYXGBkaGxwdHh8gISIjJCUmJygpKissLS4vMDEyMzQ1Njc4OTo7PD0-Pw==",
      L"not a signature",
  };
  for (const std::wstring& sig : sigs) {
    SCOPED_TRACE(Narrow(sig));
    // Sets the portal's reply text word for word, so signatures that the portal would not make
    // itself can be sent. Encoding keeps a "+" inside the signature from turning into a space.
    HttpGetText(base_ + L"/_control/version-reply?text=" +
                PercentEncode(Narrow(L"|version=1.2|url=" + url + L"|sig=" + sig + L"|")));
    const TMessageBoxView next = CheckAndAgree();
    ASSERT_TRUE(next.handle);
    EXPECT_EQ(next.text, kUpdateBadSignatureFormatText);
    EXPECT_EQ(next.caption, kNotice);
    EXPECT_TRUE(next.informationIcon);
  }
  // An offer would arrive as a message posted to this thread; pumping gives a wrongly sent one the
  // chance to be counted before the check for zero.
  testsupport::PumpFor(200);
  EXPECT_EQ(offered, 0);
  EXPECT_FALSE(Requested(L"/client/update/"));
  // Where the recorder cannot work, the other assertions still hold and only this one is left out.
  if (links.Ready()) {
    EXPECT_TRUE(links.Links(1, 500).empty());
  }
}

TEST_F(SignedUpdateCheckTest, WithoutAKeyOrWithoutASignatureTheShellOpensTheAddress) {
  TLinkRecorder links;
  if (!links.Ready()) GTEST_SKIP() << "no link recorder";
  SetUpdateServiceBase(base_);
  int offered = 0;
  SetSignedUpdateHandler([&](const TSignedUpdateOffer&) { offered++; });
  // No key in the build, a signed reply.
  const std::wstring signedReply = Offer();
  const std::wstring url = ReadVersionReply(signedReply, 1.1).UpdaterUrl;
  EXPECT_FALSE(CheckAndAgree(500).handle);
  // A key in the build, a reply without a signature.
  SetUpdatePublicKeyForTest(L"" UPDATE_TEST_KEY_HEX);
  // The "?unsigned" suffix makes this address differ from the first, so the recorded links show
  // that each of the two cases opened its own.
  HttpGetText(base_ + L"/_control/version-reply?text=" +
              PercentEncode(Narrow(L"|version=1.2|url=" + url + L"?unsigned|")));
  EXPECT_FALSE(CheckAndAgree(500).handle);
  EXPECT_EQ(links.Links(2, 15000),
            (std::vector<std::string>{Narrow(url), Narrow(url + L"?unsigned")}));
  // As above, lets a wrongly posted offer arrive before it is counted.
  testsupport::PumpFor(200);
  EXPECT_EQ(offered, 0);
}

// ---- accounts in the game window ---------------------------------------------------------------

class SignedUpdateAccountsTest : public LauncherForms {
 protected:
  void SetUp() override {
    // The base fixture provides the game window and its tabs, so it is set up first and torn down
    // last.
    LauncherForms::SetUp();
    std::string error;
    base_ = DemoPortalBase(&error);
    ASSERT_FALSE(base_.empty()) << error;
    HttpGetText(base_ + L"/_control/reset");
    // The question depends on the open tabs, so the test has to start from none.
    CloseAllTabs();
    dialog_ = std::make_unique<TFFrmUpdate>();
    dialog_->Create();
    dialog_->OnEndLauncher = [this] { ended_++; };
    record_ =
        TempFolder() + L"standin-accounts-" + std::to_wstring(GetCurrentProcessId()) + L".txt";
    DeleteFileW(record_.c_str());
    SetEnvironmentVariableW(L"LAUNCHER_TEST_STANDIN_RECORD", record_.c_str());
    SetEnvironmentVariableW(L"LAUNCHER_TEST_STANDIN_WAIT_MS", L"0");
    before_ = UpdateFolderNames();
  }
  void TearDown() override {
    RemoveUpdateFolders(before_);
    CloseAllTabs();
    SetEnvironmentVariableW(L"LAUNCHER_TEST_STANDIN_RECORD", nullptr);
    SetEnvironmentVariableW(L"LAUNCHER_TEST_STANDIN_WAIT_MS", nullptr);
    HttpGetText(base_ + L"/_control/reset");
    LauncherForms::TearDown();
  }
  std::wstring base_, record_;
  std::unique_ptr<TFFrmUpdate> dialog_;
  int ended_ = 0;
  std::vector<std::wstring> before_;
};

TEST_F(SignedUpdateAccountsTest, PlayingAccountsAreClosedOnlyWhenThePlayerSaysSo) {
  // The pages do not have to load: the open tabs alone make the dialog ask.
  Tabs().AddPage(L"http://127.0.0.1:1/orvane/game.php?sid=1", true);
  Tabs().AddPage(L"http://127.0.0.1:1/orvane/game.php?sid=2", true);
  ASSERT_EQ(Tabs().GetCount(), 2);
  const std::wstring reply =
      HttpGetText(base_ + L"/_control/offer-update?file=" + PercentEncode(SETUP_STAND_IN_EXE) +
                  L"&key=" + PercentEncode(UPDATE_TEST_KEY_PEM));
  TSignedUpdateOffer offer;
  ASSERT_TRUE(ParseUpdateSignature(ReadVersionReply(reply, 1.1).Signature, offer.Signature));
  ASSERT_TRUE(ParseUpdatePublicKey(L"" UPDATE_TEST_KEY_HEX, offer.Key));
  offer.Url = ReadVersionReply(reply, 1.1).UpdaterUrl;
  // Declining must come first: that pass expects no end of the launcher, no request for the setup
  // and no record, and the agreed pass leaves all three behind. Nothing is reset in between.
  for (int answer : {IDCANCEL, IDOK}) {
    SCOPED_TRACE(answer == IDOK ? "agreed" : "declined");
    TMessageBoxAnswerer answerer(L"", answer, 20000);
    dialog_->RunUpdate(offer);
    const TMessageBoxView box = answerer.Seen();
    ASSERT_TRUE(box.handle);
    EXPECT_EQ(box.text, kUpdateCloseAccountsQuestion);
    EXPECT_EQ(box.caption, kNotice);
    EXPECT_EQ(box.buttons, (std::vector<int>{IDOK, IDCANCEL}));
    const bool agreed = answer == IDOK;
    EXPECT_EQ(Tabs().GetCount(), 2);  // the launcher's end closes them, not the question
    EXPECT_EQ(ended_, agreed ? 1 : 0);
    const std::wstring log = HttpGetText(base_ + L"/_control/requests");
    // The download is requested exactly when the player agreed, so the question comes before any
    // byte is fetched.
    EXPECT_EQ(log.find(L"/client/update/") != std::wstring::npos, agreed) << Narrow(log);
    TStopwatch watch;
    std::string text;
    // `agreed` is tested first, so the declined pass neither waits nor reads the file here.
    while (agreed && (text = ReadFileBytes(record_)).empty() && watch.Ms() < 15000)
      testsupport::PumpFor(50);
    EXPECT_EQ(!ReadFileBytes(record_).empty(), agreed);
    if (agreed) {  // the folder the stand-in ran from
      const std::wstring line = Lines(text)[0];
      // The path lies between the first two quotes of the command line: in "C:\x.exe" with its
      // quotes, the closing one is at 9, which leaves 8 characters from position 1.
      const std::wstring setup = line.substr(1, line.find(L'"', 1) - 1);
      DeleteFileW(setup.c_str());
      RemoveDirectoryW(setup.substr(0, setup.find_last_of(L'\\')).c_str());
    }
  }
  DeleteFileW(record_.c_str());
}

// ---- the signature check itself -----------------------------------------------------------------

TEST(FileSignature, HoldsForTheSignedBytesOnlyAndTheirKeyOnly) {
  // The portal is used only to sign: it reads a file by its host path and returns the signature in
  // a version reply. The same content is then checked from a local file, without any download.
  std::string error;
  const std::wstring base = DemoPortalBase(&error);
  ASSERT_FALSE(base.empty()) << error;
  TTempDir dir;
  const std::wstring path = dir.Path() + L"file.bin";
  const std::string content(100000, 'x');
  ASSERT_TRUE(WriteFileBytes(path, content));
  const std::string hostPath = std::string(TEST_BINARY_DIR) + "/tests/signature-probe.bin";
  ASSERT_TRUE(WriteFileBytes(HostPath(hostPath), content));
  const std::wstring reply = HttpGetText(base + L"/_control/offer-update?file=" + PercentEncode(hostPath) +
                                         L"&key=" + PercentEncode(UPDATE_TEST_KEY_PEM));
  // The reply already holds the signature, so the offer need not stay on the portal for later
  // tests.
  HttpGetText(base + L"/_control/reset");
  TP256Bytes signature{}, key{}, other{};
  ASSERT_TRUE(ParseUpdateSignature(ReadVersionReply(reply, 1.1).Signature, signature));
  ASSERT_TRUE(ParseUpdatePublicKey(L"" UPDATE_TEST_KEY_HEX, key));
  ASSERT_TRUE(ParseUpdatePublicKey(L"" UPDATE_OTHER_KEY_HEX, other));
  // Writes the given bytes afresh for every check, so no verdict depends on the file left by the
  // one before.
  auto verdict = [&](const std::string& bytes, const TP256Bytes& k, const TP256Bytes& s) {
    EXPECT_TRUE(WriteFileBytes(path, bytes));
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    EXPECT_NE(file, INVALID_HANDLE_VALUE);
    char skip[10];
    DWORD read = 0;
    ReadFile(file, skip, sizeof(skip), &read, nullptr);  // the check reads from the start anyway
    const TSignatureVerdict v = VerifyFileSignature(file, k, s);
    CloseHandle(file);
    return v;
  };
  TP256Bytes flipped = signature;
  // Flips one bit in the last of the 64 bytes; the signature stays well formed but no longer
  // belongs to the content.
  flipped[63] ^= 1;
  std::string changed = content;
  // One byte in the middle, with the size unchanged, so a check that looked only at the length or
  // at the start of the file would miss it.
  changed[50000] = 'y';
  EXPECT_EQ(verdict(content, key, signature), TSignatureVerdict::Valid);
  EXPECT_EQ(verdict(changed, key, signature), TSignatureVerdict::Invalid);
  EXPECT_EQ(verdict(content + "x", key, signature), TSignatureVerdict::Invalid);
  EXPECT_EQ(verdict(content, other, signature), TSignatureVerdict::Invalid);
  EXPECT_EQ(verdict(content, key, flipped), TSignatureVerdict::Invalid);
  // A file that cannot be read gets its own verdict, so callers can tell it from a signature that
  // is wrong.
  EXPECT_EQ(VerifyFileSignature(INVALID_HANDLE_VALUE, key, signature),
            TSignatureVerdict::Unreadable);
  // This copy lies in the build folder, where the portal could reach it, and not in the temporary
  // folder of the test, so it is removed by hand.
  DeleteFileW(HostPath(hostPath).c_str());
}

}  // namespace
