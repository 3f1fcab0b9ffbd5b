// @vitest-environment jsdom
import { cleanup, screen, within } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { BuildOption, BuildRecommendation, RuleReason } from "../advisor/types";
import { renderInPage } from "../shell/testing/render";
import { BuildsSection } from "./BuildsSection";
import { ItemIcon } from "./ItemIcon";
import { RecommendationBlock } from "./RecommendationBlock";
import { RoleIcon } from "./RoleIcon";
import { SetupPanel } from "./SetupPanel";
import { ShareGauge } from "./ShareGauge";
import { SituationalSection } from "./SituationalSection";
import { SkillOrderList } from "./SkillOrderList";

afterEach(cleanup);

function build(path: BuildOption["path"], extra: Partial<BuildOption> = {}): BuildOption {
  return {
    core: [
      { id: 3071, owned: false },
      { id: 6699, owned: true },
    ],
    path,
    ordered: true,
    next: [],
    boots: [],
    slots: [],
    winRate: 0.53,
    share: 0.4,
    ...extra,
  };
}

function recommendation(extra: Partial<BuildRecommendation> = {}): BuildRecommendation {
  return {
    build: { role: "MIDDLE", buildsRole: "MIDDLE", games: 1234 },
    builds: [],
    setupGames: 100,
    runes: [],
    spells: [],
    skillGames: 0,
    skills: [],
    petGames: 0,
    pets: [],
    startGames: 0,
    starts: [],
    bootsGames: 0,
    boots: [],
    pool: [],
    pathPools: null,
    ...extra,
  };
}

describe("BuildsSection", () => {
  it("leaves out the boots card when every boot is under 0.05", () => {
    const boots = [{ id: 3047, owned: false, share: 0.04 }];
    renderInPage(<BuildsSection builds={[build(null, { boots })]} pool={[]} />);
    expect(screen.queryByText("Boots")).toBeNull();
    cleanup();
    renderInPage(
      <BuildsSection
        builds={[build(null, { boots: [...boots, { id: 3111, owned: false, share: 0.05 }] })]}
        pool={[]}
      />,
    );
    const card = screen.getByText("Boots").closest(".card") as HTMLElement;
    expect(within(card).queryByText("Plated Steelcaps")).toBeNull();
    expect(within(card).getByText("Mercury's Treads")).toBeTruthy();
  });

  it("splits physical, magic, physical into two groups, physical first, each with its pool", () => {
    const { container } = renderInPage(
      <BuildsSection
        builds={[build("physical"), build("magic"), build("physical")]}
        pool={[{ id: 1055, share: 0.5 }]}
        pathPools={{ physical: [{ id: 3071, share: 0.6 }], magic: [{ id: 3089, share: 0.7 }] }}
      />,
    );
    const groups = Array.from(container.querySelectorAll<HTMLElement>(".path-group"));
    expect(groups.map((g) => g.dataset.path)).toEqual(["physical", "magic"]);
    expect(groups.map((g) => g.querySelectorAll(".build-column").length)).toEqual([2, 1]);
    expect(within(groups[0]).getByText("AD build")).toBeTruthy();
    expect(within(groups[1]).getAllByText("Rabadon's Deathcap")).toHaveLength(1);
    expect(screen.queryByText("Doran's Blade")).toBeNull();
  });

  it("shows builds of one path in one grid with the general pool", () => {
    const { container } = renderInPage(
      <BuildsSection
        builds={[build("physical"), build("physical")]}
        pool={[{ id: 1055, share: 0.5 }]}
      />,
    );
    expect(container.querySelectorAll(".path-group")).toHaveLength(0);
    expect(container.querySelectorAll(".build-column")).toHaveLength(2);
    expect(screen.getByText("Item pool")).toBeTruthy();
    expect(screen.getByText("Doran's Blade")).toBeTruthy();
  });

  it("joins ordered cores with → and the others with +, and numbers later slots from 4", () => {
    const slots = [
      { items: [{ id: 3089, owned: false, share: 0.3 }] },
      { items: [{ id: 3111, owned: false, share: 0.2 }] },
    ];
    const { container } = renderInPage(
      <BuildsSection
        builds={[build(null, { slots }), build(null, { ordered: false })]}
        pool={[]}
      />,
    );
    expect(
      Array.from(container.querySelectorAll(".core-joiner")).map((j) => j.textContent),
    ).toEqual(["→", "+"]);
    expect(screen.getByText("Item 4")).toBeTruthy();
    expect(screen.getByText("Item 5")).toBeTruthy();
  });

  it("draws nothing without builds", () => {
    const { container } = renderInPage(
      <BuildsSection builds={[]} pool={[{ id: 1055, share: 1 }]} />,
    );
    expect(container.innerHTML).toBe("");
  });
});

