// @vitest-environment jsdom
import { act, cleanup, fireEvent, screen, waitFor, within } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { builtInData, loadBuiltInData } from "../../data/builtin";
import { previewState } from "../../shell/preview/states";
import { renderInPage } from "../../shell/testing/render";
import type { BridgeState, ChampSelect } from "../../shell/types";
import { MatchView } from "./MatchView";

await loadBuiltInData();
const data = builtInData();

interface Call {
  command: string;
  args: Record<string, unknown>;
}

/** A host that records the commands and answers each from a script. */
function installHost(answer: (call: Call) => Promise<unknown> = () => Promise.resolve(null)) {
  const calls: Call[] = [];
  window.__DRAVINE__ = {
    invoke: (command, args) => {
      const call = { command, args: args as Record<string, unknown> };
      calls.push(call);
      return answer(call);
    },
    listen: () => Promise.resolve(() => {}),
    window: {} as never,
  };
  return calls;
}

function stateWith(select: ChampSelect): BridgeState {
  return { ...previewState("select"), champSelect: select };
}

function banPhase(extra: Partial<ChampSelect> = {}): ChampSelect {
  return { ...previewState("ban").champSelect!, ...extra };
}

function draw(state: BridgeState) {
  return renderInPage(<MatchView state={state} />, { data });
}

beforeEach(() => installHost());
afterEach(() => {
  cleanup();
  delete window.__DRAVINE__;
});

describe("champion select", () => {
  it("in blind pick shows neither panel but the builds of the picked champion", () => {
    const select = previewState("select").champSelect!;
    const blind = {
      ...select,
      myBan: { championId: 0, inProgress: true },
      myTeam: select.myTeam.map((cell) => ({ ...cell, assignedPosition: null })),
    };
    draw(stateWith(blind));
    expect(screen.queryByText("Champions to ban")).toBeNull();
    expect(screen.queryByText("Champions against this enemy")).toBeNull();
    expect(screen.getByText("Runes")).toBeTruthy();
    expect(screen.getAllByTitle(/^Ally [1-4]$/)).toHaveLength(4);
  });

  it("in the ban phase with enemies shows both panels; a click hovers, the lock button locks", async () => {
    const pick = previewState("pick").champSelect!;
    const calls = installHost();
    const select = { ...pick, myBan: { championId: 0, inProgress: true } };
    const { rerender } = draw(stateWith(select));
    const bans = screen.getByText("Champions to ban").closest("section")!;
    expect(screen.getByText("Champions against this enemy")).toBeTruthy();
    expect(within(bans).queryByRole("button", { name: /^Ban / })).toBeNull();

    const first = within(bans).getAllByRole("button")[0];
    fireEvent.keyDown(first, { key: "Enter" });
    expect(calls).toHaveLength(1);
    expect(calls[0].command).toBe("hover_champion");
    expect(calls[0].args.ban).toBe(true);
    const hovered = calls[0].args.championId as number;
    expect(hovered).toBeGreaterThan(0);

    // Nothing changes until the client reports the hover.
    expect(first.getAttribute("aria-pressed")).toBe("false");
    rerender(
      <MatchView
        state={stateWith({ ...select, myBan: { championId: hovered, inProgress: true } })}
      />,
    );
    const again = screen.getByText("Champions to ban").closest("section")!;
    expect(within(again).getAllByRole("button")[0].getAttribute("aria-pressed")).toBe("true");
    fireEvent.click(within(again).getByRole("button", { name: /^Ban / }));
    expect(calls[1]).toEqual({ command: "lock_in_champion", args: { ban: true } });
  });

  it("after a pick is locked in the pick panel is gone", () => {
    draw(previewState("select"));
    expect(screen.queryByText("Champions against this enemy")).toBeNull();
    expect(screen.getByText("Runes")).toBeTruthy();
  });

  it("with no enemy picks the recommendation says so and keeps the builds", () => {
    draw(stateWith(banPhase()));
    expect(screen.getByText("Situational items appear as the enemy team picks.")).toBeTruthy();
    expect(screen.getByText("Most used builds")).toBeTruthy();
  });

  it("without a champion asks the player to pick one", () => {
    const select = banPhase();
    draw(
      stateWith({ ...select, myTeam: select.myTeam.map((c) => ({ ...c, championPickIntent: 0 })) }),
    );
    expect(screen.getByText("Pick or hover a champion to see its builds.")).toBeTruthy();
  });

  it("says whose turn it is when the client refuses a lock outside it, in each panel", async () => {
    installHost((call) =>
      call.command === "lock_in_champion" ? Promise.reject("notYourTurn") : Promise.resolve(null),
    );
    const pick = previewState("pick").champSelect!;
    const select: ChampSelect = {
      ...pick,
      myBan: { championId: 36, inProgress: false },
      myTeam: pick.myTeam.map((c) => (c.isLocalPlayer ? { ...c, championPickIntent: 80 } : c)),
    };
    draw(stateWith(select));
    fireEvent.click(screen.getByRole("button", { name: /^Ban / }));
    fireEvent.click(screen.getByRole("button", { name: /^Lock in / }));
    expect(await screen.findByText("You can ban on your turn.")).toBeTruthy();
    expect(await screen.findByText("You can lock in on your turn.")).toBeTruthy();
    // The next click in the panel clears its message.
    fireEvent.click(screen.getByRole("button", { name: /^Lock in / }));
    expect(screen.queryByText("You can lock in on your turn.")).toBeNull();
  });
});

