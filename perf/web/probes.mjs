// What the page benchmarks watch for, run in the page before its scripts
// (page.addInitScript): each function is sent as its source, so it holds all it uses.

// The title: the first animation frame after the loading notice went (the core has started
// and drawn the title screen), as window.titleFrame.
export const titleFrameProbe = () => {
  document.addEventListener("DOMContentLoaded", () => {
    const loading = document.getElementById("loading");
    new MutationObserver((_, observer) => {
      if (!loading.hidden) return;
      observer.disconnect();
      requestAnimationFrame(() => { window.titleFrame = performance.now(); });
    }).observe(loading, { attributes: true, attributeFilter: ["hidden"] });
  });
};
