// The command table: what a page may ask of the host, decoded before any command code runs.
#pragma once
#include <boost/asio/awaitable.hpp>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/bridge.h"
#include "common/json.h"
#include "common/json_read.h"
#include "common/result.h"
#include "common/runtime.h"
#include "config/config.h"

namespace dravine {

// A command's answer: its JSON result, or the error whose text the page receives.
using CommandResult = Result<Json>;

struct CommandContext {
  std::shared_ptr<Bridge> bridge;
  Runtime *runtime = nullptr;
  // Runs work on the UI thread.
  std::function<void(std::function<void()>)> postToUi;
  // Empty when the folder was refused at start: nothing is read or saved then.
  std::optional<std::filesystem::path> appDataFolder;
  // Sends an event with a JSON payload to every window.
  std::function<void(const std::string &event, const std::string &payloadJson)> emitEvent;
};

// A command's arguments, read strictly by key ("command import_runes: missing argument
// `replace`"); the first failure is kept and nothing after it counts. No arguments read as {}.
class Args : public json_read::Reader {
public:
  Args(const std::string &command, const Json &args);
};

using UiCommand = std::function<CommandResult(Args &, CommandContext &)>;
using BackgroundWork = std::function<boost::asio::awaitable<CommandResult>()>;
// Decodes on the UI thread and returns the work for the runtime.
using BackgroundCommand = std::function<BackgroundWork(Args &, CommandContext &)>;

class CommandTable {
public:
  // Only the windows of the capability may call commands.
  CommandTable(CommandContext context, config::Capability capability);

  void addUi(const std::string &name, UiCommand command);
  void addBackground(const std::string &name, BackgroundCommand command);

  // Called on the UI thread with the calling window's label; `reply` runs on the UI thread
  // exactly once.
  void dispatch(const std::string &window, const std::string &name, const Json &args,
                std::function<void(const CommandResult &)> reply);
  // Every command's name, in ascending order.
  std::vector<std::string> names() const;

private:
  struct Entry {
    UiCommand ui;
    BackgroundCommand background;
  };
  CommandContext context_;
  config::Capability capability_;
  std::map<std::string, Entry> entries_;
};

// The commands answered from the Bridge: get_state, get_account, get_match_history.
void registerStateCommands(CommandTable &table);

} // namespace dravine
