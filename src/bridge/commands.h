// The command table: what a page may ask of the host, decoded before any command code runs.
#pragma once
#include <boost/asio/awaitable.hpp>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bridge/bridge.h"
#include "common/json.h"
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

// Reads a command's arguments by key; the first failure is kept and nothing after it counts.
class Args {
public:
  Args(std::string command, const Json &args);

  std::int64_t integer(const char *key);
  bool boolean(const char *key);
  std::string text(const char *key);
  std::optional<std::string> nullableText(const char *key);
  std::vector<std::int64_t> integers(const char *key);
  // The member itself, for records that their own decoder reads.
  const Json *member(const char *key);
  // The same for a member that may be missing or null: nothing then.
  const Json *nullableMember(const char *key);
  void fail(const char *key, const std::string &expected);

  const std::optional<Error> &error() const { return error_; }

private:
  const Json *required(const char *key);
  void failWith(std::initializer_list<std::string> chain);
  std::string command_;
  Json args_;
  std::optional<Error> error_;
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
