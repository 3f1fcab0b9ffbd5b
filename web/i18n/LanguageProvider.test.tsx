// @vitest-environment jsdom
import { cleanup, render, screen, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it } from "vitest";
import type { AdvisorData } from "../data/schemas";
import { LanguageProvider, useNames, useText } from "./LanguageProvider";

const pack = { champions: { Newcomer: { name: "Newcomer" } }, items: {} } as unknown as Pick<
  AdvisorData,
  "champions" | "items"
>;

function Probe() {
  const { lang, dir, t, caps } = useText();
  const names = useNames();
  return (
    <p data-testid="probe">
      {[
        lang,
        dir,
        caps(t("rank.record", { wins: 1 })),
        names.champion("Annie"),
        names.champion("Newcomer"),
      ].join(" | ")}
    </p>
  );
}

const shown = () => screen.getByTestId("probe").textContent;

describe("LanguageProvider", () => {
  afterEach(cleanup);

  it("gives the views English at once and the chosen language's names once they arrive", async () => {
    const { rerender } = render(
      <LanguageProvider lang="en" data={pack}>
        <Probe />
      </LanguageProvider>,
    );
    expect(shown()).toBe("en | ltr | 1 win, {losses} losses | Annie | Newcomer");

    rerender(
      <LanguageProvider lang="zh" data={pack}>
        <Probe />
      </LanguageProvider>,
    );
    expect(shown()).toMatch(/^zh \| ltr \| .* \| Annie \| Newcomer$/);
    await waitFor(() => expect(shown()).toMatch(/^zh \| ltr \| .* \| 黑暗之女 \| Newcomer$/), {
      timeout: 5000,
    });

    rerender(
      <LanguageProvider lang="en" data={pack}>
        <Probe />
      </LanguageProvider>,
    );
    expect(shown()).toBe("en | ltr | 1 win, {losses} losses | Annie | Newcomer");
  });

  it("is English outside a provider", () => {
    render(<Probe />);
    expect(shown()).toBe("en | ltr | 1 win, {losses} losses | Annie | Newcomer");
  });
});
