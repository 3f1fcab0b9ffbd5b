// The journal's two files in the app data folder, read and written here. A save is whole or
// not at all (the atomic write); a file that did not read at start is renamed aside, with a
// time stamp, before the first save could replace it, so a journal the program cannot read is
// never lost.
#pragma once
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/match_history.h"
#include "common/log.h"
#include "common/result.h"

namespace dravine::journal {

using Clock = std::function<std::chrono::system_clock::time_point()>;

inline constexpr const char *kMatchJournalName = "match-history.json";
inline constexpr const char *kLpJournalName = "lp-history.json";

// Where an unreadable journal goes: "match-history.unreadable-20260614-213005Z.json", with
// "-2", "-3" … before the extension when that name is taken.
std::filesystem::path asideName(const std::filesystem::path &target,
                                std::chrono::system_clock::time_point when, int attempt = 1);

// What reading a journal file found: no file, a journal, or a file that does not read as one.
enum class JournalFileState { Missing, Read, Unreadable };
template <class T> struct JournalContents {
  std::vector<T> entries;
  JournalFileState state = JournalFileState::Missing;
};

// A journal is read whole or not at all: one bad element empties the list.
JournalContents<StoredMatch> loadMatchJournal(const std::filesystem::path &file);
JournalContents<LpPoint> loadLpJournal(const std::filesystem::path &file);
std::vector<StoredMatch> readMatchJournal(const std::filesystem::path &file);
std::vector<LpPoint> readLpJournal(const std::filesystem::path &file);

class JournalFile {
public:
  // `area` leads the log line that names the file kept aside.
  JournalFile(std::filesystem::path target, LogArea area, JournalFileState atStart,
              Clock clock = std::chrono::system_clock::now);
  // A journal with no folder to go to: every save fails with "no app data folder".
  static std::shared_ptr<JournalFile> nowhere(LogArea area);

  const std::filesystem::path &target() const { return target_; }
  // Writes the whole text in place of the file; saves of one file never overlap.
  Result<void> save(std::string_view text);
  // Whether a failed save is to be logged: every one, but a journal without a folder says so
  // once, not after every game.
  bool logsFailure();

private:
  Result<void> keepUnreadableAside();

  std::filesystem::path target_;
  LogArea area_;
  Clock clock_;
  std::mutex lock_;
  bool unreadable_;
  bool placed_ = true;
  bool failureLogged_ = false;
};

// The whole list as the file holds it (compact, in the stored order), in place of the file.
Result<void> saveJournal(JournalFile &file, const std::vector<StoredMatch> &matches);
Result<void> saveJournal(JournalFile &file, const std::vector<LpPoint> &points);

// Setup, steps 1 and 2: both journals as they were read, and their files for the saves (files
// whose saves fail when there is no app data folder).
struct Journals {
  std::vector<StoredMatch> matches;
  std::vector<LpPoint> lpHistory;
  std::shared_ptr<JournalFile> matchFile;
  std::shared_ptr<JournalFile> lpFile;
};
Journals openJournals(const std::filesystem::path &appData,
                      Clock clock = std::chrono::system_clock::now);

} // namespace dravine::journal
