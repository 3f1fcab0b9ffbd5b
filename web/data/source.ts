import { builtInData } from "./builtin";
import { setImageOverride } from "./images";
import { isNewerPack, sha256Hex, validatePack, type Digest } from "./pack";
import type { AdvisorData } from "./schemas";
import type { Invoke, Listen } from "../shell/bridge";

/** How often the main window asks the data server for a newer pack: 6 hours. */
export const REFRESH_INTERVAL_MS = 21_600_000;

/** What the data set source needs from the page's surroundings; tests pass fakes. */
export interface DataSourceDeps {
  invoke: Invoke;
  listen: Listen;
  /** True outside the host: the source then does nothing and the built-in data stays. */
  preview: boolean;
  digest?: Digest;
  setInterval?: (callback: () => void, ms: number) => unknown;
  clearInterval?: (handle: unknown) => void;
  warn?: (...args: unknown[]) => void;
  /** The data set to start from and to compare additions against; the built-in one by default. */
  builtIn?: AdvisorData;
  /** Rule table to check packs with; the built-in one by default. */
  rules?: unknown;
}

export interface AdvisorDataSource {
  /** The data set in use. */
  current(): AdvisorData;
  /** The `builtAt` of the pack in use, or null while the built-in data is in use. */
  builtAt(): string | null;
  /** Calls the listener after every change of the data set; returns the unsubscribe function. */
  subscribe(listener: () => void): () => void;
  /** Ends the source: no pack is taken afterwards, the event and the timer are dropped. */
  stop(): void;
}

/**
 * The page's data set source: starts with the built-in data, loads the cached pack, fetches a
 * newer one (main window only: `online`) and hands it to the host to store; the host's
 * "data://updated" then brings it in through a load. The data set only moves forward.
 */
export function advisorDataSource(online: boolean, deps: DataSourceDeps): AdvisorDataSource {
  const builtIn = deps.builtIn ?? builtInData();
  const digest = deps.digest ?? sha256Hex;
  const warn = deps.warn ?? ((...args: unknown[]) => console.warn(...args));
  const setTimer =
    deps.setInterval ??
    ((callback: () => void, ms: number) => globalThis.setInterval(callback, ms));
  const clearTimer =
    deps.clearInterval ??
    ((handle: unknown) => globalThis.clearInterval(handle as ReturnType<typeof setInterval>));

  let inUse: { data: AdvisorData; builtAt: string | null } = { data: builtIn, builtAt: null };
  let active = true;
  let unlisten: (() => void) | null = null;
  let timer: unknown = null;
  const listeners = new Set<() => void>();

  const validate = (pack: unknown) => validatePack(pack, digest, deps.rules);

  async function apply(pack: unknown): Promise<void> {
    const valid = await validate(pack);
    if (!valid || !active) return;
    if (valid.manifest.builtAt === inUse.builtAt) return;
    if (!isNewerPack(valid.manifest, inUse.data)) return;
    setImageOverride(valid.data, builtIn);
    inUse = { data: valid.data, builtAt: valid.manifest.builtAt };
    for (const listener of [...listeners]) listener();
  }

  async function load(): Promise<void> {
    try {
      const pack = await deps.invoke("load_data_pack");
      if (pack != null) await apply(pack);
    } catch (error) {
      warn("data pack:", error);
    }
  }

  async function fetchNewer(): Promise<void> {
    if (!online || !active) return;
    try {
      const pack = await deps.invoke("fetch_data_pack", { known: inUse.builtAt });
      if (pack == null || !active) return;
      const valid = await validate(pack);
      if (!valid || !active || !isNewerPack(valid.manifest, inUse.data)) return;
      await deps.invoke("save_data_pack", { pack });
    } catch (error) {
      warn("data pack:", error);
    }
  }

  if (!deps.preview) {
    deps
      .listen("data://updated", () => {
        if (active) void load();
      })
      .then(
        (off) => {
          if (active) unlisten = off;
          else off();
        },
        (error: unknown) => warn("data pack:", error),
      );
    void load().then(fetchNewer);
    if (online) timer = setTimer(() => void fetchNewer(), REFRESH_INTERVAL_MS);
  }

  return {
    current: () => inUse.data,
    builtAt: () => inUse.builtAt,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    stop() {
      active = false;
      unlisten?.();
      unlisten = null;
      if (timer !== null) clearTimer(timer);
      timer = null;
      listeners.clear();
    },
  };
}
