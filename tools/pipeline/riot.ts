// A client of Riot's public API (developer.riotgames.com) for the calls the crawl needs. It waits for
// the announced rate limits, honours Retry-After on 429, retries failures a bounded number of times,
// and never writes the API key anywhere: it travels only in the X-Riot-Token header.
import { request as httpRequest, type IncomingMessage } from "node:http";
import { request as httpsRequest } from "node:https";
import { gunzipSync } from "node:zlib";
import { parseCounts, parseLimits, RateWindows, retryAfterMs } from "./ratelimit.ts";

/** Platform and regional routing values of Riot's API, by the region names players use. */
export const REGIONS: Readonly<Record<string, { platform: string; regional: string }>> = {
  BR: { platform: "br1", regional: "americas" },
  EUNE: { platform: "eun1", regional: "europe" },
  EUW: { platform: "euw1", regional: "europe" },
  JP: { platform: "jp1", regional: "asia" },
  KR: { platform: "kr", regional: "asia" },
  LAN: { platform: "la1", regional: "americas" },
  LAS: { platform: "la2", regional: "americas" },
  ME: { platform: "me1", regional: "europe" },
  NA: { platform: "na1", regional: "americas" },
  OCE: { platform: "oc1", regional: "sea" },
  RU: { platform: "ru", regional: "europe" },
  SG: { platform: "sg2", regional: "sea" },
  TR: { platform: "tr1", regional: "europe" },
  TW: { platform: "tw2", regional: "sea" },
  VN: { platform: "vn2", regional: "sea" },
};

export interface RiotClientOptions {
  key: string;
  /** e.g. https://euw1.api.riotgames.com */
  platformBase: string;
  /** e.g. https://europe.api.riotgames.com */
  regionalBase: string;
  /** An extra trusted root (PEM), for a stand-in server; the system roots otherwise. */
  ca?: string | Buffer;
  /** A call that has not finished in this time is abandoned and tried again. */
  timeoutMs?: number;
  /** Tries per call for 5xx, timeouts and network errors. */
  maxAttempts?: number;
  /** Tries per call answered 429. */
  max429?: number;
  /** First wait after a failure; doubled for each further one, at most 30 s. */
  backoffMs?: number;
  log?: (line: string) => void;
}

/** A call that cannot succeed by trying again, or that failed every try. */
export class RiotError extends Error {
  constructor(
    message: string,
    readonly status: number,
    /** The key is refused: every further call will be too. */
    readonly fatal = false,
  ) {
    super(message);
  }
}

interface Answer {
  status: number;
  headers: IncomingMessage["headers"];
  body: Buffer;
}

const sleep = (ms: number) => new Promise<void>((done) => setTimeout(done, ms));
const header = (h: IncomingMessage["headers"], name: string) => {
  const v = h[name];
  return Array.isArray(v) ? v[0] : v;
};

export class RiotClient {
  private readonly scopes = new Map<string, RateWindows>();
  private readonly timeoutMs: number;
  private readonly maxAttempts: number;
  private readonly max429: number;
  private readonly backoffMs: number;
  /** Calls made, retries and 429s seen: the crawl reports them. */
  readonly stats = { calls: 0, retries: 0, limited: 0 };

  constructor(private readonly opts: RiotClientOptions) {
    this.timeoutMs = opts.timeoutMs ?? 10_000;
    this.maxAttempts = opts.maxAttempts ?? 6;
    this.max429 = opts.max429 ?? 10;
    this.backoffMs = opts.backoffMs ?? 1000;
  }

  private scope(name: string): RateWindows {
    let s = this.scopes.get(name);
    if (!s) this.scopes.set(name, (s = new RateWindows()));
    return s;
  }

  /** GETs a path and returns the parsed JSON, or null on 404. */
  async get<T>(host: "platform" | "regional", method: string, path: string): Promise<T | null> {
    const text = await this.getText(host, method, path);
    return text === null ? null : (JSON.parse(text) as T);
  }

