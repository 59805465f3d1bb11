// The game's pictures, loaded once before the core starts so that it can ask for a
// picture's size at once. Each is loaded in the @2x size the build draws when the board is
// shown at more than its designed size (a high-density screen, or scaled up), so that it
// stays sharp; the size the core is told is the designed one.

export interface Picture {
  image: CanvasImageSource;
  width: number; // designed size
  height: number;
  keyed?: CanvasImageSource; // the bottom-left colour made see-through, made when first asked
}

const pictures = new Map<string, Picture>();

function loadImage(url: string): Promise<HTMLImageElement> {
  const image = new Image();
  image.src = url;
  return image.decode().then(() => image);
}

// A picture as data/media.json lists it: the name the core knows it by, the file that holds
// it, and the file of its @2x drawing.
export interface PictureFile { name: string; file: string; file2x?: string }

async function loadOne(folder: string, { name, file, file2x }: PictureFile, sharp: boolean): Promise<void> {
  if (sharp && file2x) {
    try {
      const image = await loadImage(`${folder}/${file2x}`);
      pictures.set(name, { image, width: Math.round(image.naturalWidth / 2),
        height: Math.round(image.naturalHeight / 2) });
      return;
    } catch {
      // the designed size below
    }
  }
  try {
    const image = await loadImage(`${folder}/${file}`);
    pictures.set(name, { image, width: image.naturalWidth, height: image.naturalHeight });
  } catch {
    // A missing picture: the core reports it when it asks for it.
  }
}

export function loadPictures(folder: string, files: PictureFile[], sharp: boolean): Promise<void> {
  return Promise.all(files.map((f) => loadOne(folder, f, sharp))).then(() => undefined);
}

export function picture(name: string): Picture | undefined {
  return pictures.get(name);
}

// The packed size the core asks for: (width << 16) | height, 0 when missing.
export function pictureSize(name: string): number {
  const p = pictures.get(name);
  return p ? (p.width << 16) | p.height : 0;
}

// The picture with the colour of its bottom-left pixel made see-through, as the game's
// transparent images are drawn.
export function keyedPicture(p: Picture): CanvasImageSource {
  if (p.keyed) return p.keyed;
  const source = p.image as HTMLImageElement;
  const canvas = document.createElement("canvas");
  canvas.width = source.naturalWidth;
  canvas.height = source.naturalHeight;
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