describe("SetupPanel", () => {
  it("shows two health potions once with ×2 beside the other item", () => {
    const { container } = renderInPage(
      <SetupPanel
        source={recommendation({
          startGames: 10,
          starts: [{ items: [2003, 1055, 2003], games: 5 }],
        })}
      />,
    );
    expect(screen.getAllByAltText("Health Potion")).toHaveLength(1);
    expect(screen.getAllByAltText("Doran's Blade")).toHaveLength(1);
    expect(
      Array.from(container.querySelectorAll(".start-count")).map((c) => c.textContent),
    ).toEqual(["×2"]);
    expect(screen.getByText("50%")).toBeTruthy();
  });

  it("draws nothing without runes, spells, pets, starts or skills", () => {
    const { container } = renderInPage(<SetupPanel source={recommendation()} />);
    expect(container.innerHTML).toBe("");
  });

  it("shows a rune page's path, its share of setup games and the import the screen plugs in", () => {
    const page = {
      primaryStyle: 8100,
      subStyle: 8300,
      perks: [8112, 8139, 8138, 8135, 8304, 8347],
      shards: [],
      games: 60,
      pageGames: 60,
      ad: 0,
      ap: 60,
      path: "magic" as const,
    };
    renderInPage(
      <SetupPanel
        source={recommendation({ runes: [page] })}
        runeAction={() => <button type="button">import</button>}
      />,
    );
    expect(screen.getByText("AP build")).toBeTruthy();
    expect(screen.getByText("60%")).toBeTruthy();
    expect(screen.getByRole("button", { name: "import" })).toBeTruthy();
  });

  it("names every rune, both trees and the shards, so pages of one keystone tell apart", () => {
    const page = (subStyle: number, secondary: number[], shards: number[]) => ({
      primaryStyle: 8100,
      subStyle,
      perks: [8112, 8139, 8140, 8135, ...secondary],
      shards,
      games: 50,
      pageGames: 50,
      ad: 0,
      ap: 50,
      path: null,
    });
    const { container } = renderInPage(
      <SetupPanel
        source={recommendation({
          runes: [
            page(8300, [8304, 8347], [5008, 5008, 5001]),
            page(8200, [8226, 8237], [5005, 5008, 5011]),
          ],
        })}
      />,
    );
    const cards = Array.from(container.querySelectorAll<HTMLElement>(".rune-card"));
    const text = (card: HTMLElement) => card.textContent ?? "";
    for (const name of ["Electrocute", "Domination", "Taste of Blood", "Treasure Hunter"])
      expect(
        cards.every((card) => text(card).includes(name)),
        name,
      ).toBe(true);
    expect(text(cards[0])).toContain("Inspiration");
    expect(text(cards[0])).toContain("Magical Footwear");
    expect(text(cards[0])).toContain("Adaptive Force · Adaptive Force · Health Scaling");
    expect(text(cards[1])).toContain("Sorcery");
    expect(text(cards[1])).toContain("Manaflow Band");
    expect(text(cards[1])).toContain("Attack Speed · Adaptive Force · Health");
    // Every picture but a tree's beside its name says what it shows.
    const pictures = Array.from(cards[1].querySelectorAll("img")).filter((img) => img.alt !== "");
    expect(pictures.map((img) => img.title)).toEqual([
      "Electrocute",
      "Taste of Blood",
      "Grisly Mementos",
      "Treasure Hunter",
      "Manaflow Band",
      "Scorch",
      "Attack Speed",
      "Adaptive Force",
      "Health",
    ]);
  });
});

describe("SkillOrderList", () => {
  const skills = [
    {
      priority: [1, 3, 2],
      order: [1, 3, 2, 1, 1, 4],
      games: 30,
      orderGames: 30,
      ad: 0,
      ap: 0,
      path: "physical" as const,
    },
    { priority: [3, 1, 2], order: [3, 1, 2], games: 10, orderGames: 10, ad: 0, ap: 0, path: null },
  ];
  it("lists every order with its levels, or only the first priority when compact", () => {
    const { container } = renderInPage(<SkillOrderList skills={skills} skillGames={40} />);
    expect(container.querySelectorAll(".skill-card")).toHaveLength(2);
    expect(
      Array.from(
        container.querySelectorAll(".skill-card")[0].querySelectorAll(".skill-level-key"),
      ).map((k) => k.textContent),
    ).toEqual(["Q", "E", "W", "Q", "Q", "R"]);
    expect(screen.getByText("75%")).toBeTruthy();
    cleanup();
    const compact = renderInPage(<SkillOrderList skills={skills} skillGames={40} compact />);
    expect(compact.container.textContent).toBe("Q›E›W");
  });
});

