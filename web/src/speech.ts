// What a screen reader is told: the core's words (src/shell/Speech.h, carried in each Present's
// speech), put into one polite live region (#status) as they come. The leaves' grid
// (stage.ts) names its cells with the core's names too. The page composes no words of its own.
export class Speech {
  private toggle = false;

  constructor(private readonly status: HTMLElement) {}

  say(words: string): void {
    if (words === "") return;
    // The same words again are a new message: a live region reads only what changed.
    this.toggle = !this.toggle;
    this.status.textContent = words + (this.toggle ? "" : "\u00a0");
  }
}
