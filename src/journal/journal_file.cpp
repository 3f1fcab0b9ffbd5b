#include "journal/journal_file.h"

#include <ctime>
#include <utility>

#include "common/atomic_file.h"
#include "common/calendar.h"
#include "common/log.h"

namespace dravine::journal {

namespace {
// A journal kept aside is never overwritten; past this many names in one second, the save
// fails and is tried again next time.
constexpr int kAsideAttempts = 100;
} // namespace

std::filesystem::path asideName(const std::filesystem::path &target,
                                std::chrono::system_clock::time_point when, int attempt) {
  std::time_t t = std::chrono::system_clock::to_time_t(when);
  const std::tm utc = utcCalendarTime(t);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%SZ", &utc);
  std::string name = target.stem().string() + ".unreadable-" + stamp;
  if (attempt > 1) name += "-" + std::to_string(attempt);
  return target.parent_path() / (name + target.extension().string());
}

JournalFile::JournalFile(std::filesystem::path target, LogArea area, JournalFileState atStart,
                         Clock clock)
    : target_(std::move(target)), area_(area), clock_(std::move(clock)),
      unreadable_(atStart == JournalFileState::Unreadable) {}

Result<void> JournalFile::keepUnreadableAside() {
  const auto now = clock_();
  for (int attempt = 1; attempt <= kAsideAttempts; ++attempt) {
    const std::filesystem::path aside = asideName(target_, now, attempt);
    Result<bool> moved = renameWithoutReplacing(target_, aside);
    if (!moved && moved.error().kind == ErrorKind::NotFound) return {}; // gone meanwhile
    if (!moved)
      return fail(std::move(moved.error())
                      .within("the unreadable " + target_.filename().string() +
                              " could not be kept aside"));
    if (*moved) {
      hostLog(area_,
              target_.filename().string() + " did not read; kept as " + aside.filename().string());
      return {};
    }
  }
  return fail(ErrorKind::File,
              {"the unreadable " + target_.filename().string() + " could not be kept aside",
               "every name is taken"});
}

std::shared_ptr<JournalFile> JournalFile::nowhere(LogArea area) {
  auto file =
      std::make_shared<JournalFile>(std::filesystem::path(), area, JournalFileState::Missing);
  file->placed_ = false;
  return file;
}

bool JournalFile::logsFailure() {
  std::lock_guard guard(lock_);
  if (placed_) return true;
  return !std::exchange(failureLogged_, true);
}

Result<void> JournalFile::save(std::string_view text) {
  std::lock_guard guard(lock_);
  if (!placed_) return fail(ErrorKind::File, {"no app data folder; nothing is saved in this run"});
  if (unreadable_) {
    if (Result<void> kept = keepUnreadableAside(); !kept) return kept;
    unreadable_ = false;
  }
  return writeFileAtomically(target_, text);
}

namespace {

template <class T, class Decode>
JournalContents<T> loadJournal(const std::filesystem::path &file, Decode decode) {
  std::error_code ec;
  if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found)
    return {};
  JournalContents<T> unreadable{{}, JournalFileState::Unreadable};
  auto text = readWholeFile(file);
  if (!text) return unreadable;
  Result<Json> document = parseJson(*text);
  if (!document || !document->is_array()) return unreadable;
  JournalContents<T> out{{}, JournalFileState::Read};
  out.entries.reserve(document->size());
  for (const Json &element : *document) {
    auto decoded = decode(element);
    if (!decoded) return unreadable;
    out.entries.push_back(std::move(*decoded));
  }
  return out;
}

template <class Record>
Result<void> saveRecords(JournalFile &file, const std::vector<Record> &records) {
  try {
    Json list = Json::array();
    for (const Record &record : records)
      list.push_back(toJson(record));
    return file.save(dumpJson(list));
  } catch (...) {
    return fail(caughtException());
  }
}
} // namespace

Result<void> saveJournal(JournalFile &file, const std::vector<StoredMatch> &matches) {
  return saveRecords(file, matches);
}

Result<void> saveJournal(JournalFile &file, const std::vector<LpPoint> &points) {
  return saveRecords(file, points);
}

JournalContents<StoredMatch> loadMatchJournal(const std::filesystem::path &file) {
  return loadJournal<StoredMatch>(file, storedMatchFromJson);
}

JournalContents<LpPoint> loadLpJournal(const std::filesystem::path &file) {
  return loadJournal<LpPoint>(file, lpPointFromJson);
}

std::vector<StoredMatch> readMatchJournal(const std::filesystem::path &file) {
  return loadMatchJournal(file).entries;
}

std::vector<LpPoint> readLpJournal(const std::filesystem::path &file) {
  return loadLpJournal(file).entries;
}

Journals openJournals(const std::filesystem::path &appData, Clock clock) {
  JournalContents<StoredMatch> matches = loadMatchJournal(appData / kMatchJournalName);
  JournalContents<LpPoint> points = loadLpJournal(appData / kLpJournalName);
  Journals out;
  out.matches = std::move(matches.entries);
  out.lpHistory = std::move(points.entries);
  out.matchFile = std::make_shared<JournalFile>(appData / kMatchJournalName, LogArea::History,
                                                matches.state, clock);
  out.lpFile =
      std::make_shared<JournalFile>(appData / kLpJournalName, LogArea::Ranked, points.state, clock);
  return out;
}

} // namespace dravine::journal
