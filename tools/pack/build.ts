// Builds the manifest of a pack folder after checking its payload files.
import { createHash } from "node:crypto";
import { existsSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type * as z from "zod";
import { parseWith } from "../../web/data/load";
import {
  BuildsFileSchema,
  ChampionsFileSchema,
  ItemsFileSchema,
  ManifestSchema,
  PAYLOAD_FILES,
  type Manifest,
} from "../../web/data/schemas";

const SCHEMAS: Record<(typeof PAYLOAD_FILES)[number], z.ZodType> = {
  "champions.json": ChampionsFileSchema,
  "items.json": ItemsFileSchema,
  "builds.json": BuildsFileSchema,
};

export class PackError extends Error {}

/** Reads a payload file and checks it: UTF-8 text, JSON, and its schema. Returns the parsed value. */
export function checkPayload(name: (typeof PAYLOAD_FILES)[number], bytes: Buffer): unknown {
  let text: string;
  try {
    text = new TextDecoder("utf-8", { fatal: true, ignoreBOM: true }).decode(bytes);
  } catch {
    throw new PackError(`${name}: not UTF-8 text`);
  }
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch (error) {
    throw new PackError(`${name}: ${(error as Error).message}`);
  }
  try {
    return parseWith(SCHEMAS[name], value);
  } catch (error) {
    throw new PackError(`${name}: ${(error as Error).message}`);
  }
}

export interface BuildOptions {
  /** The pack's identity; the current time in ISO form when not given. */
  builtAt?: string;
}

/**
 * Writes `manifest.json` for the payload files of a folder and removes a `manifest.sig` that no
 * longer fits. Refuses the folder with the reason when a file is missing or fails its checks.
 */
export function buildPack(folder: string, options: BuildOptions = {}): Manifest {
  const files: Manifest["files"] = {};
  const parsed: Record<string, unknown> = {};
  for (const name of [...PAYLOAD_FILES].sort()) {
    const path = join(folder, name);
    if (!existsSync(path)) throw new PackError(`${name}: missing in ${folder}`);
    const bytes = readFileSync(path);
    parsed[name] = checkPayload(name, bytes);
    files[name] = { sha256: createHash("sha256").update(bytes).digest("hex"), bytes: bytes.length };
  }
  const builds = parsed["builds.json"] as z.output<typeof BuildsFileSchema>;
  const champions = parsed["champions.json"] as z.output<typeof ChampionsFileSchema>;
  const manifest: Manifest = ManifestSchema.parse({
    schema: 1,
    patch: builds.patch,
    ddragon: champions.version,
    matches: builds.matches,
    builtAt: options.builtAt ?? new Date().toISOString(),
    files,
  });
  writeFileSync(join(folder, "manifest.json"), JSON.stringify(manifest, null, 2) + "\n");
  rmSync(join(folder, "manifest.sig"), { force: true });
  return manifest;
}
