// @vitest-environment jsdom
import { cleanup } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import { renderInPage } from "../../shell/testing/render";
import { goldRoom, NextBuyLine } from "./NextBuyLine";

afterEach(cleanup);

describe("goldRoom", () => {
  it("holds every digit at the cost's length", () => {
    expect(goldRoom(2900)).toEqual([1111, 2222, 3333, 4444, 5555, 6666, 7777, 8888, 9999]);
    expect(goldRoom(0)).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9]);
  });
});

describe("NextBuyLine", () => {
  const line = (missing: number) =>
    renderInPage(
      <NextBuyLine
        next={{ id: 3003, cost: 2900, missing, from: "build" }}
        level={3}
        ability={null}
      />,
    ).container;
  const parts = (container: HTMLElement) => ({
    value: container.querySelector(".next-buy-gold-value")?.textContent,
    room: container.querySelector(".next-buy-gold-room"),
  });

  it("shows the gold still missing, with room kept for any figure of the item's cost", () => {
    const { value, room } = parts(line(905));
    expect(value).toBe("905 gold to go");
    expect(room?.getAttribute("aria-hidden")).toBe("true");
    expect(room?.textContent).toContain("8,888 gold to go");
    expect(room?.textContent).not.toContain("buy it now");
  });

  it("keeps room for the words alone once the item can be bought", () => {
    const { value, room } = parts(line(0));
    expect(value).toBe("You can buy it now");
    expect(room?.textContent).toBe("You can buy it now");
  });
});
