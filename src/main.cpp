// The process entry: start-up in the order the program needs it, then the window shell's loop.
#include <chrono>

#include "common/duration.h"
#include "common/log.h"
#include "common/runtime.h"
#include "config/config.h"
#include "datapack/pack.h"
#include "journal/sync.h"
#include "lcu/event_loop.h"
#include "live/poller.h"
#include "overlay/watcher.h"
#include "platform/desktop.h"
#include "platform/platform.h"
#include "setup.h"
#include "shell/shell.h"
#include "tls/trust.h"

#ifdef DRAVINE_DEV
#include <cstdlib>
#endif

namespace dravine {
namespace {

class AppEmitter final : public StateEmitter {
public:
  explicit AppEmitter(shell::App &app) : app_(app) {}
  void emitState(const BridgeState &state) override {
    try {
      app_.emit("bridge://state", dumpJson(toJson(state)));
    } catch (...) {
      hostLog(LogArea::Bridge, "state event not sent (" + caughtException().text() + ")");
    }
  }
  void emitHistoryUpdated() override { app_.emit("history://updated", "null"); }
  void emitAccountUpdated() override { app_.emit("account://updated", "null"); }

private:
  shell::App &app_;
};

// The overlay window as the watcher works it, on the UI thread.
class AppOverlayWindow final : public overlay::OverlayWindow {
public:
  explicit AppOverlayWindow(shell::App &app) : app_(app) {}
  bool configured() const override {
    return config::findWindow(config::appConfig().windows, overlay::kOverlayLabel) != nullptr;
  }
  bool exists() const override { return app_.hasWindow(overlay::kOverlayLabel); }
  Result<void> create() override { return app_.createWindow(overlay::kOverlayLabel); }
  std::optional<bool> isVisible() const override { return app_.isVisible(overlay::kOverlayLabel); }
  void show() override { app_.show(overlay::kOverlayLabel); }
  void hide() override { app_.hide(overlay::kOverlayLabel); }
  void close() override { app_.close(overlay::kOverlayLabel); }
  void setClickThrough(bool ignore) override {
    app_.setIgnoreMouse(overlay::kOverlayLabel, ignore);
  }

private:
  shell::App &app_;
};

// The background tasks of the running program, started by the setup step in this order.
void startLivePoller(const CommandContext &context) {
  live::startLivePoller(context.runtime->executor(), live::productPollerSetup(context.bridge));
}
void startClientEventLoop(const CommandContext &context, const journal::Journals &journals) {
  lcu::EventLoopSetup setup;
  setup.bridge = context.bridge;
  setup.environment = lcu::productEnvironment();
  journal::SyncSetup sync{context.bridge, journals.matchFile, journals.lpFile};
  sync.fileWork = boost::asio::any_io_executor(context.runtime->blockingExecutor());
  setup.syncMatchHistory = [sync](const lcu::LcuClient &client) {
    return journal::syncMatchHistory(sync, client);
  };
  setup.syncRankedStanding = [sync](const lcu::LcuClient &client) {
    return journal::syncRankedStanding(sync, client);
  };
  lcu::startEventLoop(context.runtime->executor(), std::move(setup));
}
void startOverlayWatcher(const CommandContext &context, shell::App &app) {
  auto desktop = std::make_shared<platform::Desktop>();
  overlay::WatcherSetup setup;
  setup.bridge = context.bridge;
  setup.foregroundTitle = [desktop] { return desktop->foregroundTitle(); };
  setup.heldKeys = [desktop] { return desktop->heldKeys(); };
  setup.postToUi = context.postToUi;
  setup.window = std::make_shared<AppOverlayWindow>(app);
  overlay::startOverlayWatcher(context.runtime->executor(), std::move(setup));
}

int runApplication() {
  platform::returnLargeBlocksWhenFreed();
  shell::prepareWebProcesses();
#ifdef DRAVINE_DEV
  const auto started = std::chrono::steady_clock::now();
#endif
  Result<std::filesystem::path> folder = prepareAppDataFolder();
  if (!folder)
    hostLog(LogArea::Start, folder.error().text() + "; nothing is read or saved in this run");
  const std::optional<std::filesystem::path> appData =
      folder ? std::optional(*folder) : std::nullopt;

  if (appData && platform::lockInstanceFile(*appData / "instance.lock") ==
                     platform::InstanceLock::HeldByAnother) {
    platform::bringWindowToFront(config::appConfig().productName);
    return 0;
  }

  const config::AppConfig &cfg = config::appConfig();
  // A broken key stops the program here, before any window opens.
  const datapack::PackKey packKey = datapack::decodePackKey(datapack::builtInPackKeyText());
  shell::ShellOptions options;
  options.windows = cfg.windows;
  options.contentSecurityPolicy = cfg.contentSecurityPolicy;
  options.resources = shell::embeddedResources();
  options.devContentSecurityPolicy = cfg.devContentSecurityPolicy;
#ifdef DRAVINE_DEV
  // Only `make dev` names a page server, by the token it shares with that server.
  options.devServer = config::devServerFor(std::getenv(config::kDevTokenVariable));
#endif

  Runtime runtime;
  shell::App app(std::move(options));
  std::shared_ptr<CommandTable> commands;

  app.setWindowEventHook([&app](const std::string &label, shell::WindowEvent event) {
    // Closing the overlay never ends the program; closing the main window always does.
    if (label == "main" && event == shell::WindowEvent::Destroyed) app.exit(0);
  });

  int code = app.run([&](shell::App &a) {
    journal::Journals journals = openJournals(appData);
    auto bridge = makeBridge(journals, std::make_shared<AppEmitter>(a));
    CommandContext context;
    context.bridge = bridge;
    context.runtime = &runtime;
    context.postToUi = [&a](std::function<void()> work) { a.post(std::move(work)); };
    context.appDataFolder = appData;
    context.emitEvent = [&a](const std::string &event, const std::string &payload) {
      a.emit(event, payload);
    };
    startLivePoller(context);
    startClientEventLoop(context, journals);
    startOverlayWatcher(context, a);
    commands = makeCommandTable(
        context,
        datapack::CommandSettings{cfg.dataServerOrigin + "/data", tls::developmentRoots(), packKey},
        actions::ClientAccess{lcu::productEnvironment()});
#ifdef DRAVINE_DEV
    auto firstState = std::make_shared<bool>(false);
#endif
    a.setInvokeHandler([&, commands
#ifdef DRAVINE_DEV
                        ,
                        firstState
#endif
    ](const std::string &window, const std::string &name, const std::string &argsJson,
                       shell::Reply reply) {
#ifdef DRAVINE_DEV
      if (name == "get_state" && !*firstState) {
        *firstState = true;
        hostLog(LogArea::Dev,
                "first get_state after " +
                    durationText(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now() - started)));
      }
#endif
      Json args = parseJson(argsJson).value_or(Json());
      commands->dispatch(window, name, args, [reply](const CommandResult &result) {
        reply(result ? Result<std::string>(dumpJson(*result)) : fail(result.error()));
      });
    });
  });
  runtime.stop();
  return code;
}

} // namespace
} // namespace dravine

int main() { return dravine::runApplication(); }
