import { loadAdvisorData } from "./load";
import { builtInRules } from "./rules";
import { ManifestSchema, PAYLOAD_FILES, type AdvisorData, type Manifest } from "./schemas";

/** Lower-case hexadecimal SHA-256 of a text's UTF-8 bytes. */
export type Digest = (text: string) => Promise<string>;

/** SHA-256 through Web Crypto, as the page has it. */
export const sha256Hex: Digest = async (text) => {
  const hash = await globalThis.crypto.subtle.digest("SHA-256", new TextEncoder().encode(text));
  let hex = "";
  for (const byte of new Uint8Array(hash)) hex += byte.toString(16).padStart(2, "0");
  return hex;
};

/** A pack as the host hands it over; only the manifest and the payload texts are read here. */
export interface PackLike {
  manifest: string;
  files: Record<string, string>;
}

export interface ValidPack {
  data: AdvisorData;
  manifest: Manifest;
}

/**
 * Checks a pack fully: manifest shape, format version, each payload's digest against the signed
 * manifest, the payload schemas and the statistics' patch. Any failure, thrown or not, makes the
 * pack count as absent (null).
 */
export async function validatePack(
  pack: unknown,
  digest: Digest = sha256Hex,
  rules: unknown = builtInRules,
): Promise<ValidPack | null> {
  try {
    if (!isPackLike(pack)) return null;
    const manifest = ManifestSchema.parse(JSON.parse(pack.manifest));
    if (manifest.schema !== 1) return null;
    const documents: unknown[] = [];
    for (const name of PAYLOAD_FILES) {
      if (!Object.hasOwn(pack.files, name) || !Object.hasOwn(manifest.files, name)) return null;
      const text = pack.files[name];
      if (typeof text !== "string") return null;
      if ((await digest(text)) !== manifest.files[name].sha256) return null;
      documents.push(JSON.parse(text));
    }
    const [champions, items, builds] = documents;
    const data = loadAdvisorData(champions, items, builds, rules);
    if (data.builds?.patch !== manifest.patch) return null;
    return { data, manifest };
  } catch {
    return null;
  }
}

function isPackLike(pack: unknown): pack is PackLike {
  if (typeof pack !== "object" || pack === null) return false;
  const { manifest, files } = pack as Record<string, unknown>;
  return typeof manifest === "string" && typeof files === "object" && files !== null;
}

function patchParts(patch: string): number[] {
  return patch.split(".").map((part) => (/^[0-9]+$/.test(part) ? Number(part) : 0));
}

/**
 * The order of two dot-separated versions, part by part as numbers ("16.9" before "16.19"; a
 * missing part or one that is not a number counts as 0): negative, 0 or positive.
 */
export function compareVersions(a: string, b: string): number {
  const left = patchParts(a);
  const right = patchParts(b);
  for (let i = 0; i < Math.max(left.length, right.length); i++) {
    const diff = (left[i] ?? 0) - (right[i] ?? 0);
    if (diff !== 0) return diff;
  }
  return 0;
}

/**
 * Whether a pack with this manifest may replace the data set in use: a later patch, or the same
 * patch (16.19 equals 16.19.0) with at least as many matches.
 */
export function isNewerPack(
  manifest: Pick<Manifest, "patch" | "matches">,
  data: Pick<AdvisorData, "builds">,
): boolean {
  const order = compareVersions(manifest.patch, data.builds?.patch ?? "");
  return order !== 0 ? order > 0 : manifest.matches >= (data.builds?.matches ?? 0);
}
