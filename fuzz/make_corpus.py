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
