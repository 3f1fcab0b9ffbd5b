// The operating system beneath the host: folders, the instance lock, other windows.
#pragma once
#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/result.h"

namespace dravine::platform {

// The user's application-data folder, when the system can name one.
std::optional<std::filesystem::path> userDataFolder();
// Shared with every other user of the machine.
std::filesystem::path temporaryFolder();
// Names the user who runs the program, for names of their own in shared places.
std::string currentUserId();

// Makes the folder readable by this user alone, or accepts an existing one that already is:
// a folder, not a link, of this user, open to no one else. Anything else is Refused with the
// reason, and nothing in it is touched.
Result<void> makePrivateFolder(const std::filesystem::path &folder);

enum class InstanceLock { Acquired, HeldByAnother, Unavailable };

// Takes an exclusive, non-blocking lock on the whole file. On success the handle stays
// open for the life of the process, so the system drops the lock when the process ends.
InstanceLock lockInstanceFile(const std::filesystem::path &file);

// Restores (when minimized) and raises the top-level window with exactly this title.
// Returns whether such a window was found.
bool bringWindowToFront(const std::string &title);

struct ProcessInfo {
  // The base name of the program, as the process names itself.
  std::string executableName;
  // The folder of the executable, when it is known.
  std::optional<std::filesystem::path> executableFolder;
  // Every argument, the program's own name first, as the bytes the process holds.
  std::vector<std::string> arguments;
};

// Every process of the user who runs the program (whose arguments another user could choose
// to mislead discovery); nothing when the list itself cannot be taken.
std::optional<std::vector<ProcessInfo>> listProcesses();

// The whole of a small regular file, read without following a final link and without waiting:
// a pipe, a device, a link or a file longer than `maxBytes` gives nothing.
std::optional<std::string> readSmallRegularFile(const std::filesystem::path &file,
                                                std::size_t maxBytes);

// Has the allocator hand large blocks back to the system as they are freed, where it would
// keep them for later.
void returnLargeBlocksWhenFreed();

// The base name of a program path, split at both "/" and "\" so Windows paths work too.
std::string programBaseName(const std::string &program);

} // namespace dravine::platform
