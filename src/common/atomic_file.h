// Files of the host are written whole: a sibling ".json.tmp" first, then renamed over the target.
#pragma once
#include <filesystem>
#include <string>
#include <string_view>

#include "common/result.h"

namespace dravine {

// The temporary sibling: the extension "json" replaced by "json.tmp".
inline std::filesystem::path temporarySibling(const std::filesystem::path &target) {
  std::filesystem::path tmp = target;
  tmp.replace_extension(".json.tmp");
  return tmp;
}

// Creates missing folders, writes the text to the temporary sibling and renames it over the
// target. A failure carries the system's description and leaves no temporary file behind.
Result<void> writeFileAtomically(const std::filesystem::path &target, std::string_view text);

Result<std::string> readWholeFile(const std::filesystem::path &file);

// Renames `from` to `to` unless `to` exists: false then, and nothing moved. A missing `from`
// fails with NotFound.
Result<bool> renameWithoutReplacing(const std::filesystem::path &from,
                                    const std::filesystem::path &to);

} // namespace dravine
