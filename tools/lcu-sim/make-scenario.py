#!/usr/bin/env python3
"""Writes scenarios/ranked-game.json: a ranked solo/duo game from the lobby to the end screen.

Champion select goes through planning, simultaneous bans, picks by both teams in turn and
finalization. The local player's ban and pick are theirs: the scenario waits at each turn for
a hover and a lock in from Dravine, and when the turn's time is up it locks in the hovered
champion (or Zed for the ban, Ahri for the pick), as the client's timer does. The client also
holds two rune pages of the player (every slot used), a summoner and two item sets.
Run from anywhere: python3 tools/lcu-sim/make-scenario.py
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


TURN_TIME = 15000  # milliseconds the scenario waits for the local player's ban or pick


def player_pages():
    """Two of the client's fixed pages and the player's own two, filling both owned slots."""
    def page(page_id, name, primary, sub, perks, deletable, current=False):
        return {"id": page_id, "name": name, "primaryStyleId": primary, "subStyleId": sub,
                "selectedPerkIds": perks, "current": current, "isActive": current,
                "isDeletable": deletable, "isEditable": deletable, "isValid": True, "order": 0,
                "autoModifiedSelections": []}
    return [
        page(1, "Domination", 8100, 8300, [8112, 8139, 8138, 8135, 8345, 8347, 5008, 5008, 5002], False),
        page(2, "Precision", 8000, 8400, [8005, 9111, 9104, 8014, 8444, 8453, 5005, 5008, 5002], False),
        page(101, "Mid: Electrocute", 8100, 8200, [8112, 8143, 8138, 8105, 8226, 8210, 5008, 5008, 5003], True, True),
        page(102, "Top: Grasp", 8400, 8000, [8437, 8446, 8444, 8242, 9111, 9105, 5005, 5008, 5002], True),
    ]


def player_item_sets(account_id):
    def item_set(uid, title, champion, blocks):
        return {"uid": uid, "title": title, "type": "custom", "map": "SR", "mode": "CLASSIC",
                "sortrank": 0, "startedFrom": "blank", "associatedChampions": [champion],
                "associatedMaps": [11], "preferredItemSlots": [],
                "blocks": [{"type": name, "hideIfSummonerSpell": "", "showIfSummonerSpell": "",
                            "items": [{"id": str(i), "count": n} for i, n in items]}
                           for name, items in blocks]}
    return {"accountId": account_id, "timestamp": 1765000000000, "itemSets": [
        item_set("5d2f7a00-1c44-4e1b-9a8e-2f4c8a1b0c01", "My Ahri", 103,
                 [("Start", [(1056, 1), (2003, 2)]), ("Core", [(6655, 1), (3020, 1)])]),
        item_set("5d2f7a00-1c44-4e1b-9a8e-2f4c8a1b0c02", "Zed lane", 238,
                 [("Start", [(1036, 1), (2003, 2)])]),
    ]}


def main():
    sessions = []
    s = initial_session()
    member(s, 0)["championPickIntent"] = 86
    sessions.append(copy.deepcopy(s))

    s["timer"]["phase"] = "BAN_PICK"
    for a in s["actions"][0]:
        a["isInProgress"] = True
    sessions.append(copy.deepcopy(s))

    # The local player's own actions stay as the player leaves them: the client keeps them.
    def done_by_player(kind):
        find(s, LOCAL, kind).update(completed=True, isInProgress=False)

    done_by_player("ban")
    for actor, champion in zip(range(10), [157, 11, None, 17, 0, 122, 64, 145, 89, 25]):
        if champion is not None:
            find(s, actor, "ban").update(championId=champion, completed=True, isInProgress=False)
    sessions.append(copy.deepcopy(s))

    def pick(actor, champion):
        find(s, actor, "pick").update(championId=champion, completed=True, isInProgress=False)
        m = member(s, actor)
        if actor < 5:
            m["championPickIntent"] = champion
        m["championId"] = champion

    pick(0, 86)
    sessions.append(copy.deepcopy(s))
    pick(5, 54)
    pick(6, 154)
    sessions.append(copy.deepcopy(s))
    pick(1, 254)
    find(s, LOCAL, "pick")["isInProgress"] = True  # the local player's turn
    sessions.append(copy.deepcopy(s))
    done_by_player("pick")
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
        {"wait": 2000, "note": "ban phase", "session": sessions[1]},
        {"await": "ban", "timeout": TURN_TIME, "default": 238,
         "note": "your ban: hover a champion and lock it in from Dravine"},
        {"wait": 1000, "note": "bans locked", "session": sessions[2]},
        {"wait": 2000, "note": "first pick", "session": sessions[3]},
        {"wait": 2000, "note": "enemy picks", "session": sessions[4]},
        {"wait": 2000, "note": "your pick", "session": sessions[5]},
        {"await": "pick", "timeout": TURN_TIME, "default": 103,
         "note": "your pick: hover a champion and lock it in from Dravine"},
        {"wait": 1000, "note": "last picks", "session": sessions[6]},
        {"wait": 2000, "note": "finalization", "session": sessions[7]},
        {"wait": 3000, "note": "game in progress", "sessionDeleted": True, "phase": "InProgress"},
        # The game runs a minute (game-sim plays it): time to try the overlay over it.
        {"wait": 60000, "note": "end of game", "phase": "EndOfGame"},
        # The player looks at the end screen a while, then leaves it for the lobby.
        {"wait": 20000, "note": "back in the lobby", "phase": "Lobby"},
    ]
    account_id = 2000001002
    scenario = {
        "description": "Ranked solo/duo: lobby, champion select with bans and picks, game, end of game.",
        "start": {
            "/lol-gameflow/v1/gameflow-phase": "Lobby",
            "/riotclient/region-locale": {"locale": "en_US", "region": "NA", "webLanguage": "en",
                                          "webRegion": "na"},
        },
        "client": {
            # The puuid is the one the simulated season's games name the player by
            # (kSimulatedPuuid in tests/support/simulated_season.h).
            "summoner": {"accountId": account_id, "gameName": "Simulated", "tagLine": "SIM",
                         "puuid": "5d1a0c3e-7b42-4f0e-9a61-51c0ffee0103",
                         "summonerId": 1002, "summonerLevel": 187},
            "ownedPageCount": 2,
            "pages": player_pages(),
            "itemSets": player_item_sets(account_id),
        },
        "steps": steps,
    }
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "scenarios", "ranked-game.json")
    with open(out, "w") as f:
        json.dump(scenario, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
