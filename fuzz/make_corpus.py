#!/usr/bin/env python3
"""Writes the committed seed corpus under fuzz/corpus: the tests' fixtures and small inputs of
our own, shaped like what the client, the data server and our files hold."""
import hashlib
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent
CORPUS = ROOT / "corpus"


def compact(value):
    return json.dumps(value, separators=(",", ":"))


def session(local_cell=2, in_progress_ban=True):
    my_team = [
        {"cellId": i, "championId": [157, 0, 64, 0, 412][i], "championPickIntent": [0, 64, 0, 0, 0][i],
         "assignedPosition": ["top", "jungle", "middle", "bottom", "utility"][i], "spell1Id": 4,
         "spell2Id": [12, 11, 14, 7, 3][i], "summonerId": 1000 + i}
        for i in range(5)
    ]
    their_team = [{"cellId": 5 + i, "championId": [0, 99, 0, 22, 0][i]} for i in range(5)]
    actions = [
        [{"id": i, "actorCellId": i, "championId": 0 if i == local_cell else 80 + i, "type": "ban",
          "completed": i != local_cell, "isInProgress": in_progress_ban and i == local_cell}
         for i in range(10)],
        [{"id": 10 + i, "actorCellId": i, "championId": 0, "type": "pick", "completed": False,
          "isInProgress": i == local_cell} for i in range(2)],
    ]
    return {"localPlayerCellId": local_cell, "myTeam": my_team, "theirTeam": their_team,
            "actions": actions, "bans": {"myTeamBans": [81, 82], "theirTeamBans": [85, -1],
                                          "numBans": 10},
            "timer": {"phase": "BAN_PICK", "adjustedTimeLeftInPhase": 27000, "isInfinite": False}}


FIXTURE_SESSION = (
    '{"localPlayerCellId": 2, "myTeam": [{"cellId": 0, "championId": 157, "assignedPosition": "",'
    ' "spell1Id": 4.0, "spell2Id": 14}, {"cellId": 1, "championPickIntent": 64, "assignedPosition":'
    ' "middle", "spell1Id": "4"}, {"cellId": 2, "championId": 18446744073709551615,'
    ' "assignedPosition": 3}, {"cellId": 3}, "not a cell"], "theirTeam": [{"cellId": 5,'
    ' "championId": 99}, 7, {"championId": -2}]}')

MATCH = (
    '{"gameId":7,"gameCreation":1700000000000,"gameDuration":1800,"queueId":420,"gameMode":"CLASSIC",'
    '"championId":103,"spells":[4,14],"win":true,"kills":5,"deaths":2,"assists":9,'
    '"items":[3157,3020,0,0,0,0,3364],"roleBoundItem":0,"keystone":8112,"subStyle":8200,"cs":210,'
    '"gold":12000,"damageToChampions":25000,"visionScore":20,"champLevel":16,"lane":"MIDDLE",'
    '"role":"SOLO","earlySurrender":false,"opponent":null,"opponentRule":3}')
OPPONENT = ('{"championId":238,"kills":3,"deaths":6,"assists":2,"cs":190,"gold":10100,'
            '"damageToChampions":18000}')
LP_POINT = '{"time":1,"queue":"RANKED_SOLO_5x5","tier":"GOLD","division":"II","lp":40,"wins":3,"losses":1}'


# The journal tests' fixtures (tests/host/journal/game_fixtures.h): a participant with
# numbers that follow from its champion, a listed game and a whole game of ten.
FLASH, TELEPORT, IGNITE, HEAL, EXHAUST, SMITE = 4, 12, 14, 7, 3, 11


def participant(champion, team, lane, role, spell1=FLASH, spell2=TELEPORT):
    items = {"item%d" % slot: item for slot, item in enumerate([3157, 3020, 0, 0, 0, 0, 3364])}
    return {"championId": champion, "participantId": 1, "spell1Id": spell1, "spell2Id": spell2,
            "teamId": team, "stats": {"assists": 7, "champLevel": 15, "deaths": 3,
                                      "gameEndedInEarlySurrender": False, "goldEarned": 10000 + champion,
                                      **items, "kills": champion % 10, "neutralMinionsKilled": 10,
                                      "perk0": 8112, "perkSubStyle": 8200, "roleBoundItem": 0,
                                      "totalDamageDealtToChampions": 20000 + champion,
                                      "totalMinionsKilled": 150, "visionScore": 22, "win": team == 100},
            "timeline": {"lane": lane, "role": role}}


