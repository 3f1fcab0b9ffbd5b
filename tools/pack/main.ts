// The data pack tool: keygen, build, sign, verify, serve. See README.md beside this file.
import { existsSync, readFileSync, writeFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { buildPack } from "./build";
import { generateKeys, publicKeyFromHex, secretKeyFromPem } from "./keys";
import { servePack } from "./serve";
import { signPack } from "./sign";
import { verifyPack } from "./verify";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const PRODUCT_PUBLIC_KEY = join(root, "config/pack-public-key.hex");
const TEST_TLS = join(root, "tests/fixtures/tls");

const USAGE = `usage: npx tsx tools/pack/main.ts <command>
  keygen <public-key-file> <secret-key-file>   make an Ed25519 key pair (hex public key, PEM secret key)
  build <folder> [--built-at TEXT]             check champions.json, items.json, builds.json; write manifest.json
  sign <folder> <secret-key-file>              write manifest.sig for the folder's manifest.json
  verify <folder> [public-key-file]            check signature, file list, digests and schemas
                                               (default key: config/pack-public-key.hex)
  serve <folder> [--cert PEM] [--key PEM] [--port N]
                                               serve the folder over HTTPS on 127.0.0.1 under /data;
                                               prints the port on the first line of standard output
                                               (default certificate: tests/fixtures/tls)`;

class UsageError extends Error {}

function options(
  args: string[],
  names: string[],
): { positional: string[]; named: Record<string, string> } {
  const positional: string[] = [];
  const named: Record<string, string> = {};
  for (let i = 0; i < args.length; i++) {
    const arg = args[i];
    if (arg.startsWith("--")) {
      const name = arg.slice(2);
      if (!names.includes(name) || i + 1 >= args.length)
        throw new UsageError(`unknown or incomplete option ${arg}`);
      named[name] = args[++i];
    } else {
      positional.push(arg);
    }
  }
  return { positional, named };
}

function expect(args: string[], min: number, max: number): void {
  if (args.length < min || args.length > max) throw new UsageError("wrong number of arguments");
}

async function main(argv: string[]): Promise<void> {
  const [command, ...rest] = argv;
  switch (command) {
    case "keygen": {
      const { positional } = options(rest, []);
      expect(positional, 2, 2);
      const [publicFile, secretFile] = positional;
      if (existsSync(secretFile))
        throw new Error(`${secretFile} exists; not overwriting a secret key`);
      const keys = generateKeys();
      writeFileSync(secretFile, keys.secretPem, { mode: 0o600, flag: "wx" });
      writeFileSync(publicFile, keys.publicHex + "\n");
      console.log(keys.publicHex);
      return;
    }
    case "build": {
      const { positional, named } = options(rest, ["built-at"]);
      expect(positional, 1, 1);
      const manifest = buildPack(positional[0], { builtAt: named["built-at"] });
      console.log(
        `manifest.json: patch ${manifest.patch}, ${manifest.matches} matches, builtAt ${manifest.builtAt}`,
      );
      return;
    }
    case "sign": {
      const { positional } = options(rest, []);
      expect(positional, 2, 2);
      const [folder, secretFile] = positional;
      const { publicHex } = signPack(folder, secretKeyFromPem(readFileSync(secretFile, "utf8")));
      console.log(`manifest.sig written; public key ${publicHex}`);
      return;
    }
    case "verify": {
      const { positional } = options(rest, []);
      expect(positional, 1, 2);
      const key = publicKeyFromHex(readFileSync(positional[1] ?? PRODUCT_PUBLIC_KEY, "utf8"));
      const manifest = verifyPack(positional[0], key);
      console.log(`ok: patch ${manifest.patch}, builtAt ${manifest.builtAt}`);
      return;
    }
    case "serve": {
      const { positional, named } = options(rest, ["cert", "key", "port"]);
      expect(positional, 1, 1);
      const port = Number(named.port ?? "0");
      if (!Number.isInteger(port) || port < 0 || port > 65535)
        throw new UsageError(`bad port ${named.port}`);
      const served = await servePack({
        folder: positional[0],
        cert: readFileSync(named.cert ?? join(TEST_TLS, "server.pem")),
        key: readFileSync(named.key ?? join(TEST_TLS, "server-key.pem")),
        port,
        log: (line) => console.error(line),
      });
      console.log(String(served.port));
      console.error(`serving ${positional[0]} at ${served.base}`);
      const stop = () => void served.close().then(() => process.exit(0));
      process.on("SIGINT", stop);
      process.on("SIGTERM", stop);
      return;
    }
    default:
      throw new UsageError(command ? `unknown command ${command}` : "no command");
  }
}

main(process.argv.slice(2)).catch((error: unknown) => {
  if (error instanceof UsageError) {
    console.error(`${error.message}\n${USAGE}`);
    process.exit(2);
  }
  console.error(`pack: ${error instanceof Error ? error.message : String(error)}`);
  process.exit(1);
});
