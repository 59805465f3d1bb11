// The first frame. A classic script, not a module: build-web.sh writes it into index.html
// right after the game area, so that it runs while the page is still being read, before any
// module. It fits the game area to the window, draws the background on #board as soon as it
// has come, and only after that frame asks for the page's modules and the core (which would
// otherwise take the page's thread first) and shows the page's text. The modules then go on
// from here with the same rules and the same canvas: main.ts calls layout() whenever the
// window changes, and keeps the picture size chosen here.
//
// The first frame always shows the background in its designed size, whose request the page's
// head has already sent (build-web.sh writes the preload in). Its @2x drawing, four times the
// pixels, took 40–60 ms more to decode before a canvas could draw it; when the board is shown
// larger than designed, main.ts loads the @2x drawing with the other pictures, and it takes the
// designed one's place long before the core has drawn the title.

interface MojimoriFirst {
  // Fits the game area to what the window leaves beside the menus and the touch keys; the
  // scale (designed pixels to CSS pixels).
  layout(): number;
  // Whether the board is shown larger than designed (a high-density screen or scaled up):
  // then every picture is taken in its @2x drawing. Chosen once, at the first layout.
  sharp: boolean;
  // The background in its designed size (already on the board), or null when it did not come.
  background: Promise<HTMLImageElement | null>;
}

interface Window {
  mojimoriFirst?: MojimoriFirst;
}

