// Whether downloaded bytes are a whole PNG picture of a size a game icon has: a proxy's error page,
// a cut-off download or a poster-sized file are refused before they reach the page.
import { crc32, inflateSync } from "node:zlib";

const SIGNATURE = Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]);

/** Game icons are 16 to 512 pixels a side (rune trees are the smallest, keystones the largest). */
export const MIN_SIDE = 16;
export const MAX_SIDE = 512;
export const MAX_BYTES = 2 * 1024 * 1024;

// Samples per pixel of each PNG colour type.
const CHANNELS: Record<number, number> = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };

/** Null for a sound picture, else why it is refused. */
export function pngProblem(data: Buffer): string | null {
  if (data.length > MAX_BYTES) return `${data.length} bytes, more than a game icon has`;
  if (data.length < SIGNATURE.length || !data.subarray(0, 8).equals(SIGNATURE)) return "not a PNG";
  let at = 8;
  let height = 0;
  let rowBytes = 0;
  let interlaced = false;
  const image: Buffer[] = [];
  for (let index = 0; ; index++) {
    if (at + 12 > data.length) return "cut off before its end";
    const length = data.readUInt32BE(at);
    const type = data.toString("latin1", at + 4, at + 8);
    if (at + 12 + length > data.length) return "cut off before its end";
    const body = data.subarray(at + 8, at + 8 + length);
    if (crc32(data.subarray(at + 4, at + 8 + length)) !== data.readUInt32BE(at + 8 + length))
      return `damaged ${type} chunk`;
    if (index === 0) {
      if (type !== "IHDR" || length !== 13) return "no image header";
      const width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8];
      const channels = CHANNELS[body[9]];
      if (channels === undefined || ![1, 2, 4, 8, 16].includes(depth))
        return "unknown pixel format";
      interlaced = body[12] === 1;
      rowBytes = 1 + Math.ceil((width * channels * depth) / 8);
      if (width < MIN_SIDE || height < MIN_SIDE || width > MAX_SIDE || height > MAX_SIDE)
        return `${width} × ${height} pixels, not a game icon's size`;
    } else if (type === "IDAT") {
      image.push(body);
    } else if (type === "IEND") {
      break;
    }
    at += 12 + length;
  }
  let pixels: Buffer;
  try {
    pixels = inflateSync(Buffer.concat(image));
  } catch {
    return "damaged image data";
  }
  // Interlaced rows come in seven passes of other lengths; their data inflating is enough.
  if (!interlaced && pixels.length !== rowBytes * height) return "image data of the wrong size";
  return null;
}
