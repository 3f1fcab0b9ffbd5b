// A new bridge state mostly repeats the last one: in a game, one a second where only the clock
// and the gold moved. Keeping the last state's objects wherever the new one is equal lets the
// views tell by identity what did not change, and skip it.

type Json = null | boolean | number | string | Json[] | { [key: string]: Json };

/**
 * `next`, with every object and array in it that equals its counterpart in `prev` replaced by
 * that counterpart: equal to `next` member by member, and `prev` itself when nothing changed.
 */
export function shareUnchanged<T>(prev: T, next: T): T {
  return share(prev as Json, next as Json) as T;
}

function share(prev: Json, next: Json): Json {
  if (prev === next || typeof prev !== "object" || typeof next !== "object") return next;
  if (prev === null || next === null) return next;
  if (Array.isArray(next)) {
    if (!Array.isArray(prev)) return next;
    const out = next.map((item, i) => (i < prev.length ? share(prev[i], item) : item));
    return out.length === prev.length && out.every((item, i) => item === prev[i]) ? prev : out;
  }
  if (Array.isArray(prev)) return next;
  const keys = Object.keys(next);
  let same = keys.length === Object.keys(prev).length;
  const out: { [key: string]: Json } = {};
  for (const key of keys) {
    out[key] = key in prev ? share(prev[key], next[key]) : next[key];
    if (out[key] !== prev[key] || !(key in prev)) same = false;
  }
  return same ? prev : out;
}
