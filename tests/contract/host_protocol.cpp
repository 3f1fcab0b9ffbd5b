// Both directions of the contract between host and page, with the host's own code.
//
//   host_protocol <folder>            writes <folder>/host-protocol.json: every command's name
//                                     and answers, every event's payloads and every refusal
//                                     code, for the page's side (tests/web/contract) to read
//                                     with its declaration. Each record comes twice, once with
//                                     every optional member and list filled and once with all
//                                     of them empty.
//   host_protocol --arguments <file>  sends each command's arguments as the page declares them
//                                     (written by the page's side) through the real command
//                                     table, and fails when one is refused as an argument.
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "actions/commands.h"
#include "bridge/bridge.h"
#include "common/atomic_file.h"
#include "common/record.h"
#include "common/runtime.h"
#include "datapack/pack.h"
#include "journal/games.h"
#include "lcu/client.h"
#include "roster/roster.h"
#include "setup.h"

namespace dravine {
namespace {

enum class Fill { Full, Empty };

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class T> struct IsVector : std::false_type {};
template <class T> struct IsVector<std::vector<T>> : std::true_type {};
template <class T> struct IsArray : std::false_type {};
template <class T, std::size_t N> struct IsArray<std::array<T, N>> : std::true_type {};

template <class V> V sample(Fill fill);

// Every member of a listed record from its listing, so a member added to the record shows here
// without a change to this program.
template <record::Listed T> T sampleRecord(Fill fill) {
  T out{};
  std::apply(
      [&](const auto &...m) {
        ((out.*(m.pointer) = sample<typename std::remove_cvref_t<decltype(m)>::Value>(fill)), ...);
      },
      record::Listing<T>::members);
  return out;
}

template <class V> V sample(Fill fill) {
  if constexpr (record::Listed<V>) {
    return sampleRecord<V>(fill);
  } else if constexpr (IsOptional<V>::value) {
    if (fill == Fill::Empty) return std::nullopt;
    return sample<typename V::value_type>(fill);
  } else if constexpr (IsVector<V>::value) {
    if (fill == Fill::Empty) return {};
    return {sample<typename V::value_type>(fill), sample<typename V::value_type>(fill)};
  } else if constexpr (IsArray<V>::value) {
    V out{};
    for (auto &element : out)
      element = sample<typename V::value_type>(fill);
    return out;
  } else if constexpr (std::is_same_v<V, roster::RosterPlayer>) {
    // Travels flat, by a toJson of its own: its seat's members beside the answers.
    roster::Seat seat{"puuid",
                      100,
                      3,
                      "MIDDLE",
                      sample<std::optional<std::string>>(fill),
                      sample<std::optional<bool>>(fill)};
    return roster::RosterPlayer{seat, true, sample<std::optional<roster::Standing>>(fill),
                                sample<std::optional<roster::Mastery>>(fill),
                                sample<std::optional<roster::Form>>(fill)};
  } else if constexpr (std::is_same_v<V, LiveStatus>) {
    return fill == Fill::Full ? LiveStatus{LiveStatusKind::Error, "the game did not answer"}
                              : LiveStatus{};
  } else if constexpr (std::is_same_v<V, std::string>) {
    return "Dravine";
  } else if constexpr (std::is_same_v<V, bool>) {
    return true;
  } else if constexpr (std::is_floating_point_v<V>) {
    return 612.5;
  } else {
    static_assert(std::is_integral_v<V>, "a member type this program can fill");
    return 3;
  }
}

template <class T> Json both() {
  return Json::array(
      {record::writeValue(sample<T>(Fill::Full)), record::writeValue(sample<T>(Fill::Empty))});
}

Json bridgeStates() {
  Json out = both<BridgeState>();
  for (LiveStatusKind kind :
       {LiveStatusKind::NoGame, LiveStatusKind::Loading, LiveStatusKind::InGame,
        LiveStatusKind::Ended, LiveStatusKind::Detached}) {
    BridgeState state = sample<BridgeState>(Fill::Full);
    state.liveStatus = LiveStatus{kind, ""};
    out.push_back(toJson(state));
  }
  return out;
}

Json packs() {
  datapack::Pack pack{"{\"builtAt\":\"2026-06-14T00:00:00Z\"}",
                      {{"builds.json", "{}"}, {"champions.json", "{}"}},
                      "c2lnbmF0dXJl"};
  return Json::array({toJson(pack), toJson(datapack::Pack{}), nullptr});
}

Json commandNames() {
  Json out = Json::array();
  for (const std::string &name : makeCommandTable({}, {}, {})->names())
    out.push_back(name);
  return out;
}

Json hostProtocol() {
  const Json null = Json::array({nullptr});
  Json answers = Json::object();
  answers["get_state"] = bridgeStates();
  answers["get_account"] = both<AccountSummary>();
  answers["get_match_history"] = both<std::vector<StoredMatch>>();
  answers["get_game"] = both<journal::GameDetail>();
  answers["get_game"].push_back(nullptr);
  answers["get_game_roster"] = both<roster::GameRoster>();
  answers["get_game_roster"].push_back(nullptr);
  answers["load_data_pack"] = packs();
  answers["fetch_data_pack"] = packs();
  answers["save_data_pack"] = null;
  answers["import_runes"] = Json::array(
      {actions::runeImportAnswer(std::nullopt), actions::runeImportAnswer("Dravine: Ahri")});
  answers["import_item_set"] = null;
  answers["hover_champion"] = null;
  answers["lock_in_champion"] = null;

  Json events = Json::object();
  events["bridge://state"] = bridgeStates();
  // The update events carry nothing: the page asks again.
  events["history://updated"] = null;
  events["account://updated"] = null;
  events["data://updated"] = null;

  return Json{{"commands", commandNames()},
              {"answers", std::move(answers)},
              {"events", std::move(events)},
              {"refusals",
               {lcu::kNoClient, actions::kNotInChampSelect, actions::kNoAction,
                actions::kNothingHovered, actions::kNotYourTurn, actions::kNotCompleted}}};
}

class NoEvents : public StateEmitter {
public:
  void emitState(const BridgeState &) override {}
  void emitHistoryUpdated() override {}
  void emitAccountUpdated() override {}
};

// The command table of the product, with no client to find, no data server that answers and
// no app data folder: every command ends quickly, after its arguments were decoded.
int decodePageArguments(const std::filesystem::path &file) {
  Result<std::string> text = readWholeFile(file);
  Result<Json> samples = text ? parseJson(*text) : Result<Json>(fail(text.error()));
  if (!samples || !samples->is_object()) {
    std::fprintf(stderr, "host_protocol: %s does not read\n", file.c_str());
    return 1;
  }
  Runtime runtime;
  journal::Journals none;
  CommandContext context;
  context.bridge = makeBridge(none, std::make_shared<NoEvents>());
  context.runtime = &runtime;
  context.postToUi = [](std::function<void()> work) { work(); };
  context.emitEvent = [](const std::string &, const std::string &) {};
  datapack::CommandSettings packs;
  packs.serverBase = "https://127.0.0.1:9/data";
  packs.key = datapack::decodePackKey(datapack::builtInPackKeyText());
  actions::ClientAccess clients;
  clients.environment.discovery.listProcesses = [] {
    return std::optional(std::vector<platform::ProcessInfo>{});
  };
  clients.environment.discovery.fixedLockfile = "/nonexistent/dravine/lockfile";
  std::shared_ptr<CommandTable> table = makeCommandTable(context, packs, clients);

  int refused = 0, sent = 0;
  for (const auto &[command, list] : samples->items()) {
    for (const Json &args : list) {
      auto answered = std::make_shared<std::promise<CommandResult>>();
      table->dispatch("main", command, args,
                      [answered](const CommandResult &result) { answered->set_value(result); });
      std::future<CommandResult> answer = answered->get_future();
      if (answer.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        std::fprintf(stderr, "%s %s: no answer\n", command.c_str(), dumpJson(args).c_str());
        ++refused;
        continue;
      }
      CommandResult result = answer.get();
      ++sent;
      if (!result && result.error().kind == ErrorKind::InvalidRequest) {
        std::fprintf(stderr, "%s %s: %s\n", command.c_str(), dumpJson(args).c_str(),
                     result.error().text().c_str());
        ++refused;
      }
    }
  }
  runtime.stop();
  if (sent == 0) std::fprintf(stderr, "host_protocol: %s holds no arguments\n", file.c_str());
  if (refused > 0 || sent == 0) return 1;
  std::printf("host_protocol: the host decodes every argument set the page declares\n");
  return 0;
}

} // namespace
} // namespace dravine

int main(int argc, char **argv) {
  if (argc == 3 && std::string(argv[1]) == "--arguments")
    return dravine::decodePageArguments(argv[2]);
  if (argc != 2) {
    std::fprintf(stderr, "usage: host_protocol <folder> | host_protocol --arguments <file>\n");
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = folder / "host-protocol.json";
  dravine::Result<void> written =
      dravine::writeFileAtomically(file, dravine::hostProtocol().dump(2));
  if (!written) {
    std::fprintf(stderr, "host_protocol: %s\n", written.error().text().c_str());
    return 1;
  }
  std::printf("host_protocol: wrote %s\n", file.c_str());
  return 0;
}