def listed_game(game_id, creation, mode="CLASSIC", champion=103):
    return {"gameId": game_id, "gameCreation": creation, "gameDuration": 1800,
            "queueId": 450 if mode == "ARAM" else 420, "gameMode": mode,
            "participants": [participant(champion, 100, "MIDDLE", "SOLO")]}


def list_answer(games):
    return {"accountId": 1, "games": {"gameBeginDate": "", "gameCount": len(games), "games": games},
            "platformId": "EUW1"}


def whole_game(game_id, champion=103, jungle_spells=(FLASH, SMITE)):
    players = [participant(86, 100, "TOP", "SOLO"), participant(254, 100, "JUNGLE", "NONE", *jungle_spells),
               participant(champion, 100, "MIDDLE", "SOLO", FLASH, IGNITE),
               participant(81, 100, "BOTTOM", "CARRY", FLASH, HEAL),
               participant(117, 100, "BOTTOM", "SUPPORT", FLASH, EXHAUST),
               participant(777, 200, "TOP", "SOLO"), participant(121, 200, "JUNGLE", "NONE", *jungle_spells),
               participant(61, 200, "MIDDLE", "SOLO", FLASH, IGNITE),
               participant(222, 200, "BOTTOM", "CARRY", FLASH, HEAL),
               participant(412, 200, "BOTTOM", "SUPPORT", FLASH, EXHAUST)]
    return {"gameId": game_id, "gameDuration": 1800, "gameMode": "CLASSIC", "participants": players,
            "teams": [{"teamId": 100, "win": "Win"}, {"teamId": 200, "win": "Fail"}]}


# The game's allgamedata, shaped like a real answer: players with scores and items, an event
# list, the game's data. A spectator's game has an error where the active player would be.
def live_player(name, champion, raw, team, position, kills, items, riot_id=True):
    player = {"championName": champion, "isBot": False, "isDead": kills % 3 == 0,
              "items": [{"canUse": False, "consumable": False, "count": 1, "displayName": "Item",
                         "itemID": item, "price": 850, "slot": slot} for slot, item in enumerate(items)],
              "level": 11, "position": position,
              "rawChampionName": "game_character_displayname_" + raw, "respawnTimer": 0.0,
              "scores": {"assists": 4, "creepScore": 97, "deaths": 2, "kills": kills, "wardScore": 8.25},
              "skinID": 0, "summonerName": name, "team": team}
    if riot_id:
        player["riotId"] = name + "#EUW"
    return player


def all_game_data(active, ended=False, riot_id=True, time=912.337646484375):
    players = [live_player("Ally One", "Wukong", "MonkeyKing", "ORDER", "TOP", 3, [6610, 3047], riot_id),
               live_player("Ally Two", "Kai'Sa", "Kaisa", "ORDER", "BOTTOM", 6, [3031, 3006, 3340], riot_id),
               live_player("Foe One", "Nasus", "Nasus", "CHAOS", "", 1, [], riot_id)]
    events = [{"EventID": 0, "EventName": "GameStart", "EventTime": 0.03},
              {"EventID": 1, "EventName": "MinionsSpawning", "EventTime": 65.04},
              {"Assisters": ["Ally One"], "EventID": 2, "EventName": "ChampionKill", "EventTime": 301.5,
               "KillerName": "Ally Two", "VictimName": "Foe One"}]
    if ended:
        events.append({"EventID": 3, "EventName": "GameEnd", "EventTime": time, "Result": "Win"})
    return {"activePlayer": active, "allPlayers": players, "events": {"Events": events},
            "gameData": {"gameMode": "CLASSIC", "gameTime": time, "mapName": "Map11", "mapNumber": 11,
                         "mapTerrain": "Default"}}


# The ranked stats answer, the summoner and the end-of-game notification in one document, as
# the ranked target reads it; "history" stands for the LP journal.
def ranked_queue(queue, tier, division, lp, **more):
    return {"queueType": queue, "tier": tier, "division": division, "leaguePoints": lp, "wins": 12,
            "losses": 9, "isProvisional": False, "provisionalGamesRemaining": 0,
            "highestTier": "PLATINUM", "highestDivision": "I", "previousSeasonEndTier": "GOLD",
            "previousSeasonEndDivision": "NA", "miniSeriesProgress": "", **more}


