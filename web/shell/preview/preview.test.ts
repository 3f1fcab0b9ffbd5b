import { describe, expect, it, vi } from "vitest";
import { previewAccount, previewGameDetail, previewHistory } from "./account";
import { previewInvoke } from "./host";
import { previewState } from "./states";

describe("preview samples", () => {
  it("fills champion select as the samples say", () => {
    const select = previewState("select").champSelect!;
    expect(select.myTeam.map((c) => c.championId)).toEqual([80, 64, 103, 222, 111]);
    expect(select.theirTeam.map((c) => c.championId)).toEqual([36, 254, 8, 145, 16]);
    expect(previewState("pick").champSelect!.myTeam[0].championId).toBe(0);
    const ban = previewState("ban").champSelect!;
    expect(ban.myTeam[0]).toMatchObject({ championId: 0, championPickIntent: 80 });
    expect(ban.myBan).toEqual({ championId: 0, inProgress: true });
    expect(
      previewState("game")
        .live!.players.filter((p) => p.isActivePlayer)
        .map((p) => p.champion),
    ).toEqual(["Pantheon"]);
  });

  it("climbs from PLATINUM I 41 LP to EMERALD III 70 LP in 20 points", () => {
    const { ranked, lpHistory } = previewAccount(0);
    expect(lpHistory).toHaveLength(20);
    expect(lpHistory[0]).toMatchObject({ tier: "PLATINUM", division: "I", lp: 41 });
    expect(ranked[0]).toMatchObject({ tier: "EMERALD", division: "III", lp: 70 });
    expect(lpHistory.every((p) => p.lp >= 0 && p.lp < 100)).toBe(true);
  });

  it("has about thirty games whose ranked ones each meet one LP step, and a detail for each", () => {
    const history = previewHistory(0);
    const { lpHistory } = previewAccount(0);
    expect(history.length).toBeGreaterThanOrEqual(28);
    expect(new Set(history.map((m) => m.queueId))).toEqual(new Set([400, 420, 440, 450]));
    expect(history.filter((m) => m.earlySurrender)).toHaveLength(1);
    const times = history.map((m) => m.gameCreation);
    expect(times).toEqual([...times].sort((a, b) => b - a));
    expect(new Set(history.map((m) => m.gameId)).size).toBe(history.length);
    // Every LP step holds exactly one counted solo/duo game, won when the wins grew.
    for (let i = 1; i < lpHistory.length; i++) {
      const [a, b] = [lpHistory[i - 1], lpHistory[i]];
      const between = history.filter(
        (m) =>
          m.queueId === 420 &&
          !m.earlySurrender &&
          m.gameCreation > a.time &&
          m.gameCreation < b.time,
      );
      expect(between.map((m) => m.win)).toEqual([b.wins > a.wins]);
    }
    for (const match of history) {
      const detail = previewGameDetail(match);
      expect(detail.teams.map((t) => t.players.length)).toEqual([5, 5]);
      const champions = detail.teams.flatMap((t) => t.players.map((p) => p.championId));
      expect(new Set(champions).size).toBe(10);
      expect(detail.teams[0].players.filter((p) => p.championId === match.championId)).toEqual([
        expect.objectContaining({ kills: match.kills, deaths: match.deaths, gold: match.gold }),
      ]);
      if (match.opponent)
        expect(detail.teams[1].players.map((p) => p.championId)).toContain(
          match.opponent.championId,
        );
    }
  });

  it("answers actions after 400 ms and the rune import with full pages unless replacing", async () => {
    vi.useFakeTimers();
    try {
      const full = previewInvoke("import_runes", { replace: false });
      const replaced = previewInvoke("import_runes", { replace: true });
      const hover = previewInvoke("hover_champion", { championId: 1, ban: false });
      await vi.advanceTimersByTimeAsync(400);
      await expect(full).resolves.toEqual({ status: "pagesFull", pageName: "Ahri mid" });
      await expect(replaced).resolves.toEqual({ status: "imported" });
      await expect(hover).resolves.toBeNull();
      await expect(previewInvoke("get_state", {})).rejects.toMatch(/get_state/);
    } finally {
      vi.useRealTimers();
    }
  });
});