describe("SituationalSection and RecommendationBlock", () => {
  const healing: RuleReason = {
    ruleId: "healing",
    text: { en: "", tr: "" },
    champions: ["DrMundo"],
    share: null,
  };

  it.each([
    [0, "Situational items appear as the enemy team picks."],
    [3, "No situational item stands out against this enemy team."],
  ])("with no options and %s enemies says why", (enemies, text) => {
    renderInPage(<SituationalSection options={[]} unanswered={[]} enemies={enemies} />);
    expect(screen.getByText(text)).toBeTruthy();
  });

  it("lists options first-highlighted with reasons and cost, then unanswered threats", () => {
    const options = [
      { id: 3071, name: "", cost: 3000, score: 2, reasons: [healing] },
      { id: 3111, name: "", cost: 1250, score: 1, reasons: [] },
    ];
    const { container } = renderInPage(
      <SituationalSection options={options} unanswered={[healing]} enemies={5} />,
    );
    const rows = container.querySelectorAll(".option");
    expect(rows[0].classList.contains("first")).toBe(true);
    expect(
      within(rows[0] as HTMLElement).getByText("Strong healing on the enemy team: Dr. Mundo"),
    ).toBeTruthy();
    expect(within(rows[0] as HTMLElement).getByText("3,000")).toBeTruthy();
    expect(screen.getByText("Nothing in this champion's item pool answers it.")).toBeTruthy();
    expect(screen.queryByText(/appear as the enemy team picks/)).toBeNull();
  });

  it("with no enemies shows the fallback's builds, the waiting line and the source", () => {
    renderInPage(
      <RecommendationBlock
        advice={{ status: "no-enemies" }}
        fallback={recommendation({ builds: [build(null)] })}
        enemies={0}
      />,
    );
    expect(screen.getByText("Most used builds")).toBeTruthy();
    expect(screen.getByText("Situational items appear as the enemy team picks.")).toBeTruthy();
    expect(screen.getByText("Builds: Middle, 1,234 games (EUW, Emerald+)")).toBeTruthy();
  });

  it("says only that the mode or the champion is not supported", () => {
    const { container } = renderInPage(
      <RecommendationBlock
        advice={{ status: "unsupported-mode", gameMode: "URF" }}
        fallback={null}
        enemies={5}
      />,
    );
    expect(container.textContent).toBe("This game mode is not supported.");
  });
});

describe("small pieces", () => {
  it("shows a share, or a dash and little data without one", () => {
    const { container } = renderInPage(
      <>
        <ShareGauge value={0.724} />
        <ShareGauge value={null} caption="rec.winRateLabel" />
        <ShareGauge value={0.3} fill={1.7} />
      </>,
    );
    const gauges = container.querySelectorAll(".gauge");
    expect(gauges[0].textContent).toBe("72%Players");
    expect(gauges[1].textContent).toBe("—Little data");
    expect((gauges[1].querySelector(".gauge-fill") as HTMLElement).style.width).toBe("0%");
    expect((gauges[2].querySelector(".gauge-fill") as HTMLElement).style.width).toBe("100%");
  });

  it("marks an owned item in its picture and tooltip", () => {
    const { container } = renderInPage(<ItemIcon id={3071} owned />);
    expect(container.querySelector(".item-icon")?.getAttribute("title")).toBe(
      "Black Cleaver · Owned",
    );
    expect(container.textContent).toBe("✓");
    expect(screen.getByAltText("Black Cleaver")).toBeTruthy();
  });

  it("names every role icon", () => {
    renderInPage(
      <>
        {(["TOP", "JUNGLE", "MIDDLE", "BOTTOM", "UTILITY"] as const).map((role) => (
          <RoleIcon key={role} role={role} />
        ))}
      </>,
    );
    expect(screen.getAllByRole("img").map((icon) => icon.getAttribute("aria-label"))).toEqual([
      "Top",
      "Jungle",
      "Middle",
      "Bottom",
      "Support",
    ]);
  });
});