describe("bans", () => {
  const bans = () =>
    Array.from(document.querySelectorAll<HTMLElement>(".team.mine .ban"), (ban) => [
      ban.querySelector("img")?.title,
      ban.hasAttribute("data-hovered"),
    ]);

  it("show the player's hovered ban in its slot after the bans made, until it is locked", () => {
    const pick = previewState("pick").champSelect!;
    const { rerender } = draw(
      stateWith({ ...pick, myBans: [157], myBan: { championId: 36, inProgress: true } }),
    );
    expect(bans()).toEqual([
      ["Yasuo", false],
      ["Dr. Mundo", true],
    ]);
    rerender(<MatchView state={stateWith({ ...pick, myBans: [157, 36], myBan: null })} />);
    expect(bans()).toEqual([
      ["Yasuo", false],
      ["Dr. Mundo", false],
    ]);
    rerender(
      <MatchView
        state={stateWith({ ...pick, myBans: [], myBan: { championId: 0, inProgress: true } })}
      />,
    );
    expect(document.querySelector(".team.mine .team-bans")).toBeNull();
  });
});

describe("imports", () => {
  it("asks before replacing a full rune page list and replaces only on the player's word", async () => {
    const calls = installHost((call) =>
      Promise.resolve(
        call.args.replace ? { status: "imported" } : { status: "pagesFull", pageName: "Ahri mid" },
      ),
    );
    draw(previewState("select"));
    fireEvent.click(screen.getAllByRole("button", { name: "Import runes + spells" })[0]);
    const dialog = await screen.findByRole("alertdialog");
    expect(dialog.textContent).toContain("Your rune pages are full. Replace “Ahri mid”?");
    expect(calls).toHaveLength(1);
    expect(calls[0].args.replace).toBe(false);
    const page = calls[0].args.page as { name: string; perkIds: number[] };
    expect(page.name).toBe("Dravine: Pantheon");
    expect(page.perkIds).toHaveLength(9);

    fireEvent.click(within(dialog).getByRole("button", { name: "Replace" }));
    expect(await screen.findByRole("button", { name: "Imported" })).toBeTruthy();
    expect(calls).toHaveLength(2);
    expect(calls[1].args).toEqual({ ...calls[0].args, replace: true });
  });

  it("cancel returns the button, a rejection shows its message and allows another try", async () => {
    let answer: () => Promise<unknown> = () =>
      Promise.resolve({ status: "pagesFull", pageName: "Old" });
    installHost(() => answer());
    draw(previewState("select"));
    fireEvent.click(screen.getAllByRole("button", { name: "Import runes + spells" })[0]);
    fireEvent.click(await screen.findByRole("button", { name: "Cancel" }));
    answer = () => Promise.reject("notInChampSelect");
    fireEvent.click(screen.getAllByRole("button", { name: "Import runes + spells" })[0]);
    expect(await screen.findByText("Import works only in champion select.")).toBeTruthy();
    expect(screen.getAllByRole("button", { name: "Import runes + spells" })[0]).toBeTruthy();
  });

  it("the item set has the champion, its title and a block per build", async () => {
    const calls = installHost();
    draw(previewState("select"));
    const button = screen.getByRole("button", { name: "Import as item set" });
    fireEvent.click(button);
    expect(screen.getByRole("button", { name: "Importing…" })).toHaveProperty("disabled", true);
    expect(await screen.findByRole("button", { name: "Imported" })).toBeTruthy();
    const set = calls[0].args.set as {
      championId: number;
      title: string;
      blocks: { title: string; itemIds: number[] }[];
    };
    expect(set.championId).toBe(80);
    expect(set.title).toBe("Dravine: Pantheon");
    // As a shop reads it: the start first, then the builds under the labels the page shows.
    expect(set.blocks[0].title).toBe("Starting items");
    expect(set.blocks[0].itemIds).toEqual(expect.arrayContaining([2003, 2055]));
    const shown = Array.from(document.querySelectorAll(".core-card .gauge"), (g) =>
      g.textContent!.replace(/^(\S+)(Win rate|Little data)$/i, (_, v, c) =>
        c === "Little data" ? "Little data" : `Win rate ${v}`,
      ),
    );
    expect(set.blocks.filter((b) => b.title.startsWith("Build ")).length).toBeGreaterThan(0);
    for (const block of set.blocks.filter((b) => /^Build \d+ · (Win|Little)/.test(b.title)))
      expect(shown).toContain(block.title.replace(/^Build \d+ · /, ""));
  });
});

