// The operating system beneath the host: folders, the instance lock, other windows.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace dravine::platform {

// The user's application-data folder, when the system can name one.
std::optional<std::filesystem::path> userDataFolder();
std::filesystem::path temporaryFolder();

enum class InstanceLock { Acquired, HeldByAnother, Unavailable };

// Takes an exclusive, non-blocking lock on the whole file. On success the handle stays
// open for the life of the process, so the system drops the lock when the process ends.
InstanceLock lockInstanceFile(const std::filesystem::path& file);

// Restores (when minimized) and raises the top-level window with exactly this title.
// Returns whether such a window was found.
bool bringWindowToFront(const std::string& title);

}  // namespace dravine::platform
