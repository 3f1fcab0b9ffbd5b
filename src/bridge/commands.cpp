#include "bridge/commands.h"

#include <algorithm>

#include "common/json_read.h"

namespace dravine {

Args::Args(std::string command, const Json &args) : command_(std::move(command)), args_(args) {
  if (args_.is_null()) args_ = Json::object();
  if (!args_.is_object()) failWith({"the arguments are not an object"});
}

void Args::failWith(std::initializer_list<std::string> chain) {
  if (error_) return;
  error_ = Error{ErrorKind::InvalidRequest, {"command " + command_}};
  error_->chain.insert(error_->chain.end(), chain);
}

void Args::fail(const char *key, const std::string &expected) {
  failWith({"invalid argument `" + std::string(key) + "`", "expected " + expected});
}

const Json *Args::required(const char *key) {
  if (error_) return nullptr;
  auto it = args_.find(key);
  if (it == args_.end() || it->is_null()) {
    failWith({"missing argument `" + std::string(key) + "`"});
    return nullptr;
  }
  return &*it;
}

const Json *Args::member(const char *key) { return required(key); }

const Json *Args::nullableMember(const char *key) {
  if (error_) return nullptr;
  auto it = args_.find(key);
  return it == args_.end() || it->is_null() ? nullptr : &*it;
}

std::int64_t Args::integer(const char *key) {
  const Json *v = required(key);
  if (!v) return 0;
  auto n = json_read::integer(*v);
  if (!n) fail(key, "an integer");
  return n.value_or(0);
}

bool Args::boolean(const char *key) {
  const Json *v = required(key);
  if (!v) return false;
  if (!v->is_boolean()) {
    fail(key, "a boolean");
    return false;
  }
  return v->get<bool>();
}

std::string Args::text(const char *key) {
  const Json *v = required(key);
  if (!v) return {};
  if (!v->is_string()) {
    fail(key, "a string");
    return {};
  }
  return v->get<std::string>();
}

std::optional<std::string> Args::nullableText(const char *key) {
  if (error_) return std::nullopt;
  auto it = args_.find(key);
  if (it == args_.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) {
    fail(key, "a string or null");
    return std::nullopt;
  }
  return it->get<std::string>();
}

std::vector<std::int64_t> Args::integers(const char *key) {
  const Json *v = required(key);
  std::vector<std::int64_t> out;
  if (!v) return out;
  if (!v->is_array()) {
    fail(key, "a list of integers");
    return out;
  }
  for (const Json &element : *v) {
    auto n = json_read::integer(element);
    if (!n) {
      fail(key, "a list of integers");
      return {};
    }
    out.push_back(*n);
  }
  return out;
}

namespace {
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

CommandTable::CommandTable(CommandContext context, config::Capability capability)
    : context_(std::move(context)), capability_(std::move(capability)) {}

void CommandTable::addUi(const std::string &name, UiCommand command) {
  entries_[name] = Entry{std::move(command), nullptr};
}

void CommandTable::addBackground(const std::string &name, BackgroundCommand command) {
  entries_[name] = Entry{nullptr, std::move(command)};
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
