// The setup step's parts that need no window: the app data folder, the Bridge with both
// journals, the command table.
#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "actions/commands.h"
#include "bridge/bridge.h"
#include "bridge/commands.h"
#include "datapack/commands.h"
#include "journal/journal_file.h"

namespace dravine {

// The folder "Dravine" in the user's data folder, made when missing (a failure shows in the
// file operations that follow). When the system names no such folder the temporary folder
// stands in, which every user shares: there the folder is "Dravine-" + `user`, private to the
// user, and refused with the reason when someone else could reach into it.
Result<std::filesystem::path>
prepareAppDataFolder(const std::optional<std::filesystem::path> &userData,
                     const std::filesystem::path &temporary, const std::string &user);
Result<std::filesystem::path> prepareAppDataFolder();

// Setup, steps 1 and 2: both journals read whole or not at all, with their files for the
// saves. Without an app data folder both start empty and every save fails with a clear error,
// so the syncs still fill them in memory and the page still hears of them.
journal::Journals openJournals(const std::optional<std::filesystem::path> &appData);
// Setup, step 3: the one Bridge, holding what the journals read (moved out of them).
std::shared_ptr<Bridge> makeBridge(journal::Journals &journals,
                                   std::shared_ptr<StateEmitter> emitter);

// Every command of this build, callable from the windows of the configured capability.
std::shared_ptr<CommandTable> makeCommandTable(CommandContext context,
                                               datapack::CommandSettings packs,
                                               actions::ClientAccess clients);

} // namespace dravine