def manifest(files):
    return {"schema": 1, "patch": "16.14", "ddragon": "16.14.1", "matches": 40000,
            "builtAt": "2026-07-01T00:00:00.000Z",
            "files": {name: {"sha256": hashlib.sha256(name.encode()).hexdigest(), "bytes": 2000}
                      for name in files}}


def seeds():
    event = lambda name, uri, kind, data: compact([8, name, {"data": data, "eventType": kind, "uri": uri}])
    session_event = "OnJsonApiEvent_lol-champ-select_v1_session"
    phase_event = "OnJsonApiEvent_lol-gameflow_v1_gameflow-phase"
    pack_manifest = compact(manifest(["builds.json", "champions.json", "items.json"]))
    yield "events", "session-update", event(session_event, "/lol-champ-select/v1/session", "Update", session())
    yield "events", "session-delete", event(session_event, "/lol-champ-select/v1/session", "Delete", None)
    yield "events", "phase", event(phase_event, "/lol-gameflow/v1/gameflow-phase", "Update", "ChampSelect")
    yield "events", "other", compact([8, "OnJsonApiEvent", {"data": {"x": [1, 2]}, "eventType": "Create",
                                                               "uri": "/lol-chat/v1/me"}])
    yield "events", "welcome", compact([0, "session", 1, "server"])
    yield "champ_select_session", "ranked", "\x01" + compact(session())
    yield "champ_select_session", "pick-turn", "\x00" + compact(session(local_cell=0, in_progress_ban=False))
    yield "champ_select_session", "fixture", "\x02" + FIXTURE_SESSION
    yield "gameflow_session", "champ-select", compact(
        {"phase": "ChampSelect", "gameClient": {"running": False, "serverIp": "", "serverPort": 0},
         "gameData": {"gameId": 6400000000, "isCustomGame": False, "queue": {
             "id": 420, "gameMode": "CLASSIC", "mapId": 11, "type": "RANKED_SOLO_5x5",
             "isRanked": True}, "teamOne": [], "teamTwo": []}, "map": {"id": 11}})
    yield "gameflow_session", "no-queue", compact({"phase": "Lobby", "gameData": {"queue": {"id": -1}}})
    yield "gameflow_session", "huge-id", '{"gameData":{"queue":{"id":18446744073709551615}}}'
    yield "journals", "matches", "[" + MATCH + "," + MATCH.replace('"opponent":null', '"opponent":' + OPPONENT)
    yield "journals", "matches-whole", "[" + MATCH + "]"
    yield "journals", "lp", "[" + LP_POINT + "," + LP_POINT[:-1] + ',"delta":-18}]'
    yield "journals", "empty", "[]"
    yield "live_game", "in-game", compact(all_game_data({"level": 11, "summonerName": "Ally Two",
                                                        "riotId": "Ally Two#EUW", "currentGold": 512.5}))
    yield "live_game", "ended", compact(all_game_data({"summonerName": "Ally One"}, ended=True, riot_id=False))
    yield "live_game", "spectator", compact(all_game_data(
        {"error": "Spectator mode doesn't currently support this feature"}, time=64.0))
    yield "live_game", "loading", compact({"errorCode": "RESOURCE_NOT_FOUND", "httpStatus": 404,
                                           "message": "No game data yet"})
    yield "live_game", "broken", '{"gameData":{"gameTime":12.5},"allPlayers":[{"items":[{"itemID":'
    yield "match_list", "two-games", compact(list_answer([listed_game(7001, 1700000500000),
                                                          listed_game(7000, 1700000000000, "ARAM", 222)]))
    yield "match_list", "practice-and-repeat", compact(list_answer([
        listed_game(7002, 1700000900000, "PRACTICETOOL"), listed_game(7001, 1700000500000),
        listed_game(7001, 1700000500000, champion=61), listed_game(18446744073709551615, 1)]))
    yield "match_list", "empty", compact(list_answer([]))
    yield "game", "ten-players", compact(whole_game(7001))
    yield "game", "no-smite", compact(whole_game(7002, 61, (FLASH, TELEPORT)))
    uneven = whole_game(7003)
    uneven["participants"] = uneven["participants"][:7] + [participant(99, 300, "MIDDLE", "SOLO")]
    yield "game", "uneven-teams", compact(uneven)
    yield "ranked", "solo-and-flex", compact({
        "gameName": "Ally Two", "tagLine": "EUW", "puuid": "0f1e2d3c", "lpDelta": 18,
        "queues": [ranked_queue("RANKED_FLEX_SR", "SILVER", "II", 75),
                   ranked_queue("RANKED_SOLO_5x5", "EMERALD", "III", 62),
                   ranked_queue("RANKED_TFT", "NONE", "NA", 0)],
        "history": [json.loads(LP_POINT)]})
    yield "ranked", "unranked", compact({"gameName": "Ally One", "tagLine": "",
                                         "queues": [ranked_queue("RANKED_SOLO_5x5", "NONE", "NA", 0)]})
    yield "ranked", "nested-delta", compact({
        "gameName": "Ally Two", "queues": [ranked_queue("RANKED_SOLO_5x5", "GOLD", "NA", 40)],
        "notification": {"leaguePointsDelta": -18}, "history": [json.loads(LP_POINT)]})
    yield "lockfile", "plain", "LeagueClient:1234:50000:pw:https\n"
    yield "lockfile", "spaces", "  LeagueClient:1234:50000:pw:https \r\n"
    yield "lockfile", "extra", "LeagueClient:1234:+80:pw:https:extra"
    yield "lockfile", "short", "LeagueClient:1234:50000:pw"
    yield "lockfile", "real-shape", "LeagueClient:21344:61327:Zm9vYmFyYmF6cXV4LTEy:https"
    yield "process_arguments", "client", "\0".join([
        "LeagueClientUx.exe", "--riotclient-auth-token=abc", "--riotclient-app-port=61000",
        "--app-port=61327", "--remoting-auth-token=Zm9vYmFyYmF6cXV4LTEy", "--region=EUW",
        "--locale=en_GB"])
    yield "process_arguments", "quoted", "\0".join([
        "LeagueClientUx.exe", '"--app-port=50000"', '--app-port="50001"', '--remoting-auth-token="pw"'])
    yield "process_arguments", "missing", "\0".join(["LeagueClientUx.exe", "--app-port=70000"])
    yield "pack_manifest", "sample", pack_manifest
    yield "pack_manifest", "bad-name", compact(manifest(["../escape.json"]))
    yield "pack_manifest", "no-files", '{"builtAt":"2026-07-01T00:00:00.000Z"}'
    yield "pack_signature", "pack", compact({"manifest": pack_manifest, "files": {
        "builds.json": "{}", "champions.json": "{}", "items.json": "{}"}, "signature": "00" * 64})
    sample = ROOT.parent / "tests/fixtures/pack/sample"
    yield "pack_signature", "signed-sample", compact({
        "manifest": (sample / "manifest.json").read_text(),
        "files": {name: (sample / name).read_text() for name in ["builds.json", "champions.json", "items.json"]},
        "signature": (sample / "manifest.sig").read_text()})
    yield "pack_signature", "short-signature", compact({"manifest": "{}", "files": {}, "signature": "ab"})
    yield "url", "client", "https://127.0.0.1:61327/lol-gameflow/v1/session"
    yield "url", "socket", "wss://127.0.0.1:61327/"
    yield "url", "server", "https://packs.example.net/v1/manifest.json?x=1#top"
    yield "url", "ipv6", "wss://[::1]:2999/liveclientdata/allgamedata"
    yield "url", "escaped", "HTTPS://host:443/a%20b?c=%7e"
    yield "utf8", "ascii", "Ally 1"
    yield "utf8", "mixed", "\x05Kai'Sa \u00e9\u4e2d\U0001F600"
    yield "utf8", "invalid", b"\x10a\xc0\x80\xed\xa0\x80\xf4\x90\x80\x80\xe2\x82"


def main():
    for target, name, text in seeds():
        folder = CORPUS / target
        folder.mkdir(parents=True, exist_ok=True)
        data = text if isinstance(text, bytes) else text.encode()
        (folder / name).write_bytes(data)


if __name__ == "__main__":
    main()
