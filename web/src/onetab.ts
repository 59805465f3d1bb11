// One game per browser: every tab of the site shares one store, and two games writing it would
// each overwrite what the other saved. So a tab plays only while it holds the game's Web Lock,
// which it keeps for as long as the page lives (the browser lets go of it when the tab closes
// or navigates away) or until the game has ended there (終了). A second tab says so and
// neither loads nor writes the store until the first one has let go; then it starts by itself.

const LOCK = "mojimori-game";
// A reload lets go of the lock as the old page goes, and the new page may ask a moment before:
// the notice waits this long, so that it does not flash by.
const NOTICE_AFTER_MS = 500;

interface LockManagerLike {
  request(name: string, options: { ifAvailable?: boolean },
          callback: (lock: unknown) => Promise<void> | undefined): Promise<void>;
}

// Resolves once this tab holds the game, with the function that lets it go (once the game
// has ended and writes nothing more). notice is shown while another tab has it, in place of
// loading.
export async function holdTheGame(notice: HTMLElement, loading: HTMLElement): Promise<() => void> {
  const locks = (navigator as unknown as { locks?: LockManagerLike }).locks;
  let release = () => undefined as void;
  // Without Web Locks (an old browser, or a page not served over https or from localhost)
  // the game runs as before.
  if (!locks) return release;
  // Held until released, else for the page's lifetime.
  const forever = () => new Promise<void>((done) => { release = done; });
  try {
    let free = false;
    await new Promise<void>((answered, refused) => {
      locks.request(LOCK, { ifAvailable: true }, (lock) => {
        free = lock !== null;
        answered();
        return free ? forever() : undefined;
      }).catch(refused);
    });
    if (free) return release;
    await new Promise<void>((held, refused) => {
      const timer = window.setTimeout(() => {
        loading.hidden = true;
        notice.hidden = false;
      }, NOTICE_AFTER_MS);
      locks.request(LOCK, {}, () => {
        window.clearTimeout(timer);
        notice.hidden = true;
        loading.hidden = false;
        held();
        return forever();
      }).catch(refused);
    });
  } catch {
    // The browser refused the lock (a sandboxed frame): play as before.
    notice.hidden = true;
  }
  return release;
}
