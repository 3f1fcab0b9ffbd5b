import { readFileSync, writeFileSync } from "node:fs";
import { describe, expect, it } from "vitest";
import * as z from "zod";
import { blankOf, COMMANDS, EVENTS, REFUSAL_CODES } from "../../../web/shell/protocol";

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

/** The fullest value a schema accepts: every optional and nullable member set, lists of two. */
function fullOf(schema: z.core.$ZodType): unknown {
  const def = schema._zod.def as z.core.$ZodTypeDef & Record<string, unknown>;
  switch (def.type) {
    case "number":
      return 3;
    case "string":
      return "Dravine";
    case "boolean":
      return true;
    case "nullable":
    case "optional":
      return fullOf(def.innerType as z.core.$ZodType);
    case "array": {
      const fixed = (def.checks ?? [])
        .map((check) => check._zod.def as { check: string; length?: number })
        .find((check) => check.check === "length_equals");
      const element = def.element as z.core.$ZodType;
      return Array.from({ length: fixed?.length ?? 2 }, () => fullOf(element));
    }
    case "record":
      return { "a.json": fullOf(def.valueType as z.core.$ZodType) };
    case "object":
      return Object.fromEntries(
        Object.entries(def.shape as Record<string, z.core.$ZodType>).map(([key, member]) => [
          key,
          fullOf(member),
        ]),
      );
    default:
      return blankOf(schema as z.ZodType);
  }
}

describe("the page's arguments, for the host to decode", () => {
  it("writes each command's emptiest and fullest arguments, as the declaration reads them", () => {
    const file = process.env.DRAVINE_PAGE_ARGUMENTS;
    if (!file) throw new Error("DRAVINE_PAGE_ARGUMENTS names no file: run `make test-contract`");
    const samples = Object.fromEntries(
      Object.entries(COMMANDS).map(([name, command]) => {
        const both = [blankOf(command.args), fullOf(command.args)];
        for (const args of both) expect(command.args.safeParse(args).success).toBe(true);
        return [name, both];
      }),
    );
    writeFileSync(file, JSON.stringify(samples, null, 2));
  });
});
