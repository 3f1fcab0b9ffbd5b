// The Win32 side of the platform layer. Paths stay wide (std::filesystem::path is UTF-16 here);
// every other text crosses into UTF-8 in this file.
#include <windows.h>
// After windows.h, which they stand on.
#include <aclapi.h>
#include <sddl.h>
#include <shellapi.h>
#include <shlobj.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <cstdint>
#include <memory>

#include "common/win32_text.h"
#include "platform/platform.h"

namespace dravine::platform {

namespace {

using win32::errorText;
using win32::narrow;
using win32::widen;

struct Handle {
  HANDLE value = nullptr;
  explicit Handle(HANDLE h) : value(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
  ~Handle() {
    if (value) CloseHandle(value);
  }
  Handle(const Handle &) = delete;
  Handle &operator=(const Handle &) = delete;
  explicit operator bool() const { return value != nullptr; }
};

// The user a process runs as, as a SID string; empty when the process's token is closed to us.
std::wstring tokenUser(HANDLE process) {
  HANDLE raw = nullptr;
  if (!OpenProcessToken(process, TOKEN_QUERY, &raw)) return {};
  Handle token(raw);
  DWORD size = 0;
  GetTokenInformation(token.value, TokenUser, nullptr, 0, &size);
  if (size == 0) return {};
  auto buffer = std::make_unique<std::uint8_t[]>(size);
  if (!GetTokenInformation(token.value, TokenUser, buffer.get(), size, &size)) return {};
  wchar_t *text = nullptr;
  if (!ConvertSidToStringSidW(reinterpret_cast<TOKEN_USER *>(buffer.get())->User.Sid, &text))
    return {};
  std::wstring sid(text);
  LocalFree(text);
  return sid;
}

const std::wstring &ownSid() {
  static const std::wstring sid = tokenUser(GetCurrentProcess());
  return sid;
}

bool isReparsePoint(DWORD attributes) { return (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0; }

} // namespace

std::optional<std::filesystem::path> userDataFolder() {
  wchar_t *folder = nullptr;
  std::optional<std::filesystem::path> out;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &folder)) &&
      folder && *folder) {
    std::filesystem::path path(folder);
    if (path.is_absolute()) out = path;
  }
  CoTaskMemFree(folder);
  return out;
}

std::filesystem::path temporaryFolder() {
  wchar_t buffer[MAX_PATH + 2];
  const DWORD length = GetTempPathW(MAX_PATH + 2, buffer);
  if (length == 0 || length > MAX_PATH + 1) return std::filesystem::path(L"C:\\Windows\\Temp");
  return std::filesystem::path(std::wstring(buffer, length));
}

std::string currentUserId() {
  const std::wstring &sid = ownSid();
  return sid.empty() ? std::to_string(GetCurrentProcessId()) : narrow(sid);
}

