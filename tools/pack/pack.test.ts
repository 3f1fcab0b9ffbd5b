import { spawn, spawnSync } from "node:child_process";
import { generateKeyPairSync, sign } from "node:crypto";
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { request } from "node:https";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { afterAll, describe, expect, it } from "vitest";
import { sha256Hex, validatePack } from "../../web/data/pack";
import { PAYLOAD_FILES } from "../../web/data/schemas";
import {
  SIGNATURE_ERROR,
  checkSignature,
  generateKeys,
  publicKeyFromHex,
  secretKeyFromPem,
  signManifest,
} from "./keys";
import { servePack } from "./serve";

const root = resolve(__dirname, "../..");
const fixtures = join(root, "tests/fixtures/pack");
const tls = join(root, "tests/fixtures/tls");
const tmp = mkdtempSync(join(tmpdir(), "dravine-pack-"));
afterAll(() => rmSync(tmp, { recursive: true, force: true }));

function pack(...args: string[]) {
  const run = spawnSync(
    process.execPath,
    [join(root, "node_modules/tsx/dist/cli.mjs"), join(root, "tools/pack/main.ts"), ...args],
    {
      cwd: root,
      encoding: "utf8",
    },
  );
  return { status: run.status, stdout: run.stdout, stderr: run.stderr };
}

function folderWithSample(name: string): string {
  const folder = join(tmp, name);
  for (const file of PAYLOAD_FILES) cpSync(join(fixtures, "sample", file), join(folder, file));
  return folder;
}

function get(port: number, path: string): Promise<{ status: number; body: Buffer }> {
  return new Promise((done, fail) => {
    const req = request(
      { host: "127.0.0.1", port, path, ca: readFileSync(join(tls, "ca.pem")) },
      (res) => {
        const chunks: Buffer[] = [];
        res.on("data", (chunk: Buffer) => chunks.push(chunk));
        res.on("end", () => done({ status: res.statusCode ?? 0, body: Buffer.concat(chunks) }));
      },
    );
    req.on("error", fail);
    req.end();
  });
}

describe("pack tool", () => {
  it("makes keys, builds, signs and verifies a pack that the page accepts", async () => {
    const folder = folderWithSample("round-trip");
    const publicFile = join(tmp, "public.hex");
    const secretFile = join(tmp, "secret.pem");
    expect(pack("keygen", publicFile, secretFile).status).toBe(0);
    expect(readFileSync(publicFile, "utf8")).toMatch(/^[0-9a-f]{64}\n$/);
    expect(pack("keygen", join(tmp, "other.hex"), secretFile).status).toBe(1);

    expect(pack("build", folder, "--built-at", "2026-08-01T12:00:00Z").status).toBe(0);
    const manifest = JSON.parse(readFileSync(join(folder, "manifest.json"), "utf8"));
    expect(manifest).toMatchObject({
      schema: 1,
      patch: "16.14",
      ddragon: "16.14.1",
      matches: 40000,
      builtAt: "2026-08-01T12:00:00Z",
    });
    const builds = readFileSync(join(folder, "builds.json"));
    expect(manifest.files["builds.json"]).toEqual({
      sha256: await sha256Hex(builds.toString("utf8")),
      bytes: builds.length,
    });

    expect(pack("sign", folder, secretFile).status).toBe(0);
    expect(pack("verify", folder, publicFile)).toMatchObject({ status: 0 });
    const wrongKey = pack("verify", folder, join(fixtures, "test-public-key.hex"));
    expect(wrongKey.status).toBe(1);
    expect(wrongKey.stderr).toContain(SIGNATURE_ERROR);

    const files = Object.fromEntries(
      PAYLOAD_FILES.map((name) => [name, readFileSync(join(folder, name), "utf8")]),
    );
    const signed = {
      manifest: readFileSync(join(folder, "manifest.json"), "utf8"),
      files,
      signature: readFileSync(join(folder, "manifest.sig"), "utf8"),
    };
    expect((await validatePack(signed))?.manifest.builtAt).toBe("2026-08-01T12:00:00Z");

    writeFileSync(
      join(folder, "builds.json"),
      builds.toString("utf8").replace('"wins": 468', '"wins": 469'),
    );
    const changed = pack("verify", folder, publicFile);
    expect(changed.status).toBe(1);
    expect(changed.stderr).toContain("builds.json: does not match its sha256");
  }, 120_000);

  it.each([
    [
      "builds.json",
      (text: string) => text.replace('"TOP"', '"SUPPORT"'),
      'builds.json: champions.Aatrox: Unrecognized key: "SUPPORT"',
    ],
    [
      "items.json",
      (text: string) => text.replace('"kind": "boots"', '"kind": "Boots"'),
      "items.json: items.3006.kind",
    ],
    ["champions.json", (text: string) => text.slice(1), "champions.json:"],
    ["champions.json", (text: string) => "\ufeff" + text, "champions.json:"],
  ])(
    "refuses to build when %s fails its checks",
    (file, change, reason) => {
      const folder = folderWithSample(`refused-${file}-${reason.length}`);
      writeFileSync(join(folder, file), change(readFileSync(join(folder, file), "utf8")));
      const run = pack("build", folder);
      expect(run.status).toBe(1);
      expect(run.stderr).toContain(reason);
    },
    120_000,
  );

  it("keeps the committed sample pack signed with the test key", () => {
    expect(
      pack("verify", join(fixtures, "sample"), join(fixtures, "test-public-key.hex")).status,
    ).toBe(0);
  }, 120_000);

  it("commits a product public key of 64 hex digits and one line break", () => {
    const text = readFileSync(join(root, "config/pack-public-key.hex"), "utf8");
    expect(text).toMatch(/^[0-9a-f]{64}\n$/);
    expect(() => publicKeyFromHex(text)).not.toThrow();
    expect(() => publicKeyFromHex(text.slice(1))).toThrow(
      "pack-public-key.hex holds 64 hex characters",
    );
  });
});

