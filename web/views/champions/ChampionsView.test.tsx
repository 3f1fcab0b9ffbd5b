// @vitest-environment jsdom
import { cleanup, fireEvent, screen } from "@testing-library/react";
import { useState } from "react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { champ, core, item, makeData, role } from "../../advisor/__fixtures__/fixtures";
import { renderInPage } from "../../shell/testing/render";
import { ChampionsView } from "./ChampionsView";

afterEach(cleanup);

const ITEMS = [
  item(3071, { name: "Black Cleaver", cost: 3000 }),
  item(3089, { name: "Rabadon's Deathcap", cost: 3500 }),
  item(6699, { name: "Voltaic Cyclosword", cost: 3000 }),
];

function withStats(stats: NonNullable<Parameters<typeof makeData>[0]>["stats"]) {
  return makeData({
    champions: [
      champ("Ahri", { id: 103, name: "Ahri" }),
      champ("Zed", { id: 238, name: "Zed" }),
      champ("Yasuo", { id: 157, name: "Yasuo" }),
      champ("Kaisa", { id: 145, name: "Kai'Sa" }),
    ],
    items: ITEMS,
    stats,
  });
}

describe("all champions", () => {
  it("filters as the player types, counts live, clears on Escape and takes '/' as typed text", () => {
    renderInPage(<ChampionsView champion={null} onOpen={() => {}} />, { data: withStats({}) });
    const field = screen.getByRole("searchbox", { name: "Search champions" });
    fireEvent.change(field, { target: { value: "kaisa" } });
    expect(screen.getAllByRole("button", { name: /Kai'Sa/ })).toHaveLength(1);
    expect(document.querySelector(".search-count")?.textContent).toContain("1/ 4");

    fireEvent.change(field, { target: { value: "zz" } });
    expect(screen.getByText("No champion found.")).toBeTruthy();
    expect(document.querySelector(".search-count b")?.hasAttribute("data-none")).toBe(true);

    fireEvent.keyDown(field, { key: "Escape" });
    expect((field as HTMLInputElement).value).toBe("");

    // Inside the field "/" is a character like any other: the shortcut stays out of the way.
    field.focus();
    const typed = fireEvent.keyDown(field, { key: "/" });
    expect(typed).toBe(true);
  });

  it("Enter opens the one champion found, and nothing while several are", () => {
    const onOpen = vi.fn();
    renderInPage(<ChampionsView champion={null} onOpen={onOpen} />, { data: withStats({}) });
    const field = screen.getByRole("searchbox");
    fireEvent.change(field, { target: { value: "a" } });
    fireEvent.keyDown(field, { key: "Enter" });
    expect(onOpen).not.toHaveBeenCalled();
    fireEvent.change(field, { target: { value: "yas" } });
    fireEvent.keyDown(field, { key: "Enter" });
    expect(onOpen).toHaveBeenCalledWith("Yasuo");
  });

  it("'/' elsewhere moves to the search field without typing it", () => {
    vi.stubGlobal("requestAnimationFrame", (run: FrameRequestCallback) => {
      run(0);
      return 0;
    });
    renderInPage(<ChampionsView champion={null} onOpen={() => {}} />, { data: withStats({}) });
    const field = screen.getByRole("searchbox");
    const pressed = fireEvent.keyDown(document.body, { key: "/" });
    expect(pressed).toBe(false);
    expect(document.activeElement).toBe(field);
    vi.unstubAllGlobals();
  });
});

describe("ranking", () => {
  it("shows the empty message for a role where nobody has 100 games", () => {
    renderInPage(<ChampionsView champion={null} onOpen={() => {}} />, {
      data: withStats({ Ahri: { MIDDLE: role({ games: 99, wins: 60 }) } }),
    });
    fireEvent.click(screen.getByRole("tab", { name: "Ranking" }));
    expect(screen.getByText("No champion has enough games in this role yet.")).toBeTruthy();
  });

  it("orders by the Wilson bound and re-sorts by pick rate", () => {
    const onOpen = vi.fn();
    renderInPage(<ChampionsView champion={null} onOpen={onOpen} />, {
      data: withStats({
        Ahri: { MIDDLE: role({ games: 2000, wins: 1060 }) },
        Zed: { MIDDLE: role({ games: 100, wins: 60 }) },
      }),
    });
    fireEvent.click(screen.getByRole("tab", { name: "Ranking" }));
    const names = () => [...document.querySelectorAll(".ranking-name")].map((e) => e.textContent);
    expect(names()).toEqual(["Ahri", "Zed"]);
    // The order is explained above the rows it orders, and only while it is the order.
    const note = screen.getByText(/^Ordered by the safest win rate/);
    const list = document.querySelector(".ranking")!;
    expect(note.compareDocumentPosition(list) & Node.DOCUMENT_POSITION_FOLLOWING).toBeTruthy();
    fireEvent.click(screen.getByRole("tab", { name: "Pick rate" }));
    expect(screen.queryByText(/^Ordered by the safest win rate/)).toBeNull();
    expect(names()).toEqual(["Ahri", "Zed"]);
    fireEvent.click(screen.getAllByRole("button", { name: /Zed/ })[0]);
    expect(onOpen).toHaveBeenCalledWith("Zed");
  });
});

describe("champion page", () => {
  it("offers only roles with 20 games, most played first", () => {
    renderInPage(<ChampionsView champion="Ahri" onOpen={() => {}} />, {
      data: withStats({
        Ahri: {
          TOP: role({ games: 15 }),
          JUNGLE: role({ games: 300, builds: [core([3071, 6699])] }),
        },
      }),
    });
    const tabs = screen.getAllByRole("tab");
    expect(tabs).toHaveLength(1);
    expect(tabs[0].textContent).toContain("Jungle");
    expect(tabs[0].textContent).toContain("300");
  });

  it("without a role of 20 games says there is not enough data", () => {
    renderInPage(<ChampionsView champion="Ahri" onOpen={() => {}} />, {
      data: withStats({ Ahri: { TOP: role({ games: 19 }) } }),
    });
    expect(screen.queryByRole("tab")).toBeNull();
    expect(screen.getByText(/^Not enough games for this champion yet/)).toBeTruthy();
  });

  it("lists lane counters on both sides of 50 %, and an even lane on neither", () => {
    renderInPage(<ChampionsView champion="Ahri" onOpen={() => {}} />, {
      data: withStats({
        Ahri: {
          MIDDLE: role({
            games: 300,
            builds: [core([3071, 6699])],
            lanes: {
              Zed: { games: 100, wins: 40 },
              Yasuo: { games: 100, wins: 50 },
              Kaisa: { games: 80, wins: 50 },
            },
          }),
        },
      }),
    });
    const counters = document.querySelector(".counters")!;
    expect(counters.textContent).toContain("Zed");
    expect(counters.textContent).toContain("Kai'Sa");
    expect(counters.textContent).not.toContain("Yasuo");
  });
});

describe("opening and closing a champion", () => {
  /** The browser with the open champion kept as the main window keeps it. */
  function Browser() {
    const [champion, setChampion] = useState<string | null>(null);
    return (
      <ChampionsView champion={champion} onOpen={setChampion} onClose={() => setChampion(null)} />
    );
  }
  const data = withStats({
    Ahri: { MIDDLE: role({ games: 2000, wins: 1060 }), TOP: role({ games: 500, wins: 240 }) },
    Zed: { TOP: role({ games: 400, wins: 220 }) },
  });
  const selected = () =>
    screen.getAllByRole("tab", { selected: true }).map((tab) => tab.textContent);

  it.each([
    {
      how: "the back control",
      close: () => fireEvent.click(screen.getByRole("button", { name: /Back/ })),
    },
    { how: "Escape", close: () => fireEvent.keyDown(document.body, { key: "Escape" }) },
  ])("$how returns to the ranking with its role and order", ({ close }) => {
    renderInPage(<Browser />, { data });
    fireEvent.click(screen.getByRole("tab", { name: "Ranking" }));
    fireEvent.click(screen.getByRole("tab", { name: /Top/ }));
    fireEvent.click(screen.getByRole("tab", { name: "Pick rate" }));
    const before = selected();
    fireEvent.click(screen.getAllByRole("button", { name: /Zed/ })[0]);
    expect(document.querySelector(".champion-page")).toBeTruthy();
    close();
    expect(document.querySelector(".champion-page")).toBeNull();
    expect(selected()).toEqual(before);
    expect(before.join(" | ")).toMatch(/^Ranking \| Top.* \| Pick rate$/);
  });

  it("Escape in the search field clears it and stays on the list", () => {
    renderInPage(<Browser />, { data });
    const field = screen.getByRole("searchbox");
    fireEvent.change(field, { target: { value: "ze" } });
    fireEvent.keyDown(field, { key: "Escape" });
    expect((field as HTMLInputElement).value).toBe("");
    expect(screen.getByRole("searchbox")).toBe(field);
  });
});
