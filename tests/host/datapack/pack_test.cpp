#include <gtest/gtest.h>
#include <sodium.h>

#include "common/atomic_file.h"
#include "datapack/cache.h"
#include "datapack/commands.h"
#include "datapack/fetch.h"
#include "datapack/pack.h"
#include "test_helpers.h"

namespace dravine::datapack {
namespace {

// A key pair made for the test: the product key's secret half never leaves the maker.
struct TestKey {
  unsigned char publicKey[crypto_sign_PUBLICKEYBYTES];
  unsigned char secretKey[crypto_sign_SECRETKEYBYTES];
  TestKey() {
    EXPECT_GE(sodium_init(), 0);
    crypto_sign_keypair(publicKey, secretKey);
  }
  std::string hex() const {
    char out[crypto_sign_PUBLICKEYBYTES * 2 + 1];
    sodium_bin2hex(out, sizeof out, publicKey, sizeof publicKey);
    return std::string(out) + "\n";
  }
  PackKey key() const { return decodePackKey(hex()); }
  std::string rawSignature(const std::string &text) const {
    unsigned char sig[crypto_sign_BYTES];
    crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char *>(text.data()),
                         text.size(), secretKey);
    return std::string(reinterpret_cast<char *>(sig), sizeof sig);
  }
  static std::string base64(const std::string &bytes) {
    std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char *>(bytes.data()),
                      bytes.size(), sodium_base64_VARIANT_ORIGINAL);
    out.pop_back(); // the terminating zero
    return out;
  }
  Pack pack(const std::string &manifest) const {
    return Pack{manifest,
                {{"builds.json", "{}"}, {"champions.json", "{}"}},
                base64(rawSignature(manifest))};
  }
};

const std::string kManifest =
    R"({"schema":1,"patch":"16.13","builtAt":"2026-07-01T00:00:00Z","files":{"champions.json":{},"builds.json":{}}})";

TEST(DataPackSignature, AcceptsOnlyTheKeysOwnSignatureOfTheExactManifest) {
  TestKey key, other;
  std::string raw = key.rawSignature(kManifest);
  struct Case {
    const char *name;
    std::string signature;
    bool valid;
  } cases[] = {
      {"plain", TestKey::base64(raw), true},
      {"trailing line break", TestKey::base64(raw) + "\n", true},
      {"surrounding blanks", "  " + TestKey::base64(raw) + "\r\n", true},
      {"63 bytes", TestKey::base64(raw.substr(0, 63)), false},
      {"65 bytes", TestKey::base64(raw + "x"), false},
      {"not Base64", "not base64 at all!", false},
      {"missing padding", TestKey::base64(raw).substr(0, 86), false},
      {"another key", TestKey::base64(other.rawSignature(kManifest)), false},
      {"empty", "", false},
  };
  for (const auto &c : cases) {
    auto verified = verifyPackSignature(Pack{kManifest, {}, c.signature}, key.key());
    EXPECT_EQ(verified.has_value(), c.valid) << c.name;
    if (!verified) {
      EXPECT_EQ(verified.error().kind, ErrorKind::Signature) << c.name;
      EXPECT_EQ(verified.error().text(), kSignatureError) << c.name;
    }
  }
  Pack changed = key.pack(kManifest);
  changed.manifest += " ";
  EXPECT_EQ(verifyPackSignature(changed, key.key()).error().text(), kSignatureError);
}

TEST(DataPackSignature, ABadBuiltInKeyTextStopsTheProgram) {
  EXPECT_DEATH(decodePackKey("abc"), "pack-public-key.hex holds 64 hex characters");
  EXPECT_DEATH(decodePackKey(std::string(64, 'g')), "pack-public-key.hex holds 64 hex characters");
  EXPECT_EQ(decodePackKey(" " + std::string(64, 'a') + "\n")[0], 0xaa);
  EXPECT_EQ(decodePackKey(builtInPackKeyText()).size(), 32u);
}

