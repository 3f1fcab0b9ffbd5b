// The pack cache's save and load, driven from outside by the crash test.
//   pack_cache_writer save APPDATA SEED   saves packs A and B in turn, for ever (SEED varies them)
//   pack_cache_writer save-once APPDATA A|B  saves that pack once; the exit code tells how it went
//   pack_cache_writer load APPDATA        prints "A", "B" or "none", as the next start sees it
// Both packs carry the signed sample manifest; their files differ and are large, so a save takes
// long enough to be killed half-way.
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "datapack/cache.h"
#include "datapack/pack.h"

using namespace dravine;

namespace {

std::string readText(const std::filesystem::path &file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

datapack::Pack samplePack(char fill) {
  const std::filesystem::path sample = DRAVINE_SOURCE_DIR "/tests/fixtures/pack/sample";
  datapack::Pack pack{readText(sample / "manifest.json"), {}, readText(sample / "manifest.sig")};
  for (const char *name : {"builds.json", "champions.json", "items.json"})
    pack.files[name] = "\"" + std::string(1 << 20, fill) + "\"";
  return pack;
}

datapack::PackKey testKey() {
  return datapack::decodePackKey(
      readText(DRAVINE_SOURCE_DIR "/tests/fixtures/pack/test-public-key.hex"));
}

} // namespace

int main(int argc, char **argv) {
  if (argc < 3) return 2;
  const std::string mode = argv[1];
  const std::filesystem::path appData = argv[2];
  const datapack::PackKey key = testKey();
  const datapack::Pack a = samplePack('a'), b = samplePack('b');
  if (mode == "load") {
    auto pack = datapack::loadDataPack(appData, key);
    std::cout << (!pack ? "none" : *pack == a ? "A" : *pack == b ? "B" : "other") << std::endl;
    return 0;
  }
  if (mode == "save-once" && argc == 4) {
    // A file-size limit stands in for a full disk: the write fails instead of the process.
    ::signal(SIGXFSZ, SIG_IGN);
    auto saved = datapack::saveDataPack(appData, std::string(argv[3]) == "A" ? a : b, key);
    if (saved) return 0;
    std::cout << saved.error().text() << std::endl;
    return 1;
  }
  if (mode == "save" && argc == 4) {
    for (unsigned turn = static_cast<unsigned>(std::stoul(argv[3]));; ++turn) {
      auto saved = datapack::saveDataPack(appData, turn % 2 ? b : a, key);
      if (!saved) {
        std::cerr << saved.error().text() << std::endl;
        return 1;
      }
    }
  }
  return 2;
}
