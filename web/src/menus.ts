// The menu bar as HTML menus, drawn from the core's menu tree (MenuTop in wire.ts): its menus
// and items in order, captions, separators, check marks, enabled states and the items' own
// keys all come from the core, and each item chosen goes back to it by its name. The page
// holds no list of items. Alt and the underlined letter open a menu, the arrows move, Enter
// chooses, Escape closes; an item's own key ("Ctrl+R") chooses it from anywhere in the page.
// A submenu (問題集) is a nested menu as WAI-ARIA's menu pattern has it: ArrowRight, Enter,
// Space or its letter open it on its first item, ArrowLeft and Escape close it back to its item.
import type { MenuEntry, MenuTop } from "./wire.js";

export interface MenuActions {
  opened(): void; // a top-level menu opened (the core pauses timed play)
  chose(name: string): void; // an item was chosen
  closed(): void; // the menus closed without a choice: the keys go back to the game
}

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

// "Ctrl+R" as a key event has it, and as aria-keyshortcuts spells it ("Control+R").
interface Shortcut { ctrl: boolean; alt: boolean; shift: boolean; code: string; aria: string }

function parseShortcut(text: string): Shortcut | null {
  if (!text) return null;
  const parts = text.split("+");
  const key = parts.pop() ?? "";
  const has = (m: string) => parts.includes(m);
  const code = /^[A-Z]$/.test(key) ? `Key${key}` : /^[0-9]$/.test(key) ? `Digit${key}` : key;
  const aria = [...parts.map((m) => (m === "Ctrl" ? "Control" : m)), key].join("+");
  return { ctrl: has("Ctrl"), alt: has("Alt"), shift: has("Shift"), code, aria };
}

function matches(s: Shortcut, e: KeyboardEvent): boolean {
  return e.code === s.code && e.ctrlKey === s.ctrl && e.altKey === s.alt && e.shiftKey === s.shift &&
    !e.metaKey;
}

// The tree's shape: which menus and items stand where. Only a new shape builds the bar anew;
// otherwise only the items' states change.
function shapeOfItems(items: MenuEntry[]): unknown {
  return items.map((i) => [i.name, i.caption, i.kind, i.shortcut, shapeOfItems(i.items ?? [])]);
}
function shapeOf(menus: MenuTop[]): string {
  return JSON.stringify(menus.map((m) => [m.name, m.caption, shapeOfItems(m.items)]));
}

// Every item of a tree, a submenu's after it.
function allItems(items: MenuEntry[]): MenuEntry[] {
  return items.flatMap((i) => [i, ...allItems(i.items ?? [])]);
}

export class MenuBar {
  private readonly tops = new Map<string, HTMLButtonElement>();
  private readonly lists = new Map<string, HTMLUListElement>();
  private readonly items = new Map<string, HTMLLIElement>();
  private readonly subs = new Map<HTMLLIElement, HTMLUListElement>();
  private order: string[] = [];
  private shortcuts: [Shortcut, string][] = [];
  private shape = "";
  private open: string | null = null;

  constructor(private readonly bar: HTMLElement, private readonly actions: MenuActions) {
    bar.setAttribute("role", "menubar");
    document.addEventListener("pointerdown", (e) => {
      if (this.open && !this.bar.contains(e.target as Node)) this.close(true);
    });
  }

  get isOpen(): boolean {
    return this.open !== null;
  }

  // The core's menu tree, whole.
  update(menus: MenuTop[]): void {
    const shape = shapeOf(menus);
    if (shape !== this.shape) {
      this.shape = shape;
      this.build(menus);
    }
    for (const top of menus) {
      for (const d of allItems(top.items)) {
        const li = this.items.get(d.name);
        if (!li || d.kind === "separator") continue;
        li.setAttribute("aria-disabled", d.enabled ? "false" : "true");
        if (d.kind === "radio" || d.kind === "check") li.setAttribute("aria-checked", d.checked ? "true" : "false");
      }
    }
  }

