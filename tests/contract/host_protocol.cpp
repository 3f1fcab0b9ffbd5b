// Writes what the host sends the page, made by the host's own code, for the page's side of the
// contract test (tests/web/contract) to read with its declaration: every command's name and
// answers, every event's payloads and every refusal code. Each record comes twice, once with
// every optional member and list filled and once with all of them empty.
//
//   host_protocol <folder>   writes <folder>/host-protocol.json
#include <array>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "actions/commands.h"
#include "bridge/bridge.h"
#include "common/atomic_file.h"
#include "common/record.h"
#include "datapack/pack.h"
#include "journal/games.h"
#include "lcu/client.h"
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

} // namespace
} // namespace dravine

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: host_protocol <folder>\n");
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