(() => {
  // The page's modules and the core, asked for once the background is on the screen (or did
  // not come): the modules' list comes from build-web.sh too.
  const startModules = () => {
    const head = document.head;
    const link = (rel: string, href: string, as?: string) => {
      const l = document.createElement("link");
      l.rel = rel;
      l.href = href;
      if (as) l.as = as;
      if (as === "fetch") l.crossOrigin = "anonymous";
      head.appendChild(l);
    };
    link("preload", "mojimori.wasm", "fetch");
    link("preload", "mojimori.js", "script");
    const modules = JSON.parse(document.getElementById("modules")?.textContent ?? "[]") as string[];
    for (const m of modules) link("modulepreload", m);
    const main = document.createElement("script");
    main.type = "module";
    main.src = "js/main.js";
    document.body.appendChild(main);
  };

  // The page's text, held back until the board is on the screen (index.html's class
  // "starting", style.css).
  const reveal = () => document.documentElement.classList.remove("starting");

  try {
    const FORM_WIDTH = 740;
    const FORM_HEIGHT = 500;
    const BACKGROUND = "Haikei.bmp";
    const byId = (id: string) => document.getElementById(id) as HTMLElement;
    const stage = byId("stage");
    const box = byId("stage-box");
    const play = byId("play");
    const canvas = byId("board") as HTMLCanvasElement;
    stage.style.width = canvas.style.width = `${FORM_WIDTH}px`;
    stage.style.height = canvas.style.height = `${FORM_HEIGHT}px`;

    // The touch keys show on a device with a coarse pointer, or with ?touch=1 (main.ts adds
    // them after a first touch too).
    if (new URLSearchParams(location.search).get("touch") === "1" || matchMedia("(any-pointer: coarse)").matches) {
      document.body.classList.add("touch");
    }

    // Fits the board into #play, with the touch keys (once a touch is seen) beside it in
    // landscape, and, while the board is shown smaller than designed (its hint then under 12
    // CSS pixels), the hint once more in #hint-strip at a readable size beside it. A tablet
    // held upright shows the board across the whole width at the top, the keys in a row at
    // the bottom, where the thumbs are, grown with the width, and between them the hint in
    // large type: the height the board cannot use (its shape is fixed) goes to these. A phone
    // held upright would show the board too small to play: #turn asks to turn it (body.turn).
    const KEY_SIDE = 92; // a touch key's column beside the board
    const STRIP_SIDE = 150; // the hint beside the board
    const STRIP_BELOW = 64; // the hint below the board, at the least
    // The touch keys' size (style.css's --key-size): 80 CSS pixels beside the board, a sixth
    // of the width in a row below it, within these.
    const KEY = 80, KEY_ROW_MAX = 140;
    const KEY_GAP = 12; // around the row of keys
    const strip = document.getElementById("hint-strip");
    const keyLeft = byId("touch-left");
    const keyRight = byId("touch-right");
    const place = (e: HTMLElement, x: number, y: number, w: number, h: number) => {
      Object.assign(e.style, { left: `${Math.floor(x)}px`, top: `${Math.floor(y)}px`,
        width: `${Math.floor(w)}px`, height: `${Math.floor(h)}px` });
    };
    const layout = (): number => {
      const body = document.body;
      const touch = body.classList.contains("touch");
      const width = play.clientWidth, height = play.clientHeight;
      const portrait = touch && height > width;
      body.classList.toggle("portrait", portrait);
      body.classList.toggle("turn", portrait && width < 600);
      const fit = (w: number, h: number) => Math.max(0.2, Math.min(w / FORM_WIDTH, h / FORM_HEIGHT));
      if (portrait) {
        const key = Math.round(Math.min(KEY_ROW_MAX, Math.max(KEY, width / 6)));
        const keysH = key + 2 * KEY_GAP;
        const shown = strip !== null;
        const scale = fit(width, height - keysH - (shown ? STRIP_BELOW : 0));
        body.classList.toggle("hint-strip", shown);
        body.style.setProperty("--key-size", `${key}px`);
        const boardW = FORM_WIDTH * scale, boardH = FORM_HEIGHT * scale;
        stage.style.transform = `scale(${scale})`;
        // Board and keys apart only by the strip; on a screen too low for the strip's least
        // height the whole stands in the middle.
        const rest = height - boardH - keysH;
        const top = shown ? 0 : Math.max(0, rest / 2);
        const left = (width - boardW) / 2;
        place(box, left, top, boardW, boardH);
        if (strip && shown) place(strip, 0, boardH, width, Math.max(0, rest));
        const keysTop = shown ? height - keysH : top + boardH;
        place(keyLeft, 0, keysTop, width / 2, keysH);
        place(keyRight, width / 2, keysTop, width / 2, keysH);
        return scale;
      }
      body.style.removeProperty("--key-size");
      const keysW = touch ? 2 * KEY_SIDE : 0;
      let scale = fit(width - keysW, height);
      const small = touch && scale < 1 && strip !== null;
      if (small) scale = fit(width - keysW - STRIP_SIDE, height);
      body.classList.toggle("hint-strip", small);
      // Placed by its exact size (the canvas's), shown in whole pixels (the box's).
      const boardW = FORM_WIDTH * scale, boardH = FORM_HEIGHT * scale;
      stage.style.transform = `scale(${scale})`;
      const stripW = small ? Math.min(240, width - keysW - boardW) : 0;
      const total = keysW + boardW + stripW;
      const left = (width - total) / 2 + keysW / 2;
      const top = (height - boardH) / 2;
      place(box, left, top, boardW, boardH);
      if (strip && small) place(strip, left + boardW, top, stripW, boardH);
      place(keyLeft, left - keysW / 2, 0, keysW / 2, height);
      place(keyRight, left + boardW + stripW, 0, keysW / 2, height);
      return scale;
    };
    const scale = layout();
    const sharp = scale * (window.devicePixelRatio || 1) > 1.01;
    // As many pixels as the screen shows, but no more than the designed size: the first
    // drawing on a canvas makes all its pixels on the page's thread, which took 13–22 ms at a
    // 1024 × 720 window's 1021 × 690. render.ts's FormCanvas gives it the screen's pixels once
    // the modules run, and draws the background again there.
    const pixels = Math.min(1, Math.max(0.25, scale * (window.devicePixelRatio || 1)));
    canvas.width = Math.round(FORM_WIDTH * pixels);
    canvas.height = Math.round(FORM_HEIGHT * pixels);
    // Made while the picture is still on its way. The same transform and smoothing as
    // render.ts draws the form with.
    const context = canvas.getContext("2d");
    if (context) {
      context.setTransform(pixels, 0, 0, pixels, 0, 0);
      context.imageSmoothingEnabled = true;
      context.imageSmoothingQuality = "high";
    }

    // The list of pictures build-web.sh wrote into the page.
    const media = JSON.parse(byId("media").textContent ?? "{}") as
      { pictures?: Array<{ name: string; file: string; file2x?: string }> };
    const listed = (media.pictures ?? []).find((p) => p.name === BACKGROUND);

    const background = new Promise<HTMLImageElement | null>((done) => {
      if (!listed) {
        done(null);
        return;
      }
      const image = new Image();
      image.fetchPriority = "high";
      // Drawn at once: the picture is decoded as the frame is drawn, as an image element's
      // would be.
      let drawn = false;
      const draw = () => {
        if (drawn) return;
        drawn = true;
        context?.drawImage(image, 0, 0, FORM_WIDTH, FORM_HEIGHT);
        done(image);
      };
      image.addEventListener("load", draw);
      image.addEventListener("error", () => done(null));
      image.src = `data/${listed.file}`;
      // The head's preload has mostly brought the picture by now, and then it is there at
      // once: drawn here, it is in the page's very first frame, not in one after its load
      // event (which waited for the rest of the page to be read and a frame to be drawn
      // without it, 40–60 ms).
      if (image.complete && image.naturalWidth > 0) draw();
    });
    // The frame after the drawing's frame shows the board; the page's text (the loading
    // notice, the keys' description for screen readers) comes a frame later, so that the
    // board's first frame does not wait for the text's fonts and layout.
    const nextFrame = () => new Promise((frame) => requestAnimationFrame(frame));
    void background.then(nextFrame).then(startModules).then(nextFrame).then(reveal);

    window.mojimoriFirst = { layout, sharp, background };
  } catch (error) {
    // The modules start without it, and say what went wrong.
    console.error(error);
    reveal();
    startModules();
  }
})();
