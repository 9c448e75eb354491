// png.mjs - reads the PNG files the browser test compares, not interlaced: palette PNGs of
// 1, 2, 4 or 8 bits a pixel, as projectile-replay and the page save them, and 8-bit RGB or
// RGBA, as chromium's screenshots are. Gives the picture as {width, height, rgb, depth,
// colorType}, rgb three bytes a pixel, row by row (alpha dropped).
import {inflateSync} from 'node:zlib';

const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes the filter of each row of `stride` bytes; `bpp` bytes a pixel (at least one).
function unfilter(data, stride, height, bpp) {
  const out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = data[y * (stride + 1)];
    if (filter > 4) throw new Error(`PNG row ${y} has an unknown filter ${filter}`);
    const from = y * (stride + 1) + 1;
    const row = y * stride;
    for (let i = 0; i < stride; ++i) {
      const left = i >= bpp ? out[row + i - bpp] : 0;
      const up = y > 0 ? out[row - stride + i] : 0;
      let predicted = 0;
      if (filter === 1)
        predicted = left;
      else if (filter === 2)
        predicted = up;
      else if (filter === 3)
        predicted = (left + up) >> 1;
      else if (filter === 4)
        predicted = paeth(left, up, y > 0 && i >= bpp ? out[row - stride + i - bpp] : 0);
      out[row + i] = (data[from + i] + predicted) & 255;
    }
  }
  return out;
}

export function decodePng(bytes) {
  if (!bytes.subarray(0, 8).equals(signature)) throw new Error('not a PNG file');
  let width = 0;
  let height = 0;
  let colorType = 0;
  let depth = 0;
  let palette = null;
  const parts = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      colorType = body[9];
      const rgb = depth === 8 && (colorType === 2 || colorType === 6);
      const indexed = colorType === 3 && [1, 2, 4, 8].includes(depth);
      if (!(rgb || indexed) || body[12] !== 0)
        throw new Error('PNG is not a palette or 8-bit RGB or RGBA picture without interlace');
    } else if (type === 'PLTE') {
      palette = body;
    } else if (type === 'IDAT') {
      parts.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const data = inflateSync(Buffer.concat(parts));
  const rgb = Buffer.alloc(width * height * 3);
  if (colorType === 3) {
    if (!palette) throw new Error('palette PNG without a palette');
    const pixels = unfilter(data, Math.ceil(width * depth / 8), height, 1);
    const stride = Math.ceil(width * depth / 8);
    for (let y = 0; y < height; ++y) {
      for (let x = 0; x < width; ++x) {
        const bit = x * depth;
        const byte = pixels[y * stride + (bit >> 3)];
        const index = (byte >> (8 - depth - (bit & 7))) & ((1 << depth) - 1);
        palette.copy(rgb, (y * width + x) * 3, index * 3, index * 3 + 3);
      }
    }
    return {width, height, rgb, depth, colorType};
  }
  const bpp = colorType === 6 ? 4 : 3;
  const pixels = unfilter(data, width * bpp, height, bpp);
  for (let i = 0, j = 0; i < pixels.length; i += bpp, j += 3) {
    rgb[j] = pixels[i];
    rgb[j + 1] = pixels[i + 1];
    rgb[j + 2] = pixels[i + 2];
  }
  return {width, height, rgb, depth, colorType};
}
