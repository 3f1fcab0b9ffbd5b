// Signs a built pack folder and checks the result with the key's public half.
import { readFileSync, rmSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import type { KeyObject } from "node:crypto";
import type { Manifest } from "../../web/data/schemas";
import { publicHexOfSecret, publicKeyFromHex, signManifest } from "./keys";
import { verifyPack } from "./verify";

/** Writes `manifest.sig`; removes it again and throws when the signed folder does not verify. */
export function signPack(
  folder: string,
  secret: KeyObject,
): { manifest: Manifest; publicHex: string } {
  const sigFile = join(folder, "manifest.sig");
  writeFileSync(sigFile, signManifest(readFileSync(join(folder, "manifest.json")), secret));
  const publicHex = publicHexOfSecret(secret);
  try {
    return { manifest: verifyPack(folder, publicKeyFromHex(publicHex)), publicHex };
  } catch (error) {
    rmSync(sigFile, { force: true });
    throw error;
  }
}
