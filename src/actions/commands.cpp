// The client commands in the command table: their arguments are decoded on the UI thread,
// before anything reaches the client.
#include "actions/commands.h"

namespace dravine::actions {

void registerClientCommands(CommandTable &table, ClientAccess access) {
  table.addBackground("hover_champion", [access](Args &args, CommandContext &) -> BackgroundWork {
    std::int64_t championId = args.integer("championId");
    bool ban = args.boolean("ban");
    return [access, championId, ban] { return hoverChampion(access, championId, ban); };
  });

  table.addBackground("lock_in_champion", [access](Args &args, CommandContext &) -> BackgroundWork {
    bool ban = args.boolean("ban");
    return [access, ban] { return lockInChampion(access, ban); };
  });

  table.addBackground("import_runes", [access](Args &args, CommandContext &) -> BackgroundWork {
    std::optional<import::RunePageInput> page;
    if (const Json *member = args.member("page")) {
      page = import::runePageInputFromJson(*member);
      if (!page)
        args.fail("page", "an object with the text name, the integers primaryStyleId and "
                          "subStyleId and the list of integers perkIds");
    }
    std::optional<import::SpellPair> spells;
    if (const Json *member = args.nullableMember("spells")) {
      spells = import::spellPairFromJson(*member);
      if (!spells) args.fail("spells", "a list of two integers, or null");
    }
    bool replace = args.boolean("replace");
    if (!page) return {}; // the table answers with the argument error
    return [access, page = *page, spells, replace] {
      return importRunes(access, page, spells, replace);
    };
  });

  table.addBackground("import_item_set", [access](Args &args, CommandContext &) -> BackgroundWork {
    std::optional<import::ItemSetInput> set;
    if (const Json *member = args.member("set")) {
      set = import::itemSetInputFromJson(*member);
      if (!set)
        args.fail("set", "an object with the integer championId, the text title and the list "
                         "blocks, each with the text title and the list of integers itemIds");
    }
    if (!set) return {};
    return [access, set = *set] { return importItemSet(access, set); };
  });

  table.addBackground("get_game", [access](Args &args, CommandContext &) -> BackgroundWork {
    std::int64_t gameId = args.integer("gameId");
    return [access, gameId] { return getGame(access, gameId); };
  });
}

} // namespace dravine::actions
