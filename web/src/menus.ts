// The menu bar ゲーム / 設定 / ヘルプ as HTML menus: captions, check marks and enabled states
// come from the core; each item calls the core's handler by the item's name. Alt and the
// underlined letter open a menu, the arrows move, Enter chooses, Escape closes.
//
// Items the page adds beyond the core's (addPageItem) run a function of the page instead.
import type { MenuItemData } from "./types.js";

export interface MenuActions {
  opened(): void; // a top-level menu opened (the core pauses timed play)
  chose(name: string): void; // a core item was chosen
  closed(): void; // the menus closed without a choice: the keys go back to the game
}

interface PageItem { name: string; caption: string; run: () => void; after?: string }

// Which items each menu holds, in order, as the desktop window builds them.
const LAYOUT: [string, string[]][] = [
  ["G1", ["T1", "T2", "Notebook1", "Review1", "N1", "Exit1"]],
  ["S1", ["A1", "F1", "Sound1", "AutoReview1", "Practice1"]],
  ["Help1", ["Help2", "N2", "About1"]],
];

// "ゲーム(&G)": the text without the mark and the Alt key's letter.
function parseCaption(caption: string): { text: string; key: string; at: number } {
  const at = caption.indexOf("&");
  if (at < 0 || at + 1 >= caption.length) return { text: caption, key: "", at: -1 };
  return { text: caption.slice(0, at) + caption.slice(at + 1), key: caption[at + 1].toUpperCase(), at };
}

function setCaption(element: HTMLElement, caption: string): string {
  const { text, key, at } = parseCaption(caption);
  element.textContent = "";
  if (at < 0) {
    element.textContent = text;
    return key;
  }
  const u = document.createElement("u");
  u.textContent = text[at];
  element.append(text.slice(0, at), u, text.slice(at + 1));
  return key;
}

export class MenuBar {
  private readonly tops = new Map<string, HTMLButtonElement>();
  private readonly lists = new Map<string, HTMLUListElement>();
  private readonly items = new Map<string, HTMLLIElement>();
  private readonly pageItems: PageItem[] = [];
  private open: string | null = null;
  private built = false;

  constructor(private readonly bar: HTMLElement, private readonly actions: MenuActions) {
    bar.setAttribute("role", "menubar");
    document.addEventListener("pointerdown", (e) => {
      if (this.open && !this.bar.contains(e.target as Node)) this.close(true);
    });
  }

  get isOpen(): boolean {
    return this.open !== null;
  }

  // The core's items: built on the first call, then only their states change.
  update(data: MenuItemData[]): void {
    if (!this.built) this.build(data);
    for (const d of data) {
      const li = this.items.get(d.n);
      if (li) {
        li.setAttribute("aria-disabled", d.e ? "false" : "true");
        if (d.r || d.ci) li.setAttribute("aria-checked", d.c ? "true" : "false");
      }
    }
  }

  // An item of the page's own in menu `menu` ("G1", "S1", "Help1"), after the item named
  // `after` or at the end. Usable before or after the core's items arrive.
  addPageItem(menu: string, name: string, caption: string, run: () => void, after?: string): void {
    const item: PageItem = { name, caption, run };
    if (after !== undefined) item.after = after;
    this.pageItems.push(item);
    const layout = LAYOUT.find(([top]) => top === menu);
    if (!layout) return;
    const list = layout[1];
    const at = after !== undefined ? list.indexOf(after) : -1;
    if (at >= 0) list.splice(at + 1, 0, name);
    else list.push(name);
    if (this.built) this.insertPageItem(menu, item);
  }

  private insertPageItem(menu: string, item: PageItem): void {
    const ul = this.lists.get(menu);
    if (!ul) return;
    const li = this.makeItem(menu, { n: item.name, t: item.caption, c: 0, e: 1, r: 0, ci: 0 });
    const before = item.after ? this.items.get(item.after)?.nextSibling ?? null : null;
    ul.insertBefore(li, before);
  }

  private build(data: MenuItemData[]): void {
    this.built = true;
    const byName = new Map(data.map((d) => [d.n, d]));
    for (const [top, names] of LAYOUT) {
      const d = byName.get(top);
      if (!d) continue;
      const wrapper = document.createElement("div");
      wrapper.className = "menu";
      wrapper.setAttribute("role", "none");
      const button = document.createElement("button");
      button.type = "button";
      button.className = "menu-top";
      button.setAttribute("role", "menuitem");
      button.setAttribute("aria-haspopup", "menu");
      button.setAttribute("aria-expanded", "false");
      button.id = `menu-${top}`;
      const key = setCaption(button, d.t);
      if (key) button.setAttribute("aria-keyshortcuts", `Alt+${key}`);
      button.dataset.key = key;
      button.addEventListener("click", () => (this.open === top ? this.close(true) : this.show(top, false)));
      button.addEventListener("pointerenter", () => {
        if (this.open && this.open !== top) this.show(top, false);
      });
      button.addEventListener("keydown", (e) => this.topKey(e, top));
      const ul = document.createElement("ul");
      ul.className = "menu-list";
      ul.setAttribute("role", "menu");
      ul.setAttribute("aria-labelledby", button.id);
      ul.hidden = true;
      for (const name of names) {
        const page = this.pageItems.find((p) => p.name === name);
        const item = page ? { n: page.name, t: page.caption, c: 0, e: 1, r: 0, ci: 0 } : byName.get(name);
        if (item) ul.appendChild(this.makeItem(top, item));
      }
      ul.addEventListener("keydown", (e) => this.listKey(e, top));
      wrapper.append(button, ul);
      this.bar.appendChild(wrapper);
      this.tops.set(top, button);
      this.lists.set(top, ul);
    }
  }

