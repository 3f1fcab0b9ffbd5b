import { readFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import * as z from "zod";
import { COMMANDS, EVENTS, REFUSAL_CODES } from "../../../web/shell/protocol";

const HostProtocol = z.strictObject({
  commands: z.array(z.string()),
  answers: z.record(z.string(), z.array(z.unknown())),
  events: z.record(z.string(), z.array(z.unknown())),
  refusals: z.array(z.string()),
});

function hostProtocol(): z.infer<typeof HostProtocol> {
  const file = process.env.DRAVINE_HOST_PROTOCOL;
  if (!file) throw new Error("DRAVINE_HOST_PROTOCOL names no file: run `make test-contract`");
  return HostProtocol.parse(JSON.parse(readFileSync(file, "utf8")));
}

/** Every sample that the schema refuses, with where and why. */
function refused(
  declared: Record<string, z.ZodType>,
  produced: Record<string, unknown[]>,
): string[] {
  const problems: string[] = [];
  for (const [name, samples] of Object.entries(produced)) {
    const schema = declared[name];
    if (!schema) {
      problems.push(`${name}: not declared by the page`);
      continue;
    }
    samples.forEach((sample, i) => {
      const read = schema.safeParse(sample);
      if (!read.success) problems.push(`${name} #${i}: ${z.prettifyError(read.error)}`);
    });
  }
  return problems;
}

const sorted = (names: Iterable<string>) => [...names].sort();

describe("the host's messages read with the page's declaration", () => {
  const host = hostProtocol();

  it("names the same commands, each with a declared answer", () => {
    expect(sorted(host.commands)).toEqual(sorted(Object.keys(COMMANDS)));
    expect(sorted(Object.keys(host.answers))).toEqual(sorted(Object.keys(COMMANDS)));
    const answers = Object.fromEntries(
      Object.entries(COMMANDS).map(([name, command]) => [name, command.answer]),
    );
    expect(refused(answers, host.answers)).toEqual([]);
  });

  it("sends only declared events, and every one the page waits for", () => {
    expect(refused(EVENTS, host.events)).toEqual([]);
    // The window events come from the shell itself, not from the host's code.
    const waited = Object.keys(EVENTS).filter((name) => !name.startsWith("window://"));
    expect(sorted(Object.keys(host.events))).toEqual(sorted(waited));
  });

  it("refuses with the declared codes", () => {
    expect(sorted(host.refusals)).toEqual(sorted(REFUSAL_CODES));
  });
});