describe("advice is computed once per change that matters", () => {
  it("a bridge event that changes nothing the advice reads does not recompute it", async () => {
    const advisor = await import("../../advisor");
    const spy = vi.spyOn(advisor, "recommendBuild");
    const state = previewState("select");
    const { rerender } = draw(state);
    const before = spy.mock.calls.length;
    expect(before).toBeGreaterThan(0);
    act(() => {
      rerender(
        <MatchView
          state={{ ...state, champSelect: { ...state.champSelect!, timerPhase: "FINALIZATION" } }}
        />,
      );
    });
    expect(spy.mock.calls.length).toBe(before);
    spy.mockRestore();
  });
});

describe("idle and in game", () => {
  it("the idle screen marks where the player stands", () => {
    draw({ ...previewState("home"), clientConnected: false });
    expect(screen.getByText("Not found")).toBeTruthy();
    const current = document.querySelector('[aria-current="step"]');
    expect(current?.textContent).toContain("League client");
  });

  it("the in-game screen shows the build without runes or imports", async () => {
    draw(previewState("game"));
    await waitFor(() => expect(screen.getByText("Most used builds")).toBeTruthy());
    expect(screen.queryByText("Runes")).toBeNull();
    expect(screen.queryByRole("button", { name: /Import/ })).toBeNull();
  });
});

describe("import states belong to the champion and page they were made for", () => {
  const pantheon = previewState("select");
  const withChampion = (championId: number): BridgeState => {
    const select = pantheon.champSelect!;
    return stateWith({
      ...select,
      myTeam: select.myTeam.map((c) => (c.isLocalPlayer ? { ...c, championId } : c)),
    });
  };
  const runeButtons = () => screen.getAllByRole("button", { name: /^(Import runes|Imported)/ });

  it("another champion's cards and item set start fresh, and the first one's come back", async () => {
    installHost((call) =>
      Promise.resolve(call.command === "import_runes" ? { status: "imported" } : null),
    );
    const { rerender } = draw(pantheon);
    fireEvent.click(screen.getAllByRole("button", { name: "Import runes + spells" })[0]);
    fireEvent.click(screen.getByRole("button", { name: "Import as item set" }));
    await waitFor(() =>
      expect(screen.getAllByRole("button", { name: "Imported" })).toHaveLength(2),
    );

    rerender(<MatchView state={withChampion(103)} />);
    expect(screen.queryByRole("button", { name: "Imported" })).toBeNull();
    expect(screen.getByRole("button", { name: "Import as item set" })).toBeTruthy();

    rerender(<MatchView state={pantheon} />);
    expect(screen.getAllByRole("button", { name: "Imported" })).toHaveLength(2);
  });

  it("a pages-full question stays with its champion; Replace is never asked for another", async () => {
    const calls = installHost(() => Promise.resolve({ status: "pagesFull", pageName: "Old" }));
    const { rerender } = draw(pantheon);
    fireEvent.click(screen.getAllByRole("button", { name: "Import runes + spells" })[0]);
    await screen.findByRole("alertdialog");
    rerender(<MatchView state={withChampion(103)} />);
    expect(screen.queryByRole("alertdialog")).toBeNull();
    expect(calls).toHaveLength(1);
  });

  it("of two pages imported in turn only the one the client holds reads as imported", async () => {
    installHost(() => Promise.resolve({ status: "imported" }));
    draw(pantheon);
    expect(runeButtons().length).toBeGreaterThan(1);
    fireEvent.click(runeButtons()[0]);
    await waitFor(() => expect(runeButtons()[0].textContent).toBe("Imported"));
    fireEvent.click(runeButtons()[1]);
    await waitFor(() => expect(runeButtons()[1].textContent).toBe("Imported"));
    expect(runeButtons()[0].textContent).toBe("Import runes + spells");
  });

  it("an answer that arrives after the champion changed lands on its own champion", async () => {
    let finish: (answer: unknown) => void = () => {};
    installHost(() => new Promise((resolve) => (finish = resolve)));
    const { rerender } = draw(pantheon);
    fireEvent.click(screen.getAllByRole("button", { name: "Import runes + spells" })[0]);
    rerender(<MatchView state={withChampion(103)} />);
    await act(async () => finish({ status: "imported" }));
    expect(screen.queryByRole("button", { name: "Imported" })).toBeNull();
    rerender(<MatchView state={pantheon} />);
    expect(screen.getAllByRole("button", { name: "Imported" })).toHaveLength(1);
  });
});