TEST(DataPackManifest, FileNamesAndRequiredMembers) {
  struct Case {
    std::string files;
    std::string expected; // empty: accepted
  } cases[] = {
      {R"({"champions.json":{},"builds.json":{},"items-2.json":{},"2026-07.json":{}})", ""},
      {R"({})", ""},
      {R"({"Builds.json":{}})", R"(manifest: unexpected file name "Builds.json")"},
      {R"({"data/builds.json":{}})", R"(manifest: unexpected file name "data/builds.json")"},
      {R"({"data\\builds.json":{}})", R"(manifest: unexpected file name "data\\builds.json")"},
      {R"({"builds.txt":{}})", R"(manifest: unexpected file name "builds.txt")"},
      {R"({".json":{}})", R"(manifest: unexpected file name ".json")"},
      {R"({"a\"b.json":{}})", R"(manifest: unexpected file name "a\"b.json")"},
  };
  for (const auto &c : cases) {
    auto result = parseManifest(R"({"builtAt":"x","files":)" + c.files + "}");
    EXPECT_EQ(result ? "" : result.error().text(), c.expected) << c.files;
  }
  auto ok = parseManifest(kManifest);
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok.value().builtAt, "2026-07-01T00:00:00Z");
  EXPECT_EQ(ok.value().files, (std::vector<std::string>{"builds.json", "champions.json"}));

  EXPECT_EQ(parseManifest(R"({"files":{"BAD":1}})").error().text(), "manifest: no builtAt");
  EXPECT_EQ(parseManifest(R"({"builtAt":5,"files":{"BAD":1}})").error().text(),
            "manifest: no builtAt");
  EXPECT_EQ(parseManifest(R"({"builtAt":"x","files":[]})").error().text(), "manifest: no files");
  EXPECT_EQ(parseManifest(R"({"builtAt":"x"})").error().text(), "manifest: no files");
  EXPECT_EQ(parseManifest("{").error().text().rfind("manifest: ", 0), 0u);
  EXPECT_EQ(parseManifest(R"({"builtAt":"x","files":{},"x":)" + std::string(600, '[') +
                          std::string(600, ']') + "}")
                .error()
                .text(),
            "manifest: JSON nested deeper than 512 levels");
}

TEST(DataPackFetch, AnswersBecomeTextsOrErrorsThatNameTheUrl) {
  const std::string url = "https://data.example/data/builds.json";
  auto text = [&](Result<HttpAnswer> a) {
    auto r = textFromAnswer(url, a);
    return r ? "ok:" + std::to_string(r.value().size()) : r.error().text();
  };
  EXPECT_EQ(text(HttpAnswer{200, std::string(kMaxFileBytes, 'a')}), "ok:16777216");
  EXPECT_EQ(text(HttpAnswer{200, std::string(kMaxFileBytes + 1, 'a')}), url + ": too large");
  EXPECT_EQ(text(fail(ErrorKind::TooLarge, {"read response from x", "body larger than 5 bytes"})),
            url + ": too large");
  EXPECT_EQ(text(HttpAnswer{404, "missing"}), url + ": HTTP 404");
  EXPECT_EQ(text(HttpAnswer{204, ""}), "ok:0");
  EXPECT_EQ(text(HttpAnswer{200, "caf\xC3\xA9"}), "ok:5");
  EXPECT_EQ(text(HttpAnswer{200, "caf\xE9"}), url + ": not text");
  EXPECT_EQ(text(fail(ErrorKind::Connect, {"connection refused"})), url + ": connection refused");
}

TEST(DataPackFetch, TheUserAgentCarriesTheProgramVersion) {
  EXPECT_EQ(userAgent(), "Dravine/0.2.0");
}