  /**
   * GETs a path of the platform or regional host and returns the answer's JSON text as it came, or
   * null on 404. `method` names the call's own rate limit (one per endpoint).
   */
  async getText(
    host: "platform" | "regional",
    method: string,
    path: string,
  ): Promise<string | null> {
    const base = host === "platform" ? this.opts.platformBase : this.opts.regionalBase;
    const app = this.scope(`app ${base}`);
    const own = this.scope(`method ${base} ${method}`);
    let failures = 0;
    let limited = 0;
    for (;;) {
      for (let wait = 1; wait > 0;) {
        const now = Date.now();
        wait = Math.max(app.waitMs(now), own.waitMs(now));
        if (wait > 0) await sleep(wait);
      }
      const now = Date.now();
      app.take(now);
      own.take(now);
      this.stats.calls++;
      let answer: Answer;
      try {
        answer = await this.fetch(base + path);
      } catch (error) {
        failures++;
        this.opts.log?.(`GET ${path} failed: ${(error as Error).message}`);
        if (failures >= this.maxAttempts)
          throw new RiotError(`GET ${path}: no answer after ${failures} tries`, 0);
        this.stats.retries++;
        await sleep(this.backoff(failures));
        continue;
      }
      const at = Date.now();
      app.update(
        parseLimits(header(answer.headers, "x-app-rate-limit")),
        parseCounts(header(answer.headers, "x-app-rate-limit-count")),
        at,
      );
      own.update(
        parseLimits(header(answer.headers, "x-method-rate-limit")),
        parseCounts(header(answer.headers, "x-method-rate-limit-count")),
        at,
      );
      this.opts.log?.(`GET ${path} ${answer.status}`);
      if (answer.status === 200) {
        const text = answer.body.toString("utf8");
        try {
          JSON.parse(text);
          return text;
        } catch {
          failures++;
          if (failures >= this.maxAttempts)
            throw new RiotError(`GET ${path}: the answer is not JSON`, 200);
          this.stats.retries++;
          await sleep(this.backoff(failures));
          continue;
        }
      }
      if (answer.status === 404) return null;
      if (answer.status === 401 || answer.status === 403)
        throw new RiotError(
          `GET ${path}: ${answer.status}, the API key is refused (missing, expired or wrong)`,
          answer.status,
          true,
        );
      if (answer.status === 429) {
        limited++;
        this.stats.limited++;
        if (limited >= this.max429)
          throw new RiotError(`GET ${path}: still rate limited after ${limited} tries`, 429);
        const wait = retryAfterMs(header(answer.headers, "retry-after")) ?? this.backoff(limited);
        const type = header(answer.headers, "x-rate-limit-type");
        (type === "application" ? app : own).block(wait, at);
        if (type !== "application" && type !== "method") await sleep(wait);
        continue;
      }
      if (answer.status >= 500 || answer.status === 408) {
        failures++;
        if (failures >= this.maxAttempts)
          throw new RiotError(
            `GET ${path}: ${answer.status} after ${failures} tries`,
            answer.status,
          );
        this.stats.retries++;
        await sleep(this.backoff(failures));
        continue;
      }
      throw new RiotError(`GET ${path}: ${answer.status}`, answer.status);
    }
  }

  private backoff(failures: number): number {
    return Math.min(30_000, this.backoffMs * 2 ** (failures - 1));
  }

  private fetch(url: string): Promise<Answer> {
    const target = new URL(url);
    const request = target.protocol === "http:" ? httpRequest : httpsRequest;
    return new Promise((resolve, reject) => {
      const req = request(
        target,
        {
          method: "GET",
          headers: { "X-Riot-Token": this.opts.key, "Accept-Encoding": "gzip" },
          ca: this.opts.ca,
        },
        (res) => {
          const chunks: Buffer[] = [];
          res.on("data", (c: Buffer) => chunks.push(c));
          res.on("error", reject);
          res.on("end", () => {
            clearTimeout(timer);
            try {
              let body = Buffer.concat(chunks);
              if (header(res.headers, "content-encoding") === "gzip") body = gunzipSync(body);
              resolve({ status: res.statusCode ?? 0, headers: res.headers, body });
            } catch (error) {
              reject(error as Error);
            }
          });
        },
      );
      // A stalled answer (no headers, or a body that stops) is abandoned as a whole.
      const timer = setTimeout(
        () => req.destroy(new Error(`no complete answer in ${this.timeoutMs} ms`)),
        this.timeoutMs,
      );
      req.on("error", (error) => {
        clearTimeout(timer);
        reject(error);
      });
      req.end();
    });
  }
}