  private build(menus: MenuTop[]): void {
    const wasOpen = this.open;
    this.open = null;
    this.bar.replaceChildren();
    this.tops.clear();
    this.lists.clear();
    this.items.clear();
    this.subs.clear();
    this.order = menus.map((m) => m.name);
    this.shortcuts = [];
    for (const top of menus) {
      const wrapper = document.createElement("div");
      wrapper.className = "menu";
      wrapper.setAttribute("role", "none");
      const button = document.createElement("button");
      button.type = "button";
      button.className = "menu-top";
      button.setAttribute("role", "menuitem");
      button.setAttribute("aria-haspopup", "menu");
      button.setAttribute("aria-expanded", "false");
      button.id = `menu-${top.name}`;
      const key = setCaption(button, top.caption);
      if (key) button.setAttribute("aria-keyshortcuts", `Alt+${key}`);
      button.dataset.key = key;
      button.addEventListener("click", () => (this.open === top.name ? this.close(true) : this.show(top.name, false)));
      button.addEventListener("pointerenter", () => {
        if (this.open && this.open !== top.name) this.show(top.name, false);
      });
      button.addEventListener("keydown", (e) => this.topKey(e, top.name));
      const ul = document.createElement("ul");
      ul.className = "menu-list";
      ul.setAttribute("role", "menu");
      ul.setAttribute("aria-labelledby", button.id);
      ul.hidden = true;
      for (const item of top.items) ul.appendChild(this.makeItem(item));
      ul.addEventListener("keydown", (e) => this.listKey(e, top.name));
      wrapper.append(button, ul);
      this.bar.appendChild(wrapper);
      this.tops.set(top.name, button);
      this.lists.set(top.name, ul);
    }
    if (wasOpen && this.tops.has(wasOpen)) this.show(wasOpen, false);
  }

  private makeItem(d: MenuEntry): HTMLLIElement {
    const li = document.createElement("li");
    li.dataset.name = d.name;
    if (d.kind === "separator") {
      li.setAttribute("role", "separator");
      li.className = "menu-separator";
      return li;
    }
    if (d.kind === "submenu") return this.makeSubmenu(d, li);
    li.setAttribute("role", d.kind === "radio" ? "menuitemradio" : d.kind === "check" ? "menuitemcheckbox" : "menuitem");
    li.tabIndex = -1;
    li.className = "menu-item";
    const label = document.createElement("span");
    label.className = "menu-label";
    const key = setCaption(label, d.caption);
    li.dataset.key = key;
    const keys: string[] = key ? [key] : [];
    const mark = document.createElement("span");
    mark.className = "menu-check";
    mark.setAttribute("aria-hidden", "true");
    li.append(mark, label);
    const shortcut = parseShortcut(d.shortcut);
    if (shortcut) {
      const shown = document.createElement("span");
      shown.className = "menu-shortcut";
      shown.textContent = d.shortcut;
      li.append(shown);
      keys.push(shortcut.aria);
      this.shortcuts.push([shortcut, d.name]);
    }
    if (keys.length > 0) li.setAttribute("aria-keyshortcuts", keys.join(" "));
    li.addEventListener("click", () => this.choose(d.name));
    li.addEventListener("pointerenter", () => li.focus());
    this.items.set(d.name, li);
    return li;
  }

  // An item that opens a menu of its own items, beside it.
  private makeSubmenu(d: MenuEntry, li: HTMLLIElement): HTMLLIElement {
    li.setAttribute("role", "menuitem");
    li.setAttribute("aria-haspopup", "menu");
    li.setAttribute("aria-expanded", "false");
    li.tabIndex = -1;
    li.className = "menu-item menu-parent";
    li.id = `menu-${d.name}`;
    const label = document.createElement("span");
    label.className = "menu-label";
    li.dataset.key = setCaption(label, d.caption);
    if (li.dataset.key) li.setAttribute("aria-keyshortcuts", li.dataset.key);
    const mark = document.createElement("span");
    mark.className = "menu-check";
    mark.setAttribute("aria-hidden", "true");
    const arrow = document.createElement("span");
    arrow.className = "menu-arrow";
    arrow.setAttribute("aria-hidden", "true");
    arrow.textContent = "▶";
    const ul = document.createElement("ul");
    ul.className = "menu-list menu-sublist";
    ul.setAttribute("role", "menu");
    ul.setAttribute("aria-labelledby", li.id);
    ul.hidden = true;
    for (const item of d.items) ul.appendChild(this.makeItem(item));
    ul.addEventListener("keydown", (e) => this.subKey(e, li, ul));
    li.append(mark, label, arrow, ul);
    li.addEventListener("click", (e) => {
      if (ul.contains(e.target as Node)) return;  // an item of the submenu
      e.stopPropagation();
      this.openSub(li, ul, true);
    });
    li.addEventListener("pointerenter", () => this.openSub(li, ul, false));
    li.addEventListener("pointerleave", () => this.closeSub(li, ul, false));
    this.items.set(d.name, li);
    this.subs.set(li, ul);
    return li;
  }