Result<void> makePrivateFolder(const std::filesystem::path &folder) {
  // The user alone, nothing inherited from the shared folder above.
  const std::wstring sddl = L"D:P(A;OICI;FA;;;" + ownSid() + L")";
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (ownSid().empty() || !ConvertStringSecurityDescriptorToSecurityDescriptorW(
                              sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
    return fail(ErrorKind::File, {"the user's security identifier", errorText(GetLastError())});
  SECURITY_ATTRIBUTES attributes{sizeof attributes, descriptor, FALSE};
  const bool made = CreateDirectoryW(folder.c_str(), &attributes);
  const DWORD error = GetLastError();
  LocalFree(descriptor);
  if (made) return {};
  if (error != ERROR_ALREADY_EXISTS) return fail(ErrorKind::File, {errorText(error)});

  const DWORD kind = GetFileAttributesW(folder.c_str());
  if (kind == INVALID_FILE_ATTRIBUTES) return fail(ErrorKind::File, {errorText(GetLastError())});
  if (!(kind & FILE_ATTRIBUTE_DIRECTORY) || isReparsePoint(kind))
    return fail(ErrorKind::Refused, {"it is not a folder"});
  PSID owner = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR existing = nullptr;
  if (GetNamedSecurityInfoW(folder.c_str(), SE_FILE_OBJECT,
                            OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION, &owner, nullptr,
                            &dacl, nullptr, &existing) != ERROR_SUCCESS)
    return fail(ErrorKind::File, {"its owner cannot be read"});
  std::unique_ptr<void, decltype(&LocalFree)> freed(existing, &LocalFree);
  wchar_t *ownerText = nullptr;
  std::wstring ownerSid;
  if (owner && ConvertSidToStringSidW(owner, &ownerText)) {
    ownerSid = ownerText;
    LocalFree(ownerText);
  }
  if (ownerSid != ownSid()) return fail(ErrorKind::Refused, {"it belongs to another user"});
  // A missing list lets everyone in; an entry for anyone but the user, the system and the
  // administrators lets them in.
  if (!dacl) return fail(ErrorKind::Refused, {"other users may open it"});
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void *entry = nullptr;
    if (!GetAce(dacl, i, &entry)) continue;
    const auto *header = static_cast<ACE_HEADER *>(entry);
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE) continue;
    PSID sid = &static_cast<ACCESS_ALLOWED_ACE *>(entry)->SidStart;
    wchar_t *text = nullptr;
    if (!ConvertSidToStringSidW(sid, &text)) continue;
    const std::wstring who(text);
    LocalFree(text);
    if (who != ownSid() && who != L"S-1-5-18" && who != L"S-1-5-32-544")
      return fail(ErrorKind::Refused, {"other users may open it"});
  }
  return {};
}

InstanceLock lockInstanceFile(const std::filesystem::path &file) {
  HANDLE handle =
      CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                  FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return InstanceLock::Unavailable;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info) || isReparsePoint(info.dwFileAttributes)) {
    CloseHandle(handle);
    return InstanceLock::Unavailable;
  }
  OVERLAPPED whole{};
  if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD,
                 &whole))
    return InstanceLock::Acquired; // the handle stays open
  const DWORD error = GetLastError();
  CloseHandle(handle);
  return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? InstanceLock::HeldByAnother
                                                                    : InstanceLock::Unavailable;
}

bool bringWindowToFront(const std::string &title) {
  HWND window = FindWindowW(nullptr, widen(title).c_str());
  if (!window) return false;
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  // Windows lets the process that was started last take the foreground: the second start is
  // that process, which is why it raises the first one's window.
  SetForegroundWindow(window);
  return true;
}

namespace {

// ProcessCommandLineInformation (Windows 8.1 and later): the command line as the process was
// started with it.
constexpr auto kProcessCommandLine = static_cast<PROCESSINFOCLASS>(60);

using QueryProcess = NTSTATUS(NTAPI *)(HANDLE, PROCESSINFOCLASS, void *, ULONG, ULONG *);

QueryProcess queryProcess() {
  static const QueryProcess query = reinterpret_cast<QueryProcess>(reinterpret_cast<void *>(
      GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "NtQueryInformationProcess")));
  return query;
}

// The process's own copy, through its environment block: the way older systems (and Wine,
// which lacks the class above) give it.
std::optional<std::wstring> commandLineFromMemory(HANDLE process, QueryProcess query) {
  PROCESS_BASIC_INFORMATION basic{};
  if (query(process, ProcessBasicInformation, &basic, sizeof basic, nullptr) < 0 ||
      !basic.PebBaseAddress)
    return std::nullopt;
  PEB peb{};
  RTL_USER_PROCESS_PARAMETERS parameters{};
  if (!ReadProcessMemory(process, basic.PebBaseAddress, &peb, sizeof peb, nullptr) ||
      !peb.ProcessParameters ||
      !ReadProcessMemory(process, peb.ProcessParameters, &parameters, sizeof parameters, nullptr))
    return std::nullopt;
  const UNICODE_STRING &line = parameters.CommandLine;
  std::wstring text(line.Length / sizeof(wchar_t), L'\0');
  if (!line.Buffer || !ReadProcessMemory(process, line.Buffer, text.data(), line.Length, nullptr))
    return std::nullopt;
  return text;
}

