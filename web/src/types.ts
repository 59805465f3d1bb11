// What the core sends the page (src/web/FormView.cpp writes it): the controls of a form and
// the menu items, as plain data.

// A font: name, height in pixels, colour (#rrggbb), style bits (1 bold, 2 italic,
// 4 underline, 8 strike-out).
export type FontData = [string, number, string, number];

export interface ControlData {
  k: "lbl" | "img" | "btn" | "bar";
  n: string; // the control's name in the core ("LblMsg", "ImgLeaf12", ...)
  v: number; // visible
  x: number;
  y: number;
  w: number;
  h: number;
  // labels
  t?: string; // caption; a carriage return breaks the line
  f?: FontData;
  bg?: string;
  tr?: number; // see-through (labels: no background; images: the bottom-left colour)
  al?: number; // 0 left, 1 right, 2 centre
  ww?: number; // word wrap
  as?: number; // sizes to its text
  // images
  p?: string; // picture file name, "" for none
  st?: number; // stretched into its box, keeping proportions
  ln?: [number, number, number, number][]; // 1-pixel black lines, the end point left out
  // buttons
  en?: number;
  // progress bar
  min?: number;
  max?: number;
  pos?: number;
}

// The controls that changed: [index in the stacking order, control]. full: the list is
// complete and replaces the old one.
export interface ControlChanges {
  full: boolean;
  c: [number, ControlData][];
}

export interface MenuItemData {
  n: string; // "G1", "T1", ...
  t: string; // caption with its Alt key marked by "&", "-" for a separator
  c: number; // checked
  e: number; // enabled
  r: number; // one of a radio group
  ci: number; // a check mark of its own
}

export interface PresentMessage {
  controls: ControlChanges | null;
  menu: MenuItemData[] | null;
}
