// WebView2's COM plumbing for the Windows shell: owning pointers, completion and event handlers
// around functions, the environment's options with the app scheme, and the loader DLL taken at
// run time. Nothing here knows the program's windows.
#pragma once
#include <windows.h>

#include <WebView2.h>

#include <atomic>
#include <functional>
#include <string>

namespace dravine::shell::webview2 {

// One interface that a COM object of ours answers for, with its id.
template <class Interface, const IID &kIid> struct Implements : Interface {
  static constexpr const IID &kId = kIid;
};

// Reference counting and QueryInterface for a COM object of ours: it answers for each interface
// it implements, the first also standing for IUnknown. Starts with one reference.
template <class First, class... Rest> class ComObject : public First, public Rest... {
public:
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **out) override {
    *out = nullptr;
    if (IsEqualIID(iid, IID_IUnknown)) *out = static_cast<First *>(this);
    (void)(offer<First>(iid, out) || ... || offer<Rest>(iid, out));
    if (!*out) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

protected:
  virtual ~ComObject() = default;

private:
  template <class Interface> bool offer(REFIID iid, void **out) {
    if (!IsEqualIID(iid, Interface::kId)) return false;
    *out = static_cast<Interface *>(this);
    return true;
  }
  std::atomic<ULONG> references_{1};
};

// A COM object around a function, for WebView2's completion and event handlers.
template <class Interface, const IID &kIid, class... Args>
class Handler final : public ComObject<Implements<Interface, kIid>> {
public:
  explicit Handler(std::function<HRESULT(Args...)> call) : call_(std::move(call)) {}
  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return call_(args...); }

private:
  std::function<HRESULT(Args...)> call_;
};

// The handlers the shell registers, by what they answer.
using EnvironmentCreated = Handler<ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
                                   IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
                                   HRESULT, ICoreWebView2Environment *>;
using ControllerCreated = Handler<ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                                  IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
                                  HRESULT, ICoreWebView2Controller *>;
using ResourceRequested = Handler<ICoreWebView2WebResourceRequestedEventHandler,
                                  IID_ICoreWebView2WebResourceRequestedEventHandler,
                                  ICoreWebView2 *, ICoreWebView2WebResourceRequestedEventArgs *>;
using ResponseReceived =
    Handler<ICoreWebView2WebResourceResponseReceivedEventHandler,
            IID_ICoreWebView2WebResourceResponseReceivedEventHandler, ICoreWebView2 *,
            ICoreWebView2WebResourceResponseReceivedEventArgs *>;
using NavigationStarting = Handler<ICoreWebView2NavigationStartingEventHandler,
                                   IID_ICoreWebView2NavigationStartingEventHandler, ICoreWebView2 *,
                                   ICoreWebView2NavigationStartingEventArgs *>;
using NewWindowRequested = Handler<ICoreWebView2NewWindowRequestedEventHandler,
                                   IID_ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2 *,
                                   ICoreWebView2NewWindowRequestedEventArgs *>;
using MessageReceived = Handler<ICoreWebView2WebMessageReceivedEventHandler,
                                IID_ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2 *,
                                ICoreWebView2WebMessageReceivedEventArgs *>;

// An owned reference to a COM object.
template <class T> struct Com {
  T *p = nullptr;
  Com() = default;
  Com(const Com &) = delete;
  Com &operator=(const Com &) = delete;
  ~Com() { reset(); }
  void reset() {
    if (p) p->Release();
    p = nullptr;
  }
  T **put() {
    reset();
    return &p;
  }
  // Takes a reference of its own to an object it was handed.
  void hold(T *object) {
    if (object) object->AddRef();
    reset();
    p = object;
  }
  T *operator->() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

// A text that WebView2 allocated, freed once copied.
std::wstring takeString(LPWSTR text);

// The options every environment is made with: defaults, the runtime we were built for, and the
// app scheme, which pages load from as from a secure origin. Starts with one reference.
ICoreWebView2EnvironmentOptions *newEnvironmentOptions();

using CreateEnvironment =
    HRESULT(STDAPICALLTYPE *)(PCWSTR, PCWSTR, ICoreWebView2EnvironmentOptions *,
                              ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler *);

struct Loader {
  CreateEnvironment createEnvironment = nullptr;
  std::wstring problem; // empty when WebView2 can be used; else what the player is told
};

// The loader beside the program, never one found elsewhere on the search path, and whether a
// runtime is installed.
Loader loadWebView2();

} // namespace dravine::shell::webview2
