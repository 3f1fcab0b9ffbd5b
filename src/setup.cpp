#include "setup.h"

#include "config/config.h"
#include "journal/sync.h"
#include "platform/platform.h"
#include "roster/fetch.h"

namespace dravine {

Result<std::filesystem::path>
prepareAppDataFolder(const std::optional<std::filesystem::path> &userData,
                     const std::filesystem::path &temporary, const std::string &user) {
  if (userData && userData->is_absolute()) {
    std::filesystem::path folder = *userData / "Dravine";
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    return folder;
  }
  std::filesystem::path folder = temporary / ("Dravine-" + user);
  if (auto made = platform::makePrivateFolder(folder); !made)
    return fail(std::move(made.error()).within("app data folder " + folder.string() + " refused"));
  return folder;
}

Result<std::filesystem::path> prepareAppDataFolder() {
  return prepareAppDataFolder(platform::userDataFolder(), platform::temporaryFolder(),
                              platform::currentUserId());
}

journal::Journals openJournals(const std::optional<std::filesystem::path> &appData) {
  if (appData) return journal::openJournals(*appData);
  journal::Journals journals;
  journals.matchFile = journal::JournalFile::nowhere(LogArea::History);
  journals.lpFile = journal::JournalFile::nowhere(LogArea::Ranked);
  return journals;
}

std::shared_ptr<Bridge> makeBridge(journal::Journals &journals,
                                   std::shared_ptr<StateEmitter> emitter) {
  AccountSummary account;
  account.lpHistory = std::move(journals.lpHistory);
  return std::make_shared<Bridge>(std::move(emitter), std::move(journals.matches),
                                  std::move(account));
}

std::shared_ptr<CommandTable> makeCommandTable(CommandContext context,
                                               datapack::CommandSettings packs,
                                               actions::ClientAccess clients) {
  auto table = std::make_shared<CommandTable>(std::move(context), config::appConfig().capability);
  registerStateCommands(*table);
  datapack::registerDataPackCommands(*table, std::move(packs));
  roster::registerRosterCommands(*table, clients.environment);
  actions::registerClientCommands(*table, std::move(clients));
  return table;
}

} // namespace dravine