std::optional<std::wstring> commandLineOf(HANDLE process) {
  QueryProcess query = queryProcess();
  if (!query) return std::nullopt;
  ULONG size = 0;
  query(process, kProcessCommandLine, nullptr, 0, &size);
  if (size < sizeof(UNICODE_STRING)) return commandLineFromMemory(process, query);
  auto buffer = std::make_unique<std::uint8_t[]>(size);
  if (query(process, kProcessCommandLine, buffer.get(), size, &size) < 0) return std::nullopt;
  const auto *text = reinterpret_cast<const UNICODE_STRING *>(buffer.get());
  if (!text->Buffer) return std::nullopt;
  return std::wstring(text->Buffer, text->Length / sizeof(wchar_t));
}

std::vector<std::string> splitCommandLine(const std::wstring &commandLine) {
  std::vector<std::string> out;
  int count = 0;
  wchar_t **arguments = CommandLineToArgvW(commandLine.c_str(), &count);
  if (!arguments) return out;
  for (int i = 0; i < count; ++i)
    out.push_back(narrow(arguments[i]));
  LocalFree(arguments);
  return out;
}

std::optional<std::filesystem::path> imageFolder(HANDLE process) {
  wchar_t buffer[32768];
  DWORD length = static_cast<DWORD>(std::size(buffer));
  if (!QueryFullProcessImageNameW(process, 0, buffer, &length)) return std::nullopt;
  std::filesystem::path image(std::wstring(buffer, length));
  if (!image.has_parent_path()) return std::nullopt;
  return image.parent_path();
}

} // namespace

std::optional<std::vector<ProcessInfo>> listProcesses() {
  Handle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return std::nullopt;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  std::vector<ProcessInfo> out;
  for (bool more = Process32FirstW(snapshot.value, &entry); more;
       more = Process32NextW(snapshot.value, &entry)) {
    if (entry.th32ProcessID == 0) continue;
    Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | PROCESS_VM_READ, FALSE,
                               entry.th32ProcessID));
    // Another user's process, the system's, or one gone meanwhile.
    if (!process || tokenUser(process.value) != ownSid()) continue;
    std::optional<std::wstring> commandLine = commandLineOf(process.value);
    if (!commandLine || commandLine->empty()) continue;
    ProcessInfo info;
    info.executableName = narrow(entry.szExeFile);
    info.executableFolder = imageFolder(process.value);
    info.arguments = splitCommandLine(*commandLine);
    if (info.arguments.empty()) continue;
    out.push_back(std::move(info));
  }
  return out;
}

std::optional<std::string> readSmallRegularFile(const std::filesystem::path &file,
                                                std::size_t maxBytes) {
  // The League Client keeps its lockfile open for writing: share everything.
  Handle handle(CreateFileW(file.c_str(), GENERIC_READ,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (!handle || GetFileType(handle.value) != FILE_TYPE_DISK) return std::nullopt;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle.value, &info) ||
      (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) || isReparsePoint(info.dwFileAttributes))
    return std::nullopt;
  const std::uint64_t size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  if (size > maxBytes) return std::nullopt;
  // One byte more than allowed tells a file that grew since its size was read.
  std::string text(maxBytes + 1, '\0');
  std::size_t got = 0;
  for (;;) {
    DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(text.size() - got, 1u << 20));
    DWORD n = 0;
    if (!ReadFile(handle.value, text.data() + got, chunk, &n, nullptr)) return std::nullopt;
    got += n;
    if (n == 0 || got == text.size()) break;
  }
  if (got > maxBytes) return std::nullopt;
  text.resize(got);
  return text;
}

// The Windows heap hands blocks past its own threshold (about 512 KiB) back to the system when
// they are freed: nothing to set.
void returnLargeBlocksWhenFreed() {}

} // namespace dravine::platform
