#!/usr/bin/env python3
"""Writes game.json: the game that the fake game (game-sim, tests/support) plays.

Derived from two real Live Client Data captures of the shared game data (the end of a
Summoner's Rift game in 2025 and, for the member layout, a ranked game of patch 11.21): each of
our ten players takes the final items, spells, runes, level and creep score of the captured
player on the same side, the events keep their kind and their share of the game's length with
the names mapped onto our players, and the champions are those of the League Client simulator's
champion select (the local player in the middle lane). Champion and item names come from the
client's game data (16.13). Names of people are our own; the fake game sends them in the shapes
of today's games (tests/support/game_replay.cpp): "Name#TAG" for the active player, "Name" with
the Riot ID's two parts in the list of players.
Run from anywhere: python3 tools/game-sim/make-game.py (the game data: $DRAVINE_GAME_DATA, else
the shared/data folder beside the main checkout).
"""
import json
import os
import subprocess

HERE = os.path.dirname(os.path.abspath(__file__))


def game_data_folder():
    if os.environ.get("DRAVINE_GAME_DATA"):
        return os.environ["DRAVINE_GAME_DATA"]
    # A worktree's main checkout holds the common .git folder.
    common = subprocess.run(["git", "rev-parse", "--path-format=absolute", "--git-common-dir"],
                            cwd=HERE, capture_output=True, text=True, check=True).stdout.strip()
    return os.path.join(os.path.dirname(common), "..", "shared", "data")


DATA = game_data_folder()
CAPTURE = os.path.join(DATA, "samples", "liveclientdata", "allgamedata.end-of-game.2025-01.json")
GAME_DATA = os.path.join(DATA, "cdragon", "16.13", "default", "v1")

# Our side (ORDER) plays the captured winners, the other side (CHAOS) the captured losers, so
# every kill still crosses sides. (position, champion id, Riot ID, index in the capture)
ROSTER = [
    ("ORDER", "TOP", 86, "Bramble#SIM", 2),
    ("ORDER", "JUNGLE", 254, "Quarry#SIM", 0),
    ("ORDER", "MIDDLE", 103, "Simulated#SIM", 4),  # the simulator's summoner, the local player
    ("ORDER", "BOTTOM", 81, "Lantern#SIM", 3),
    ("ORDER", "UTILITY", 117, "Meadow#SIM", 1),
    ("CHAOS", "TOP", 54, "Ember#SIM", 6),
    ("CHAOS", "JUNGLE", 154, "Thicket#SIM", 7),
    ("CHAOS", "BOTTOM", 222, "Harbor#SIM", 8),
    ("CHAOS", "UTILITY", 412, "Pylon#SIM", 5),
    ("CHAOS", "MIDDLE", 61, "Glacier#SIM", 9),
]
LOCAL = 2
TRINKETS = {3340, 3363, 3364}
NAME_FIELDS = ("KillerName", "VictimName", "Recipient", "Acer")


def load(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def purchase_order(item_ids, prices):
    """Trinkets first, then the cheap starting items, then the rest as the capture holds them."""
    def rank(pair):
        index, item = pair
        if item in TRINKETS:
            return (0, index)
        return (1 if prices.get(item, 0) <= 500 else 2, index)
    return [item for _, item in sorted(enumerate(item_ids), key=rank)]


def main():
    capture = load(CAPTURE)
    champions = {c["id"]: c for c in load(os.path.join(GAME_DATA, "champion-summary.json")) if c["id"] > 0}
    items = {i["id"]: i for i in load(os.path.join(GAME_DATA, "items.json"))}
    prices = {i: items[i]["priceTotal"] for i in items}
    captured = capture["allPlayers"]
    length = capture["gameData"]["gameTime"]

    names = {}  # captured summoner name -> our Riot ID's game name
    players = []
    for team, position, champion, riot_id, index in ROSTER:
        source = captured[index]
        names[source["summonerName"]] = riot_id.split("#")[0]
        owned = [i["itemID"] for i in source["items"]]
        players.append({
            "team": team,
            "position": position,
            "championId": champion,
            "riotId": riot_id,
            "level": source["level"],
            "creepScore": source["scores"]["creepScore"],
            "wardScore": round(source["scores"]["wardScore"], 1),
            "items": purchase_order(owned, prices),
            "summonerSpells": source["summonerSpells"],
            "runes": source["runes"],
        })
    # Capture names that are champion names (the captured assisters) map the same way.
    for index, source in enumerate(captured):
        names.setdefault(source["championName"], names.get(source["summonerName"]))

    events = []
    for event in capture["events"]["Events"]:
        out = {k: v for k, v in event.items() if k not in ("EventID", "EventTime")}
        out["at"] = round(event["EventTime"] / length, 4)
        for key in NAME_FIELDS:
            if key in out and out[key] in names:
                out[key] = names[out[key]]
        if "Assisters" in out:
            out["Assisters"] = [names.get(a, a) for a in out["Assisters"]]
        events.append(out)

    active = capture["activePlayer"]
    used_items = sorted({i for p in players for i in p["items"]})
    game = {
        "description": "A ranked game on Summoner's Rift, derived by make-game.py from real captures.",
        "gameData": {k: capture["gameData"][k] for k in ("gameMode", "mapName", "mapNumber", "mapTerrain")},
        "gameLength": round(length, 1),
        "localPlayer": LOCAL,
        "players": players,
        "events": events,
        "activePlayer": {
            "championStats": active["championStats"],
            "fullRunes": active["fullRunes"],
            "currentGold": round(active["currentGold"], 1),
            "teamRelativeColors": True,
        },
        "champions": {str(i): [c["alias"], c["name"]] for i, c in sorted(champions.items())},
        "items": {str(i): [items[i]["name"], items[i]["priceTotal"]] for i in used_items if i in items},
    }
    out = os.path.join(HERE, "game.json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(game, f, ensure_ascii=False, separators=(",", ":"))
        f.write("\n")
    print(f"wrote {out}: {len(players)} players, {len(events)} events, {len(game['champions'])} champions")


if __name__ == "__main__":
    main()