struct CommandFixture {
  TestKey key;
  test::TempFolder folder;
  Runtime runtime{1, 1};
  std::vector<std::string> events;
  std::shared_ptr<CommandTable> table;
  explicit CommandFixture(bool withAppDataFolder = true) {
    CommandContext ctx;
    ctx.bridge = std::make_shared<Bridge>(std::make_shared<test::RecordingEmitter>(),
                                          std::vector<StoredMatch>{}, AccountSummary{});
    ctx.runtime = &runtime;
    if (withAppDataFolder) ctx.appDataFolder = folder.path() / "Dravine";
    ctx.emitEvent = [this](const std::string &event, const std::string &payload) {
      events.push_back(event + " " + payload);
    };
    table = std::make_shared<CommandTable>(ctx, config::Capability{"test", "", {"main"}, {}});
    registerDataPackCommands(*table, CommandSettings{"", {}, key.key()});
  }
  CommandResult call(const std::string &name, const Json &args) {
    std::optional<CommandResult> out;
    table->dispatch("main", name, args, [&](const CommandResult &r) { out = r; });
    return out.value_or(fail(ErrorKind::Internal, {"no reply"}));
  }
  std::filesystem::path cache() const { return folder.path() / "Dravine" / "data-pack.json"; }
};

TEST(DataPackCache, SaveThenLoadGivesTheSamePackAndTellsEveryWindow) {
  CommandFixture f;
  EXPECT_EQ(dumpJson(f.call("load_data_pack", Json::object()).value()), "null");
  Pack pack = f.key.pack(kManifest);
  CommandResult saved = f.call("save_data_pack", Json{{"pack", toJson(pack)}});
  ASSERT_TRUE(saved) << saved.error().text();
  EXPECT_EQ(f.events, std::vector<std::string>{"data://updated null"});
  EXPECT_EQ(f.call("load_data_pack", Json::object()).value(), toJson(pack));
  EXPECT_FALSE(std::filesystem::exists(temporarySibling(f.cache())));
  // Stored compact, members in order, files by name.
  EXPECT_EQ(readWholeFile(f.cache()).value().substr(0, 14), R"({"manifest":"{)");
}

TEST(DataPackCache, AChangedManifestIsRefusedAndNothingIsWritten) {
  CommandFixture f;
  Pack good = f.key.pack(kManifest);
  ASSERT_TRUE(f.call("save_data_pack", Json{{"pack", toJson(good)}}));
  Pack forged = good;
  forged.manifest.replace(forged.manifest.find("16.13"), 5, "16.99");
  CommandResult out = f.call("save_data_pack", Json{{"pack", toJson(forged)}});
  ASSERT_FALSE(out);
  EXPECT_EQ(out.error().text(), kSignatureError);
  EXPECT_EQ(f.call("load_data_pack", Json::object()).value(), toJson(good));
  EXPECT_EQ(f.events.size(), 1u);
  EXPECT_EQ(f.call("save_data_pack", Json{{"pack", Json{{"manifest", "x"}}}}).error().text(),
            "command save_data_pack: invalid argument `pack`: expected an object with the texts "
            "manifest, files and signature");
  EXPECT_EQ(f.call("save_data_pack", Json::object()).error().text(),
            "command save_data_pack: missing argument `pack`");
}

TEST(DataPackCache, WithoutAnAppDataFolderNothingIsLoadedOrSaved) {
  CommandFixture f(false);
  CommandResult saved = f.call("save_data_pack", Json{{"pack", toJson(f.key.pack(kManifest))}});
  ASSERT_FALSE(saved);
  EXPECT_EQ(saved.error().text(), "there is no app data folder to keep the pack in");
  EXPECT_TRUE(f.events.empty());
  EXPECT_EQ(dumpJson(f.call("load_data_pack", Json::object()).value()), "null");
  EXPECT_TRUE(std::filesystem::is_empty(f.folder.path()));
}

TEST(DataPackCache, UnreadableOrWronglySignedCacheLoadsAsNothing) {
  CommandFixture f;
  TestKey other;
  std::string good = dumpJson(toJson(f.key.pack(kManifest)));
  for (const std::string &text :
       {good.substr(0, good.size() / 2), std::string("[]"), dumpJson(toJson(other.pack(kManifest))),
        std::string(R"({"manifest":"{}","files":{}})")}) {
    ASSERT_TRUE(writeFileAtomically(f.cache(), text));
    EXPECT_EQ(dumpJson(f.call("load_data_pack", Json::object()).value()), "null") << text;
  }
}

} // namespace
} // namespace dravine::datapack
