// The site's versions: the service worker (web/worker/sw.ts) keeps one build, and a new
// build installs beside it and waits while this page plays (page and core must come from one
// build). This module registers the worker, looks for a new build (at the start, when the page
// is shown again, and every hour for a game kept open for days), says 「新しい版があります。」
// while no round is being played, and at the next start lets the new build take over before
// the core is loaded.

const NOTICE = "新しい版があります。";
const LOOK_EVERY_MS = 60 * 60 * 1000;

function workers(): ServiceWorkerContainer | null {
  return "serviceWorker" in navigator && location.protocol !== "file:" ? navigator.serviceWorker : null;
}

// Before the core is loaded: a build that waits takes over now, and the page starts again from
// it. Resolves when there is none (or the browser has no service workers).
export async function takeNewVersion(): Promise<void> {
  const sw = workers();
  if (!sw?.controller) return;
  const registration = await sw.getRegistration().catch(() => undefined);
  const waiting = registration?.waiting;
  if (!waiting) return;
  await new Promise<void>((taken) => {
    sw.addEventListener("controllerchange", () => taken(), { once: true });
    waiting.postMessage("take");
    // A worker that does not answer leaves this build playing.
    window.setTimeout(taken, 5000);
  });
  if (registration?.waiting !== waiting) {
    location.reload();
    await new Promise<never>(() => undefined);
  }
}

// A page still waiting for the game (another tab holds it) has not loaded its core: when a new
// build takes over it starts again from that build.
export function followNewVersion(): () => void {
  const sw = workers();
  let following = !!sw?.controller;
  const onChange = () => { if (following) location.reload(); };
  sw?.addEventListener("controllerchange", onChange);
  return () => { following = false; };
}

// After the title: the worker's registration and the watch for a new build. A round is being
// played while its リセット button (roundButton) can be pressed; the notice waits until then.
export function watchVersions(parent: HTMLElement, roundButton: HTMLButtonElement | null): void {
  const sw = workers();
  if (!sw) return;
  const notice = document.createElement("p");
  notice.id = "new-version";
  notice.setAttribute("role", "status");
  notice.textContent = NOTICE;
  notice.hidden = true;
  Object.assign(notice.style, {
    position: "absolute", right: "8px", bottom: "8px", margin: "0", padding: "4px 10px",
    background: "#fffbe6", border: "1px solid #b8860b", borderRadius: "4px", font: "14px sans-serif",
    color: "#000", zIndex: "5", pointerEvents: "none",
  });
  parent.appendChild(notice);
  let waiting = false;
  const inRound = () => !!roundButton && !roundButton.disabled && !roundButton.hidden;
  const show = () => { notice.hidden = !waiting || inRound(); };
  if (roundButton)
    new MutationObserver(show).observe(roundButton, { attributes: true, attributeFilter: ["disabled", "hidden"] });
  const found = (registration: ServiceWorkerRegistration) => {
    // Only a build after the one playing (the first install takes over by itself).
    if (registration.waiting && sw.controller) {
      waiting = true;
      show();
    }
  };
  sw.register("sw.js").then((registration) => {
    found(registration);
    registration.addEventListener("updatefound", () => {
      const next = registration.installing;
      next?.addEventListener("statechange", () => found(registration));
    });
    const look = () => void registration.update().catch(() => undefined);
    document.addEventListener("visibilitychange", () => {
      if (document.visibilityState === "visible") look();
    });
    window.setInterval(look, LOOK_EVERY_MS);
  }).catch((error: unknown) => console.warn(error));
}