  private openSub(li: HTMLLIElement, ul: HTMLUListElement, focusFirst: boolean): void {
    if (li.getAttribute("aria-disabled") === "true") return;
    ul.hidden = false;
    li.setAttribute("aria-expanded", "true");
    if (focusFirst) this.subEntries(ul).find((x) => x.getAttribute("aria-disabled") !== "true")?.focus();
    else li.focus();
  }

  private closeSub(li: HTMLLIElement, ul: HTMLUListElement, focusParent: boolean): void {
    ul.hidden = true;
    li.setAttribute("aria-expanded", "false");
    if (focusParent) li.focus();
  }

  private subEntries(ul: HTMLUListElement): HTMLLIElement[] {
    return Array.from(ul.children).filter((x): x is HTMLLIElement =>
      x instanceof HTMLLIElement && x.classList.contains("menu-item"));
  }

  private subKey(e: KeyboardEvent, li: HTMLLIElement, ul: HTMLUListElement): void {
    // The submenu's keys are its own; the menu around it does not see them.
    e.stopPropagation();
    const entries = this.subEntries(ul).filter((x) => x.getAttribute("aria-disabled") !== "true");
    const at = entries.indexOf(document.activeElement as HTMLLIElement);
    if (e.key === "ArrowDown" || e.key === "ArrowUp") {
      e.preventDefault();
      const step = e.key === "ArrowDown" ? 1 : -1;
      entries[(at + step + entries.length) % entries.length]?.focus();
    } else if (e.key === "ArrowLeft" || e.key === "Escape") {
      e.preventDefault();
      this.closeSub(li, ul, true);
    } else if (e.key === "ArrowRight") {
      // Nothing opens further: the next menu of the bar, as from any item without a submenu.
      e.preventDefault();
      if (this.open) this.show(this.neighbour(this.open, 1), true);
    } else if (e.key === "Enter" || e.key === " ") {
      e.preventDefault();
      const item = entries[at];
      if (item?.dataset.name) this.choose(item.dataset.name);
    } else if (e.key === "Tab") {
      this.close(true);
    } else if (e.key.length === 1 && !e.ctrlKey && !e.metaKey) {
      const item = entries.find((x) => x.dataset.key === e.key.toUpperCase());
      if (item?.dataset.name) {
        e.preventDefault();
        this.choose(item.dataset.name);
      }
    }
  }

  // The items of a menu itself, a submenu's left out.
  private entries(top: string): HTMLLIElement[] {
    const ul = this.lists.get(top);
    return ul ? this.subEntries(ul) : [];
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
    for (const [li, sub] of this.subs) if (ul?.contains(li)) this.closeSub(li, sub, false);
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
    this.actions.chose(name);
  }

  // Whether the key is an item's own.
  isShortcut(e: KeyboardEvent): boolean {
    return this.shortcuts.some(([shortcut]) => matches(shortcut, e));
  }

  // From anywhere in the page: an item's own key, Alt + a menu's letter, F10 for the first
  // menu. An item's key is the page's whether or not the item can be chosen just now, so that
  // the key never does something else by turns (Ctrl+R is 振り返り, never a reload).
  handleGlobalKey(e: KeyboardEvent): boolean {
    for (const [shortcut, name] of this.shortcuts) {
      if (!matches(shortcut, e)) continue;
      this.close(false);
      this.choose(name);
      return true;
    }
    if (e.key === "F10" && !e.altKey && !e.ctrlKey && !e.metaKey && this.order.length > 0) {
      this.show(this.order[0], true);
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
    const at = this.order.indexOf(top);
    return this.order[(at + step + this.order.length) % this.order.length];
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
    } else if (e.key === "ArrowRight" && entries[at] && this.subs.has(entries[at])) {
      e.preventDefault();
      this.openSub(entries[at], this.subs.get(entries[at])!, true);
    } else if (e.key === "ArrowRight" || e.key === "ArrowLeft") {
      e.preventDefault();
      this.show(this.neighbour(top, e.key === "ArrowRight" ? 1 : -1), true);
    } else if ((e.key === "Enter" || e.key === " ") && entries[at] && this.subs.has(entries[at])) {
      e.preventDefault();
      this.openSub(entries[at], this.subs.get(entries[at])!, true);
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
      if (li && this.subs.has(li)) {
        e.preventDefault();
        this.openSub(li, this.subs.get(li)!, true);
      } else if (li?.dataset.name) {
        e.preventDefault();
        this.choose(li.dataset.name);
      }
    }
  }
}