  private makeItem(top: string, d: MenuItemData): HTMLLIElement {
    const li = document.createElement("li");
    if (d.t === "-") {
      li.setAttribute("role", "separator");
      li.className = "menu-separator";
      return li;
    }
    li.setAttribute("role", d.r ? "menuitemradio" : d.ci ? "menuitemcheckbox" : "menuitem");
    li.tabIndex = -1;
    li.className = "menu-item";
    li.dataset.name = d.n;
    const label = document.createElement("span");
    const key = setCaption(label, d.t);
    li.dataset.key = key;
    if (key) li.setAttribute("aria-keyshortcuts", key);
    const mark = document.createElement("span");
    mark.className = "menu-check";
    mark.setAttribute("aria-hidden", "true");
    li.append(mark, label);
    li.addEventListener("click", () => this.choose(d.n));
    li.addEventListener("pointerenter", () => li.focus());
    this.items.set(d.n, li);
    void top;
    return li;
  }

  private entries(top: string): HTMLLIElement[] {
    const ul = this.lists.get(top);
    return ul ? Array.from(ul.querySelectorAll<HTMLLIElement>("li.menu-item")) : [];
  }

  // Opens a menu; with focusFirst its first item takes the keyboard.
  show(top: string, focusFirst: boolean): void {
    if (this.open && this.open !== top) this.hideList(this.open);
    const first = this.open === null;
    this.open = top;
    const ul = this.lists.get(top);
    const button = this.tops.get(top);
    if (!ul || !button) return;
    ul.hidden = false;
    button.setAttribute("aria-expanded", "true");
    button.classList.add("open");
    // Opening a menu is an event of the game's, as on the desktop (each menu that opens).
    this.actions.opened();
    if (focusFirst) this.entries(top).find((li) => li.getAttribute("aria-disabled") !== "true")?.focus();
    else if (first) button.focus();
  }

  private hideList(top: string): void {
    const ul = this.lists.get(top);
    const button = this.tops.get(top);
    if (ul) ul.hidden = true;
    button?.setAttribute("aria-expanded", "false");
    button?.classList.remove("open");
  }

  close(giveBack: boolean): void {
    if (!this.open) return;
    this.hideList(this.open);
    this.open = null;
    if (giveBack) this.actions.closed();
  }

  private choose(name: string): void {
    const li = this.items.get(name);
    if (!li || li.getAttribute("aria-disabled") === "true") return;
    this.close(false);
    this.actions.closed();
    const page = this.pageItems.find((p) => p.name === name);
    if (page) page.run();
    else this.actions.chose(name);
  }

  // Alt + a menu's letter, from anywhere in the page; F10 opens the first menu.
  handleGlobalKey(e: KeyboardEvent): boolean {
    if (e.key === "F10" && !e.altKey && !e.ctrlKey && !e.metaKey) {
      this.show(LAYOUT[0][0], true);
      return true;
    }
    if (!e.altKey || e.ctrlKey || e.metaKey) return false;
    const letter = e.code.startsWith("Key") ? e.code.slice(3) : e.key.toUpperCase();
    for (const [top, button] of this.tops) {
      if (button.dataset.key === letter) {
        this.show(top, true);
        return true;
      }
    }
    return false;
  }

  private neighbour(top: string, step: number): string {
    const names = LAYOUT.map(([t]) => t).filter((t) => this.tops.has(t));
    const at = names.indexOf(top);
    return names[(at + step + names.length) % names.length];
  }

  private topKey(e: KeyboardEvent, top: string): void {
    if (e.key === "ArrowDown" || e.key === "Enter" || e.key === " ") {
      e.preventDefault();
      this.show(top, true);
    } else if (e.key === "ArrowRight" || e.key === "ArrowLeft") {
      e.preventDefault();
      const next = this.neighbour(top, e.key === "ArrowRight" ? 1 : -1);
      if (this.open) this.show(next, true);
      else this.tops.get(next)?.focus();
    } else if (e.key === "Escape") {
      e.preventDefault();
      this.close(true);
    }
  }

  private listKey(e: KeyboardEvent, top: string): void {
    const entries = this.entries(top).filter((li) => li.getAttribute("aria-disabled") !== "true");
    const at = entries.indexOf(document.activeElement as HTMLLIElement);
    if (e.key === "ArrowDown" || e.key === "ArrowUp") {
      e.preventDefault();
      const step = e.key === "ArrowDown" ? 1 : -1;
      entries[(at + step + entries.length) % entries.length]?.focus();
    } else if (e.key === "ArrowRight" || e.key === "ArrowLeft") {
      e.preventDefault();
      this.show(this.neighbour(top, e.key === "ArrowRight" ? 1 : -1), true);
    } else if (e.key === "Enter" || e.key === " ") {
      e.preventDefault();
      const li = entries[at];
      if (li?.dataset.name) this.choose(li.dataset.name);
    } else if (e.key === "Escape") {
      e.preventDefault();
      this.close(true);
    } else if (e.key === "Tab") {
      this.close(true);
    } else if (e.key.length === 1 && !e.ctrlKey && !e.metaKey) {
      const li = entries.find((x) => x.dataset.key === e.key.toUpperCase());
      if (li?.dataset.name) {
        e.preventDefault();
        this.choose(li.dataset.name);
      }
    }
  }
}
