// The application object: one per process. It owns the forms, runs the user-interface thread's
// message loop and is where errors escaping an event handler end up.
//
// Model (the usual one of a form framework): forms are created through CreateForm; the first one
// created is the main form; closing the main form ends the message loop. A hidden application
// window carries the application title. Every window procedure, timer tick and menu command of
// the program runs through HandleException, so a C++ exception never crosses a system frame.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class TForm;

// Application-wide events, as a form framework's application-events component offers them.
using TExceptionEvent = std::function<void(const std::exception* error)>;  // error may be null
using TMessageEvent = std::function<void(MSG& msg, bool& handled)>;
using TShortCutEvent = std::function<void(MSG& msg, bool& handled)>;      // WM_KEYDOWN/WM_SYSKEYDOWN

class TApplication {
 public:
  TApplication();
  ~TApplication();
  TApplication(const TApplication&) = delete;
  TApplication& operator=(const TApplication&) = delete;

  // Registers the common controls (with `commonControlsLater`, LoadCommonControls does it when it
  // is first called) and creates the hidden application window.
  void Initialize(bool commonControlsLater = false);
  // Loads the common-controls library and registers its window classes (tooltips, progress
  // bars...); once, later calls do nothing. Whatever creates such a window calls it first.
  void LoadCommonControls();

  const std::wstring& Title() const { return title_; }
  void SetTitle(const std::wstring& title);
  HWND Handle() const { return handle_; }  // the hidden application window

  // Creates a form of type T, runs its creation steps and keeps it until the process ends.
  // The first form created becomes the main form. `ref`, when given, is set before the form's
  // creation steps run, so they can already be reached through it.
  template <class T>
  T* CreateForm(T** ref = nullptr) {
    auto form = std::make_unique<T>();
    T* raw = form.get();
    if (ref) *ref = raw;
    forms_.push_back(std::move(form));
    if (!mainForm_) mainForm_ = raw;
    CreateFormWindow(raw);
    return raw;
  }
  TForm* MainForm() const { return mainForm_; }  // not owned here separately; one of forms_
  // Frees every form, the newest first (the program calls it after Run, while GDI+ and OLE are
  // still up). The application window stays.
  void DestroyForms();

  // Shows the main form (when ShowMainForm) and runs the message loop until Terminate.
  void Run();
  void Terminate();
  bool Terminated() const { return terminated_; }
  // Handles every message waiting for this thread, then returns.
  void ProcessMessages();
  // Handles one message taken from the queue: OnMessage, then for key-down messages OnShortCut
  // and the active form's FormShortCut, then dispatch.
  void HandleMessage(MSG& msg);

  // Called with the error that escaped an event handler (null for a non-standard exception).
  void HandleException(const std::exception* error);
  // Runs fn and routes any exception it throws to HandleException.
  template <class Fn>
  void Guard(Fn&& fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      HandleException(&e);
    } catch (...) {
      HandleException(nullptr);
    }
  }

  bool ShowMainForm = true;
  TExceptionEvent OnException;
  TMessageEvent OnMessage;
  TShortCutEvent OnShortCut;

 private:
  void CreateFormWindow(TForm* form);

  std::wstring title_;
  HWND handle_ = nullptr;
  TForm* mainForm_ = nullptr;  // not owned (owned by forms_)
  std::vector<std::unique_ptr<TForm>> forms_;
  bool terminated_ = false;
  bool commonControlsLoaded_ = false;
};

// The process's application object.
extern TApplication Application;

// Ends the process with `code` once the program has done its own clean-up (forms, OLE, GDI+).
// The runtime's own exit would tear down static objects and, in the 32-bit build, unregister the
// exception tables while background threads (the icon worker, HTTP requests, the update check)
// still run: one of them failing a request then threw into missing tables and the process ended
// in std::terminate. ExitProcess stops those threads first. C streams are flushed before.
[[noreturn]] void EndProcess(int code);
