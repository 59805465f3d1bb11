// The game's sounds through Web Audio. Browsers let a page make sound only after the player
// has pressed a key or touched it, so the sounds start working with the first key or touch;
// a sound the game plays before that is not heard.

let context: AudioContext | null = null;
const bytes = new Map<string, Promise<ArrayBuffer | null>>();
const buffers = new Map<string, AudioBuffer>();
let playing: AudioBufferSourceNode | null = null;

// A sound as data/media.json lists it: the name the core plays it by and the file that holds
// it (an MP3); a bare name is its own file.
export type SoundFile = string | { name: string; file: string };

// Fetches the sound files (they are decoded once sound is allowed).
export function fetchSounds(folder: string, sounds: SoundFile[]): void {
  for (const sound of sounds) {
    const { name, file } = typeof sound === "string" ? { name: sound, file: sound } : sound;
    bytes.set(name, fetch(`${folder}/${file}`)
      .then((r) => (r.ok ? r.arrayBuffer() : null))
      .catch(() => null));
  }
}

// Called from the handlers of the first keys and touches.
export function unlockSound(): void {
  if (context) {
    if (context.state !== "running") void context.resume().catch(() => undefined);
    return;
  }
  const Ctor = window.AudioContext ?? (window as unknown as { webkitAudioContext?: typeof AudioContext }).webkitAudioContext;
  if (!Ctor) return;
  context = new Ctor();
  const ctx = context;
  for (const [name, pending] of bytes) {
    void pending.then((data) => {
      if (!data) return;
      ctx.decodeAudioData(data.slice(0)).then((buffer) => buffers.set(name, buffer), () => undefined);
    });
  }
}

// A new sound cuts off the one playing; "" or a missing sound only stops it.
export function playSound(name: string): void {
  if (playing) {
    try {
      playing.stop();
    } catch {
      // already ended
    }
    playing = null;
  }
  const buffer = buffers.get(name);
  if (!context || !buffer) return;
  const source = context.createBufferSource();
  source.buffer = buffer;
  source.connect(context.destination);
  source.onended = () => {
    if (playing === source) playing = null;
  };
  source.start();
  playing = source;
}
