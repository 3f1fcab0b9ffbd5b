// The short forms our placeholder pictures carry: the letters players use for an item, a rune or
// a summoner spell ("IE", "ZH", "BT"), drawn from the English names so every language sees the
// same letters. Pure: pictures.ts draws them.

// Words a short form skips: "Blade of the Ruined King" is "BRK".
const MINOR_WORDS = new Set(["of", "the", "and", "to", "a", "an", "de"]);

/**
 * Single words that players shorten as if they were two ("Bloodthirster" is "BT"), and a few
 * names whose usual form is not their initials.
 */
export const USUAL_FORMS: Readonly<Record<string, string>> = {
  Bloodthirster: "BT",
  Heartsteel: "HS",
  Thornmail: "TM",
  Shadowflame: "SF",
  Stormsurge: "SS",
  Riftmaker: "RM",
  Hullbreaker: "HB",
  Stridebreaker: "SB",
  Bastionbreaker: "BB",
  Cryptbloom: "CB",
  Stormrazor: "SR",
  Manamune: "MM",
  Morellonomicon: "MO",
  Noonquiver: "NQ",
  Kindlegem: "KG",
  Bandlepipes: "BP",
  Bloodsong: "BS",
  Dawncore: "DC",
  Teleport: "TP",
};

/** The words of a name that count, without possessives and punctuation. */
export function nameWords(name: string): string[] {
  return name
    .replace(/['’]s\b/g, "")
    .split(/[\s\-–,.:!&/()]+/)
    .map((w) => w.replace(/[^\p{L}\p{N}]/gu, ""))
    .filter((w) => w !== "" && !MINOR_WORDS.has(w.toLowerCase()));
}

function capital(word: string, letters: number): string {
  const part = [...word].slice(0, letters);
  return (part[0] ?? "").toUpperCase() + part.slice(1).join("").toLowerCase();
}

/**
 * Short forms of a name, most usual first: its usual form, the initials of its words (up to
 * three), then longer syllables for when those are taken.
 */
export function shortFormCandidates(name: string): string[] {
  const words = nameWords(name);
  if (words.length === 0) return ["?"];
  const out: string[] = [];
  const usual = USUAL_FORMS[name.trim()] ?? USUAL_FORMS[words.join(" ")];
  if (usual) out.push(usual);
  if (words.length >= 2) {
    out.push(
      words
        .slice(0, 3)
        .map((w) => capital(w, 1))
        .join(""),
    );
    // The first word's syllable with the next initials: "Mercury's Treads" → "MeT".
    out.push(capital(words[0], 2) + capital(words[1], 1));
    out.push(capital(words[0], 1) + capital(words[1], 2));
    if (words.length >= 3) out.push(words.map((w) => capital(w, 1)).join(""));
    out.push(capital(words[0], 3) + capital(words[1], 1));
  }
  for (let letters = 2; letters <= 4; letters++) out.push(capital(words[0], letters));
  return [...new Set(out.filter((f) => f !== ""))];
}

export interface Named {
  /** Things of one class share a colour: their short forms must differ. */
  group: string;
  name: string;
}

/**
 * A short form for every thing, unique within its group; things of one name share one (the same
 * item sold in two modes). Earlier things choose first, so the list's order decides who keeps the
 * usual form when two collide.
 */
export function assignShortForms(things: readonly Named[]): string[] {
  const taken = new Map<string, Set<string>>();
  const byName = new Map<string, string>();
  return things.map(({ group, name }) => {
    const key = `${group}\u0000${name}`;
    const known = byName.get(key);
    if (known !== undefined) return known;
    let used = taken.get(group);
    if (!used) taken.set(group, (used = new Set()));
    const candidates = shortFormCandidates(name);
    let form = candidates.find((c) => !used.has(c.toUpperCase()));
    for (let n = 2; form === undefined; n++) {
      const numbered = `${candidates[0].slice(0, 2)}${n}`;
      if (!used.has(numbered.toUpperCase())) form = numbered;
    }
    // "Ma" and "MA" read alike on a small picture: taken is case-blind.
    used.add(form.toUpperCase());
    byName.set(key, form);
    return form;
  });
}
