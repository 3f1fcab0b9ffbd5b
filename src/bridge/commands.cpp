#include "bridge/commands.h"

#include <algorithm>

namespace dravine {

namespace {

const Json &emptyArguments() {
  static const Json empty = Json::object();
  return empty;
}

// A command's exception is its answer; only a failure to post the answer escapes.
boost::asio::awaitable<void> runAndReply(BackgroundWork work,
                                         std::function<void(std::function<void()>)> post,
                                         std::function<void(const CommandResult &)> reply) {
  CommandResult result;
  try {
    result = co_await work();
  } catch (...) {
    result = fail(caughtException());
  }
  post([reply = std::move(reply), result = std::move(result)] { reply(result); });
}

} // namespace

Args::Args(const std::string &command, const Json &args)
    : Reader(args.is_null() ? emptyArguments() : args, "command " + command, "argument") {}

CommandTable::CommandTable(CommandContext context, config::Capability capability)
    : context_(std::move(context)), capability_(std::move(capability)) {}

void CommandTable::addUi(const std::string &name, UiCommand command) {
  entries_[name] = Entry{std::move(command), nullptr};
}

void CommandTable::addBackground(const std::string &name, BackgroundCommand command) {
  entries_[name] = Entry{nullptr, std::move(command)};
}

std::vector<std::string> CommandTable::names() const {
  std::vector<std::string> out;
  for (const auto &entry : entries_)
    out.push_back(entry.first);
  return out;
}

void CommandTable::dispatch(const std::string &window, const std::string &name, const Json &args,
                            std::function<void(const CommandResult &)> reply) {
  auto it = entries_.find(name);
  if (it == entries_.end()) {
    reply(fail(ErrorKind::InvalidRequest, {"unknown command `" + name + "`"}));
    return;
  }
  const auto &allowed = capability_.windows;
  if (std::find(allowed.begin(), allowed.end(), window) == allowed.end()) {
    reply(fail(ErrorKind::Refused,
               {"command " + name, "not allowed from the window " + dumpJson(Json(window))}));
    return;
  }
  if (!context_.bridge) {
    reply(fail(ErrorKind::Internal, {"command " + name, "the application state is not ready"}));
    return;
  }
  Args decoded(name, args);
  if (it->second.ui) {
    if (decoded.error()) {
      reply(fail(*decoded.error()));
      return;
    }
    CommandResult result = it->second.ui(decoded, context_);
    if (decoded.error()) result = fail(*decoded.error());
    reply(result);
    return;
  }
  BackgroundWork work =
      decoded.error() ? BackgroundWork{} : it->second.background(decoded, context_);
  if (decoded.error() || !work) {
    reply(fail(
        decoded.error().value_or(Error{ErrorKind::Internal, {"command " + name, "not runnable"}})));
    return;
  }
  startTask(context_.runtime->executor(), LogArea::Bridge, "command " + name,
            runAndReply(std::move(work), context_.postToUi, std::move(reply)));
}

void registerStateCommands(CommandTable &table) {
  table.addUi("get_state", [](Args &, CommandContext &ctx) -> CommandResult {
    return toJson(ctx.bridge->snapshotState());
  });
  table.addUi("get_account", [](Args &, CommandContext &ctx) -> CommandResult {
    return toJson(ctx.bridge->account());
  });
  table.addUi("get_match_history", [](Args &, CommandContext &ctx) -> CommandResult {
    return toJson(ctx.bridge->matches());
  });
}

} // namespace dravine