describe("signature check", () => {
  const keys = generateKeys();
  const key = publicKeyFromHex(keys.publicHex);
  const manifest = Buffer.from('{"builtAt":"x","files":{}}');
  const signature = signManifest(manifest, secretKeyFromPem(keys.secretPem)).trim();
  const raw = Buffer.from(signature, "base64");
  const other = sign(null, manifest, generateKeyPairSync("ed25519").privateKey).toString("base64");

  it.each([
    ["the signature", signature, null],
    ["a trailing line break", signature + "\n", null],
    ["white space around it", `  ${signature}\r\n`, null],
    ["63 bytes", raw.subarray(0, 63).toString("base64"), SIGNATURE_ERROR],
    ["65 bytes", Buffer.concat([raw, Buffer.from([0])]).toString("base64"), SIGNATURE_ERROR],
    ["text that is not Base64", signature.replace(/[A-Z]/, "*"), SIGNATURE_ERROR],
    ["missing padding", signature.replace(/=+$/, ""), SIGNATURE_ERROR],
    ["another key's signature", other, SIGNATURE_ERROR],
  ])("%s", (_label, text, outcome) => {
    expect(checkSignature(manifest, text, key)).toBe(outcome);
  });

  it("fails for a manifest changed after signing", () => {
    expect(checkSignature(Buffer.from('{"builtAt":"y","files":{}}'), signature, key)).toBe(
      SIGNATURE_ERROR,
    );
  });
});

describe("serve", () => {
  it("serves a pack over HTTPS under /data in-process", async () => {
    const served = await servePack({
      folder: join(fixtures, "sample"),
      cert: readFileSync(join(tls, "server.pem")),
      key: readFileSync(join(tls, "server-key.pem")),
    });
    try {
      expect(served.base).toBe(`https://127.0.0.1:${served.port}/data`);
      for (const name of ["manifest.json", "manifest.sig", ...PAYLOAD_FILES]) {
        const answer = await get(served.port, `/data/${name}`);
        expect(answer.status).toBe(200);
        expect(answer.body.equals(readFileSync(join(fixtures, "sample", name)))).toBe(true);
      }
      for (const path of [
        "/data/missing.json",
        "/manifest.json",
        "/data/../sample/manifest.json",
        "/data/%2e%2e%2fx.json",
        "/data/",
      ]) {
        expect((await get(served.port, path)).status).toBe(404);
      }
    } finally {
      await served.close();
    }
  });

  it("prints its port and serves from the command line", async () => {
    const child = spawn(
      process.execPath,
      [
        join(root, "node_modules/tsx/dist/cli.mjs"),
        join(root, "tools/pack/main.ts"),
        "serve",
        join(fixtures, "sample"),
        "--cert",
        join(tls, "server.pem"),
        "--key",
        join(tls, "server-key.pem"),
      ],
      { cwd: root, stdio: ["ignore", "pipe", "pipe"] },
    );
    try {
      const port = await new Promise<number>((done, fail) => {
        let out = "";
        child.stdout.on("data", (chunk: Buffer) => {
          out += chunk.toString();
          const line = out.split("\n");
          if (line.length > 1) done(Number(line[0]));
        });
        child.on("exit", (code) => fail(new Error(`serve exited with ${code}`)));
      });
      expect(port).toBeGreaterThan(0);
      const answer = await get(port, "/data/manifest.json");
      expect(answer.status).toBe(200);
      expect(answer.body.equals(readFileSync(join(fixtures, "sample/manifest.json")))).toBe(true);
    } finally {
      child.kill("SIGTERM");
    }
  }, 120_000);
});
