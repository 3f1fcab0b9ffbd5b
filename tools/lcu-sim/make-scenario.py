#!/usr/bin/env python3
"""Writes scenarios/ranked-game.json: a ranked solo/duo game from the lobby to the end screen.

Champion select goes through planning, simultaneous bans (the local player hovers, then
locks a ban), picks by both teams in turn (the local player hovers and locks Ahri) and
finalization. Run from anywhere: python3 tools/lcu-sim/make-scenario.py
"""
import copy
import json
import os

LOCAL = 2  # the local player's cell
POSITIONS = ["top", "jungle", "middle", "bottom", "utility"]
SPELLS = [(4, 12), (4, 11), (4, 14), (4, 7), (4, 3)]  # flash with teleport, smite, ignite, heal, exhaust


def cell(cell_id, team, position=""):
    return {"cellId": cell_id, "championId": 0, "championPickIntent": 0, "assignedPosition": position,
            "spell1Id": 0, "spell2Id": 0, "team": team, "summonerId": 1000 + cell_id, "selectedSkinId": 0}


def action(action_id, actor, kind, ally):
    return {"id": action_id, "actorCellId": actor, "championId": 0, "completed": False,
            "isAllyAction": ally, "isInProgress": False, "pickTurn": 0, "type": kind}


def initial_session():
    my_team = [cell(i, 1, POSITIONS[i]) for i in range(5)]
    for c, (s1, s2) in zip(my_team, SPELLS):
        c["spell1Id"], c["spell2Id"] = s1, s2
    their_team = [cell(5 + i, 2) for i in range(5)]
    bans = [action(1 + i, i, "ban", i < 5) for i in range(10)]
    order = [[0], [5, 6], [1, 2], [7, 8], [3, 4], [9]]
    picks, next_id = [], 11
    for group in order:
        picks.append([action(next_id + k, actor, "pick", actor < 5) for k, actor in enumerate(group)])
        next_id += len(group)
    return {
        "gameId": 7100000001, "queueId": 420, "isSpectating": False, "isCustomGame": False,
        "localPlayerCellId": LOCAL, "hasSimultaneousBans": True, "hasSimultaneousPicks": False,
        "myTeam": my_team, "theirTeam": their_team,
        "actions": [bans] + picks,
        "bans": {"myTeamBans": [], "theirTeamBans": [], "numBans": 10},
        "timer": {"phase": "PLANNING", "adjustedTimeLeftInPhase": 30000, "totalTimeInPhase": 30000,
                  "isInfinite": False, "internalNowInEpochMs": 0},
    }


def find(session, actor, kind):
    for group in session["actions"]:
        for a in group:
            if a["actorCellId"] == actor and a["type"] == kind:
                return a
    raise KeyError((actor, kind))


def member(session, cell_id):
    team = session["myTeam"] if cell_id < 5 else session["theirTeam"]
    return team[cell_id % 5]


def main():
    sessions = []
    s = initial_session()
    member(s, LOCAL)["championPickIntent"] = 103  # planning: the local player shows Ahri
    member(s, 0)["championPickIntent"] = 86
    sessions.append(copy.deepcopy(s))

    s["timer"]["phase"] = "BAN_PICK"
    for a in s["actions"][0]:
        a["isInProgress"] = True
    sessions.append(copy.deepcopy(s))

    find(s, LOCAL, "ban")["championId"] = 238  # hovering a ban on Zed
    sessions.append(copy.deepcopy(s))

    for actor, champion in zip(range(10), [157, 11, 238, 17, 0, 122, 64, 145, 89, 25]):
        a = find(s, actor, "ban")
        a.update(championId=champion, completed=True, isInProgress=False)
    sessions.append(copy.deepcopy(s))

    def pick(actor, champion, lock=True):
        a = find(s, actor, "pick")
        a.update(championId=champion, completed=lock, isInProgress=not lock)
        m = member(s, actor)
        if actor < 5:
            m["championPickIntent"] = champion
        if lock:
            m["championId"] = champion

    pick(0, 86)
    sessions.append(copy.deepcopy(s))
    pick(5, 777)
    pick(6, 121)
    sessions.append(copy.deepcopy(s))
    pick(1, 254)
    pick(LOCAL, 103, lock=False)  # the local player's turn: Ahri hovered
    sessions.append(copy.deepcopy(s))
    pick(LOCAL, 103)
    sessions.append(copy.deepcopy(s))
    pick(7, 222)
    pick(8, 412)
    pick(3, 81)
    pick(4, 117)
    pick(9, 61)
    sessions.append(copy.deepcopy(s))
    s["timer"]["phase"] = "FINALIZATION"
    sessions.append(copy.deepcopy(s))

    steps = [
        {"wait": 2500, "note": "matchmaking", "phase": "Matchmaking"},
        {"wait": 2500, "note": "ready check", "phase": "ReadyCheck"},
        {"wait": 2000, "note": "champion select", "phase": "ChampSelect", "queueId": 420,
         "session": sessions[0]},
    ]
    notes = ["ban phase", "local ban hovered", "bans locked", "first pick", "enemy picks",
             "local pick hovered", "local pick locked", "last picks", "finalization"]
    for note, session in zip(notes, sessions[1:]):
        steps.append({"wait": 2000, "note": note, "session": session})
    steps += [
        {"wait": 3000, "note": "game in progress", "sessionDeleted": True, "phase": "InProgress"},
        {"wait": 8000, "note": "end of game", "phase": "EndOfGame"},
    ]
    scenario = {
        "description": "Ranked solo/duo: lobby, champion select with bans and picks, game, end of game.",
        "start": {
            "/lol-gameflow/v1/gameflow-phase": "Lobby",
            "/riotclient/region-locale": {"locale": "en_US", "region": "NA", "webLanguage": "en",
                                          "webRegion": "na"},
            "/lol-summoner/v1/current-summoner": {"gameName": "Simulated", "tagLine": "SIM",
                                                  "summonerId": 1002, "summonerLevel": 187},
        },
        "steps": steps,
    }
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scenarios", "ranked-game.json")
    with open(out, "w") as f:
        json.dump(scenario, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
