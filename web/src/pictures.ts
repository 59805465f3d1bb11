// The game's pictures. The core is told a picture's designed size from data/media.json at
// once, so it starts without waiting for the pictures; each is drawn as soon as it arrives.
// Each is loaded in the @2x size the build draws when the board is shown at more than its
// designed size (a high-density screen, or scaled up), so that it stays sharp.

export interface Picture {
  image: CanvasImageSource;
  width: number; // designed size
  height: number;
  keyed?: CanvasImageSource; // the bottom-left colour made see-through, made when first asked
}

const pictures = new Map<string, Picture>();
// Pictures the page took in their designed size although the board wants their @2x drawing
// (the background of the first frame): loadPictures replaces them.
const standIns = new Set<string>();

interface Loaded { image: CanvasImageSource; width: number; height: number } // in pixels

// Decoded once, into a bitmap where the browser can: an image element may be decoded again
// each time it is drawn onto the canvas.
async function loadImage(url: string): Promise<Loaded> {
  const image = new Image();
  image.src = url;
  await image.decode();
  if (typeof createImageBitmap === "function") {
    try {
      const bitmap = await createImageBitmap(image);
      return { image: bitmap, width: bitmap.width, height: bitmap.height };
    } catch {
      // the element itself below
    }
  }
  return { image, width: image.naturalWidth, height: image.naturalHeight };
}

// A picture as data/media.json lists it: the name the core knows it by, the file that holds
// it, and the file of its @2x drawing.
export interface PictureFile { name: string; file: string; file2x?: string; width?: number; height?: number }

// Designed sizes from the list, for pictures that have not arrived yet.
const listed = new Map<string, { width: number; height: number }>();

async function loadOne(folder: string, { name, file, file2x }: PictureFile, sharp: boolean): Promise<void> {
  if (sharp && file2x) {
    try {
      const { image, width, height } = await loadImage(`${folder}/${file2x}`);
      standIns.delete(name);
      pictures.set(name, { image, width: Math.round(width / 2), height: Math.round(height / 2) });
      return;
    } catch {
      // the designed size below
    }
  }
  // A stand-in already is the designed size.
  if (standIns.delete(name)) return;
  try {
    pictures.set(name, await loadImage(`${folder}/${file}`));
  } catch {
    // A missing picture: the core reports it when it asks for it.
  }
}

// Loads the pictures not yet there, and the @2x drawings of stand-ins; arrived() runs after
// each one. Settles once each has come or failed.
export function loadPictures(folder: string, files: PictureFile[], sharp: boolean,
                             arrived: () => void): Promise<void> {
  for (const f of files) {
    if (f.width && f.height) listed.set(f.name, { width: f.width, height: f.height });
  }
  const load = (f: PictureFile) => loadOne(folder, f, sharp).then(arrived);
  const wanted = (f: PictureFile) => !pictures.has(f.name) || standIns.has(f.name);
  return Promise.all(files.filter(wanted).map(load)).then(() => undefined);
}

// A picture the page has already loaded and decoded in its designed size (the background,
// first.ts drew it). When the board wants the @2x drawing, it stands in until loadPictures
// brings that. Kept as a bitmap as soon as one is made of it, as loadImage does.
export function adoptPicture({ name, file2x }: PictureFile, image: HTMLImageElement, sharp: boolean): void {
  const p: Picture = { image, width: image.naturalWidth, height: image.naturalHeight };
  pictures.set(name, p);
  if (sharp && file2x) standIns.add(name);
  if (typeof createImageBitmap === "function") {
    createImageBitmap(image).then((bitmap) => { p.image = bitmap; }, () => undefined);
  }
}

export function picture(name: string): Picture | undefined {
  return pictures.get(name);
}

// The packed size the core asks for: (width << 16) | height, 0 when missing.
export function pictureSize(name: string): number {
  const p = pictures.get(name) ?? listed.get(name);
  return p ? (p.width << 16) | p.height : 0;
}

// The picture with the colour of its bottom-left pixel made see-through, as the game's
// transparent images are drawn.
export function keyedPicture(p: Picture): CanvasImageSource {
  if (p.keyed) return p.keyed;
  const source = p.image as HTMLImageElement | ImageBitmap;
  const canvas = document.createElement("canvas");
  canvas.width = source instanceof HTMLImageElement ? source.naturalWidth : source.width;
  canvas.height = source instanceof HTMLImageElement ? source.naturalHeight : source.height;
  const context = canvas.getContext("2d", { willReadFrequently: true });
  if (!context || canvas.width === 0 || canvas.height === 0) return (p.keyed = p.image);
  context.drawImage(source, 0, 0);
  const data = context.getImageData(0, 0, canvas.width, canvas.height);
  const px = data.data;
  const key = ((canvas.height - 1) * canvas.width) * 4;
  const r = px[key], g = px[key + 1], b = px[key + 2];
  for (let i = 0; i < px.length; i += 4) {
    if (px[i] === r && px[i + 1] === g && px[i + 2] === b) px[i + 3] = 0;
  }
  context.putImageData(data, 0, 0);
  p.keyed = canvas;
  return canvas;
}
