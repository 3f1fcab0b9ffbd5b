/*
 * Loads WebView2's loader library at run time and supplies the COM objects that describe the
 * environment to be created. loadWebView2 comes first and yields either a usable entry point or a
 * problem text to show. The object from newEnvironmentOptions is then handed to that entry point,
 * and WebView2 reads it through the getters, reaching the app scheme through
 * GetCustomSchemeRegistrations. Strings cross this border in COM task memory: copy allocates them
 * for WebView2, and takeString frees the ones it gives us.
 */
#include "shell/win32_webview2.h"

#include <cstring>

namespace dravine::shell::webview2 {

namespace {

// The runtime the SDK of tools/windows/fetch-webview2.sh was made for: older ones are refused.
constexpr const wchar_t *kTargetBrowserVersion = L"131.0.2903.40";

// The app scheme, registered with the environment so pages load from it as from a secure origin.
class SchemeRegistration final
    : public ComObject<Implements<ICoreWebView2CustomSchemeRegistration,
                                  IID_ICoreWebView2CustomSchemeRegistration>> {
public:
  HRESULT STDMETHODCALLTYPE get_SchemeName(LPWSTR *name) override { return copy(L"app", name); }
  HRESULT STDMETHODCALLTYPE get_TreatAsSecure(BOOL *value) override {
    *value = TRUE;
    return S_OK;
  }
  // The setters here and in EnvironmentOptions accept a value and ignore it, since the answers of
  // the getters are fixed.
  HRESULT STDMETHODCALLTYPE put_TreatAsSecure(BOOL) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE GetAllowedOrigins(UINT32 *count, LPWSTR **origins) override {
    *count = 0;
    *origins = nullptr;
    // An empty list: no origin outside the scheme is granted access to it.
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE SetAllowedOrigins(UINT32, LPCWSTR *) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE get_HasAuthorityComponent(BOOL *value) override {
    *value = TRUE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_HasAuthorityComponent(BOOL) override { return S_OK; }

  // The caller frees the result with CoTaskMemFree, so it must come from CoTaskMemAlloc. The size
  // includes the closing null: "app" takes (3 + 1) * 2 = 8 bytes.
  static HRESULT copy(const wchar_t *text, LPWSTR *out) {
    const std::size_t bytes = (wcslen(text) + 1) * sizeof(wchar_t);
    *out = static_cast<LPWSTR>(CoTaskMemAlloc(bytes));
    if (!*out) return E_OUTOFMEMORY;
    memcpy(*out, text, bytes);
    return S_OK;
  }
};

// The environment's options: defaults, and the app scheme.
class EnvironmentOptions final
    : public ComObject<
          Implements<ICoreWebView2EnvironmentOptions, IID_ICoreWebView2EnvironmentOptions>,
          Implements<ICoreWebView2EnvironmentOptions4, IID_ICoreWebView2EnvironmentOptions4>> {
public:
  // Holds one reference to the scheme from here until the destructor releases it.
  EnvironmentOptions() : scheme_(new SchemeRegistration) {}
  ~EnvironmentOptions() override { scheme_->Release(); }
  HRESULT STDMETHODCALLTYPE get_AdditionalBrowserArguments(LPWSTR *value) override {
    return SchemeRegistration::copy(L"", value);
  }
  HRESULT STDMETHODCALLTYPE put_AdditionalBrowserArguments(LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE get_Language(LPWSTR *value) override {
    return SchemeRegistration::copy(L"", value);
  }
  HRESULT STDMETHODCALLTYPE put_Language(LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE get_TargetCompatibleBrowserVersion(LPWSTR *value) override {
    return SchemeRegistration::copy(kTargetBrowserVersion, value);
  }
  HRESULT STDMETHODCALLTYPE put_TargetCompatibleBrowserVersion(LPCWSTR) override { return S_OK; }
  HRESULT STDMETHODCALLTYPE get_AllowSingleSignOnUsingOSPrimaryAccount(BOOL *value) override {
    *value = FALSE;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE put_AllowSingleSignOnUsingOSPrimaryAccount(BOOL) override {
    return S_OK;
  }
  // Returns an array of one pointer. The array and the reference in it both pass to the caller.
  HRESULT STDMETHODCALLTYPE GetCustomSchemeRegistrations(
      UINT32 *count, ICoreWebView2CustomSchemeRegistration ***schemes) override {
    *schemes = static_cast<ICoreWebView2CustomSchemeRegistration **>(
        CoTaskMemAlloc(sizeof(ICoreWebView2CustomSchemeRegistration *)));
    if (!*schemes) return E_OUTOFMEMORY;
    // The caller releases what it receives; without this extra reference that would use up the one
    // scheme_ holds.
    scheme_->AddRef();
    (*schemes)[0] = scheme_;
    *count = 1;
    return S_OK;
  }
  HRESULT STDMETHODCALLTYPE
  SetCustomSchemeRegistrations(UINT32, ICoreWebView2CustomSchemeRegistration **) override {
    return S_OK;
  }

private:
  SchemeRegistration *scheme_;
};

} // namespace

// Takes over a string that WebView2 allocated and frees it, so the pointer must not be used
// afterwards. Null gives an empty string.
std::wstring takeString(LPWSTR text) {
  std::wstring out = text ? text : L"";
  CoTaskMemFree(text);
  return out;
}

// The caller owns the returned reference and must release it.
ICoreWebView2EnvironmentOptions *newEnvironmentOptions() { return new EnvironmentOptions; }

// An empty problem in the result means WebView2 can be started. Test that and not
// createEnvironment, which is also set when just the runtime is missing.
Loader loadWebView2() {
  using BrowserVersion = HRESULT(STDAPICALLTYPE *)(PCWSTR, LPWSTR *);
  Loader loader;
  wchar_t self[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, self, MAX_PATH);
  std::wstring folder(self, length);
  folder.resize(folder.find_last_of(L"\\/") + 1);
  // The full path ties the load to the program's own folder. The module is never unloaded, because
  // createEnvironment points into it.
  HMODULE module = LoadLibraryExW((folder + L"WebView2Loader.dll").c_str(), nullptr,
                                  LOAD_WITH_ALTERED_SEARCH_PATH);
  auto version = module ? reinterpret_cast<BrowserVersion>(reinterpret_cast<void *>(GetProcAddress(
                              module, "GetAvailableCoreWebView2BrowserVersionString")))
                        : nullptr;
  loader.createEnvironment =
      module ? reinterpret_cast<CreateEnvironment>(reinterpret_cast<void *>(
                   GetProcAddress(module, "CreateCoreWebView2EnvironmentWithOptions")))
             : nullptr;
  // A library that lacks either function is reported just like one that is missing.
  if (!version || !loader.createEnvironment) {
    loader.problem = L"Dravine cannot show its windows: WebView2Loader.dll is missing beside "
                     L"Dravine.exe. Please install Dravine again.";
    return loader;
  }
  LPWSTR found = nullptr;
  // Null asks for the installed runtime; failure or a null version string both mean there is none.
  if (FAILED(version(nullptr, &found)) || !found)
    loader.problem = L"Dravine needs the Microsoft Edge WebView2 Runtime, which is not installed "
                     L"on this computer. Install it from Microsoft (\"WebView2 Runtime\"), then "
                     L"start Dravine again.";
  CoTaskMemFree(found);
  return loader;
}

} // namespace dravine::shell::webview2
