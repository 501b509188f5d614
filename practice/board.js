// The practice board: a local page that plays like Runeblitz and shows the
// game screen pixel for pixel as Quillrush expects it. Every picture comes
// from art.js (made by tools/make_art.py with the program's own bitmaps), and
// the whole screen is drawn into one pixel buffer, so nothing is smoothed or
// colour-shifted on the way to the screen.
//
// Query parameters (all optional):
//   letters=  ten letters, tile 0 first (row layout: space or " = empty place)
//   layout=   regular | easy | row        row=  1 | 2 | 3 (row layout position)
//   seconds=  round length                seed= letters of later rounds
//   ok=       seconds until the OK box    strict=1  only listed words count
//   log=      http://127.0.0.1:PORT/PATH  one JSON POST per event (loopback only)
//   downs=1   also log every mouse press on the board, wherever it lands
//   drawing=  pixelated (default) | smooth: how the browser scales the canvas
//             at a display scale or page zoom other than 100 %
//
// Without strict=1 every chain of two or more touching tiles is accepted, so
// tests and demos need no word list; with it a word must have three letters
// or more, be on the built-in list and not be found twice in a round.
'use strict';

(function () {
  const params = new URLSearchParams(window.location.search);

  // ---------------------------------------------------------------- geometry
  // Everything is placed relative to the anchor marker's centre (ax, ay).
  const EASY_LEFT = [-441, -371, -301, -476, -406, -336, -266, -439, -369, -299];
  const THREE_ROW_TOP = [117, 117, 117, 200, 200, 200, 200, 280, 280, 280];
  const REGULAR_SHIFT = -38;
  const ROW_SHIFT = { 1: [0, 0], 2: [-136, 134], 3: [10, 274] };
  const ROW_SUBMIT_Y = { 1: 118, 2: 254, 3: 400 };
  const EASY_HIDDEN = [2, 6, 9];
  const ADJACENT = [
    [1, 3, 4], [0, 2, 4, 5], [1, 5, 6], [0, 4, 7], [1, 0, 3, 5, 7, 8],
    [1, 2, 4, 6, 8, 9], [2, 5, 9], [3, 4, 8], [4, 5, 7, 9], [5, 6, 8],
  ];
  // The game panel around the anchor; the page centres it horizontally.
  const PANEL = { left: -620, top: -100, right: 30, bottom: 448 };
  const PANEL_MARGIN_TOP = 10;

  function tileRects(layout, rowPosition) {
    const rects = [];
    for (let i = 0; i < 10; ++i) {
      if (layout === 'row') {
        const [dx, dy] = ROW_SHIFT[rowPosition];
        const left = dx - 463 + 45 * i;
        rects.push({ left, top: dy + 9, right: left + 41, bottom: dy + 46 });
      } else {
        const left = EASY_LEFT[i] + (layout === 'regular' ? REGULAR_SHIFT : 0);
        rects.push({ left, top: THREE_ROW_TOP[i], right: left + 45, bottom: THREE_ROW_TOP[i] + 40 });
      }
    }
    return rects;
  }

  function submitPoint(layout, rowPosition) {
    return layout === 'row' ? [-352, ROW_SUBMIT_Y[rowPosition]] : [-376, 373];
  }

  // ------------------------------------------------------------------ colours
  const C = {
    page: [24, 28, 48],
    panel: [36, 52, 96],
    panelEdge: [70, 90, 150],
    badge: [20, 20, 30],
    text: [230, 232, 240],
    dim: [150, 160, 190],
    good: [120, 220, 140],
    bad: [240, 130, 120],
    tile: [240, 228, 196],
    tileEdge: [196, 170, 120],
    tileChosen: [255, 218, 130],
    rowTile: [250, 244, 230],
    rowTileEdge: [170, 150, 120],
    button: [64, 96, 170],
    buttonEdge: [150, 180, 240],
    box: [232, 236, 244],
    boxEdge: [90, 100, 130],
    boxText: [30, 40, 70],
  };
  // Letter pixels stray from the key colour by up to 8 in each channel, as
  // the game's do; the two-colour reduction has to bring them back.
  const JITTER = [
    [0, 0, 0], [8, 8, -8], [-8, 8, 8], [8, 0, 8], [-8, -8, -8], [5, 3, -6],
    [-3, 7, 2], [7, -4, 5], [-6, 2, -7], [2, 8, 0], [-8, 5, 6], [4, -8, 8],
  ];

  // ------------------------------------------------------------- pixel buffer
  const canvas = document.getElementById('board');
  // At a display scale or page zoom other than 100 % the browser scales the
  // canvas: by repeating pixels (pixelated) or by blending them (smooth), as
  // a real web game may be drawn either way.
  canvas.style.imageRendering = params.get('drawing') === 'smooth' ? 'auto' : 'pixelated';
  const ctx = canvas.getContext('2d', { alpha: false });
  let frame = null;
  let pixels = null;

  function resize() {
    const width = Math.max(1, window.innerWidth);
    const height = Math.max(1, window.innerHeight);
    canvas.width = width;
    canvas.height = height;
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    frame = ctx.createImageData(width, height);
    pixels = frame.data;
  }

  function fill(x, y, w, h, colour) {
    const x0 = Math.max(0, x), y0 = Math.max(0, y);
    const x1 = Math.min(frame.width, x + w), y1 = Math.min(frame.height, y + h);
    for (let yy = y0; yy < y1; ++yy) {
      let o = (yy * frame.width + x0) * 4;
      for (let xx = x0; xx < x1; ++xx, o += 4) {
        pixels[o] = colour[0]; pixels[o + 1] = colour[1]; pixels[o + 2] = colour[2]; pixels[o + 3] = 255;
      }
    }
  }

  function put(x, y, r, g, b) {
    if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return;
    const o = (y * frame.width + x) * 4;
    pixels[o] = r; pixels[o + 1] = g; pixels[o + 2] = b; pixels[o + 3] = 255;
  }

  function box(x, y, w, h, face, edge) {
    fill(x, y, w, h, edge);
    fill(x + 1, y + 1, w - 2, h - 2, face);
  }

  function blit(picture, x, y) {
    for (let row = 0; row < picture.h; ++row) {
      const line = picture.rows[row];
      for (let col = 0; col < picture.w; ++col) {
        const c = picture.palette[parseInt(line[col], 36)];
        put(x + col, y + row, c[0], c[1], c[2]);
      }
    }
  }

  function clamp(v) { return v < 0 ? 0 : v > 255 ? 255 : v; }

  function drawLetter(drawing, x, y, key, salt) {
    for (let row = 0; row < drawing.h; ++row) {
      const line = drawing.rows[row];
      for (let col = 0; col < drawing.w; ++col) {
        if (line[col] !== '#') continue;
        const j = JITTER[(col * 3 + row * 5 + salt * 7) % JITTER.length];
        put(x + col, y + row, clamp(key[0] + j[0]), clamp(key[1] + j[1]), clamp(key[2] + j[2]));
      }
    }
  }

  function textWidth(text) {
    let w = 0;
    for (let i = 0; i < text.length; ++i) {
      if (i) w += 1;
      const g = ART.font.glyphs[text[i]];
      w += text[i] === ' ' || !g ? ART.font.space : g[0].length;
    }
    return w;
  }

  function drawText(text, x, y, colour) {
    for (let i = 0; i < text.length; ++i) {
      if (i) x += 1;
      const g = ART.font.glyphs[text[i]];
      if (text[i] === ' ' || !g) { x += ART.font.space; continue; }
      for (let row = 0; row < g.length; ++row)
        for (let col = 0; col < g[row].length; ++col)
          if (g[row][col] === '#') put(x + col, y + row, colour[0], colour[1], colour[2]);
      x += g[0].length;
    }
  }

  // -------------------------------------------------------------- event log
  // Events go out one after another, so the receiver sees them in order.
  let logUrl = null;
  let logQueue = Promise.resolve();
  (function setUpLog() {
    const raw = params.get('log');
    if (!raw) return;
    let url;
    try { url = new URL(raw); } catch (e) { return; }
    const loopback = ['127.0.0.1', 'localhost', '[::1]'];
    if (url.protocol === 'http:' && loopback.includes(url.hostname)) logUrl = url.href;
  })();

  function log(event) {
    if (!logUrl) return;
    const body = JSON.stringify(event);
    logQueue = logQueue.then(() => fetch(logUrl, {
      method: 'POST', mode: 'no-cors', cache: 'no-store',
      headers: { 'Content-Type': 'text/plain' }, body,
    }).catch(() => {}));
  }

  // ------------------------------------------------------------------ letters
  function makeRandom(seed) {
    let a = seed >>> 0;
    return function () {  // mulberry32
      a = (a + 0x6D2B79F5) >>> 0;
      let t = a;
      t = Math.imul(t ^ (t >>> 15), t | 1);
      t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
      return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
    };
  }

  const WORDS = (
    'ACE ACT AGE AID AIM AIR ALE ANT APE ARC ARE ARM ART ATE BAD BAG BAN BAR BAT BED BET BIG BIN BIT ' +
    'BOG BOX BUD BUG BUN BUS BUT CAB CAN CAP CAR CAT COD COG CON COT COW CUB CUP CUT DEN DIG DIN DOE DOG ' +
    'DOT DRY DUE EAR EAT EEL EGG END ERA EVE FAN FAR FAT FED FEW FIG FIN FIT FOG FOR FUN GAP GAS GEL GET ' +
    'GIN GOT GUM GUT HAM HAT HEN HER HID HIM HIP HIS HIT HOT HUG HUT ICE INK ION IRE JAM JAR JAW JET JOB ' +
    'JOG JOT JOY KEG KEY KID KIN KIT LAB LAD LAP LAW LAY LED LEG LET LID LIE LIP LIT LOG LOT LOW MAD MAN ' +
    'MAP MAT MEN MET MIX MOB MOP MUD NAP NET NEW NIT NOD NOR NOT NOW NUT OAK OAR OAT ODE OIL ONE ORE OUR ' +
    'OUT OWL OWN PAN PAT PEA PEN PET PIE PIG PIN PIT POD POT PUN PUT RAG RAN RAT RAW RED RIB RID RIM RIP ' +
    'ROD ROT ROW RUB RUG RUN RUT SAD SAT SAW SEA SET SEW SIN SIP SIT SON SOT SUN TAB TAN TAP TAR TEA TEN ' +
    'TIE TIN TIP TOE TON TOP TOT TOW TOY TUB TUG URN USE VAN VAT VET WAR WAS WET WIN WIT WON YAK YAM YES ' +
    'YET ZAP ZIP ' +
    'ANTS BEAR BIRD BOAT CAKE CARD CART COAT CORN DART DEAR DINE DOTE EARN EAST EDIT FARM FAST FIRE GATE ' +
    'GOAT HEAT HINT HOLD IRON LAND LANE LATE LEAD LINE LION LOAD MAIN MEAT MINT NEAR NEST NOTE OATS ONCE ' +
    'PAIN PART RAIN RATE READ REST RIDE ROAD ROSE SAIL SALT SAND SEAT SNOW SORT STAR TEAR TIDE TIME TONE ' +
    'TRAIN STONE SLATE HEART OCEAN PLANT RIVER STORE TABLE TRADE LEARN NOTES STARE ' +
    'GARDEN PLANET SILVER STREAM ORANGE MOTHER LETTER WINTER ' +
    'TRAINED STORMED PLANETS LANTERN MINERAL ' +
    'CARNIVAL TRIANGLE'
  ).split(' ');
  const WORD_SET = new Set(WORDS);
  const VOWELS = 'AEIOU';
  const FREQUENT = 'EEEEEAAAAIIIOOOUNNNRRRTTTSSSLLDDGGBCCMMPPFHHVWYKJXQZ';

  function threeRowLetters(random) {
    for (;;) {
      const letters = [];
      for (let i = 0; i < 10; ++i) letters.push(FREQUENT[Math.floor(random() * FREQUENT.length)]);
      if (letters.filter((c) => VOWELS.includes(c)).length >= 3) return letters;
    }
  }

  function rowLetters(random) {
    const long = WORDS.filter((w) => w.length >= 6);
    const word = long[Math.floor(random() * long.length)].split('');
    for (let i = word.length - 1; i > 0; --i) {
      const j = Math.floor(random() * (i + 1));
      [word[i], word[j]] = [word[j], word[i]];
    }
    while (word.length < 10) word.push('"');
    return word;
  }

  function parseLetters(text, layout) {
    const letters = [];
    for (let i = 0; i < 10; ++i) {
      const c = i < text.length ? text[i].toUpperCase() : ' ';
      letters.push(c >= 'A' && c <= 'Z' ? c : layout === 'row' ? '"' : ' ');
    }
    return letters;
  }

  // -------------------------------------------------------------------- state
  function numberParam(name, fallback, min, max) {
    const v = Number(params.get(name));
    return params.has(name) && Number.isFinite(v) && v >= min && v <= max ? v : fallback;
  }

  const firstLayout = ['regular', 'easy', 'row'].includes(params.get('layout')) ? params.get('layout') : 'regular';
  const baseLayout = firstLayout === 'easy' ? 'easy' : 'regular';
  const roundSeconds = numberParam('seconds', 90, 1, 3600);
  const seed = Math.floor(numberParam('seed', 1, 0, 4294967295));
  const okAfter = numberParam('ok', null, 0, 3600);
  const strict = params.get('strict') === '1';
  const logDowns = params.get('downs') === '1';

  const state = {
    round: 0,
    layout: firstLayout,
    rowPosition: Math.floor(numberParam('row', 1, 1, 3)),
    letters: [],
    chain: [],
    words: [],
    score: 0,
    over: false,
    okVisible: false,
    okMessage: '',
    message: '',
    messageColour: C.text,
    endsAt: 0,
  };

  function startRound() {
    state.round += 1;
    const random = makeRandom(seed * 7919 + state.round);
    if (state.round === 1) {
      state.layout = firstLayout;
    } else if (state.round % 3 === 0) {
      state.layout = 'row';  // every third round is the bonus round
      state.rowPosition = 1 + Math.floor(random() * 3);
    } else {
      state.layout = baseLayout;
    }
    if (state.round === 1 && params.has('letters')) {
      state.letters = parseLetters(params.get('letters'), state.layout);
    } else {
      state.letters = state.layout === 'row' ? rowLetters(random) : threeRowLetters(random);
    }
    if (state.layout === 'easy') for (const i of EASY_HIDDEN) state.letters[i] = ' ';
    state.chain = [];
    state.words = [];
    state.over = false;
    state.message = state.layout === 'row' ? 'Bonus round: one word of all the letters' : '';
    state.messageColour = C.text;
    state.endsAt = performance.now() + roundSeconds * 1000;
    const event = { event: 'round', letters: state.letters.join(''), layout: state.layout };
    if (state.layout === 'row') event.row = state.rowPosition;
    log(event);
    if (state.round > 1 && state.layout === 'row') showOk('Bonus round! Press OK to start.');
    draw();
  }

  function showOk(text) {
    state.okVisible = true;
    state.okMessage = text;
    draw();
  }

  function tileShown(i) {
    if (state.layout === 'easy') return !EASY_HIDDEN.includes(i);
    if (state.layout === 'row') return state.letters[i] !== '"';
    return true;
  }

  function points(length) { return [0, 0, 1, 3, 5, 8][length] ?? 12; }

  function submit() {
    if (state.chain.length === 0) return;
    const tiles = state.chain.slice();
    const word = tiles.map((i) => state.letters[i]).join('');
    let accepted = !word.includes(' ') && tiles.length >= 2;
    if (strict) accepted = accepted && word.length >= 3 && WORD_SET.has(word) && !state.words.includes(word);
    log({ event: 'word', word, tiles, accepted });
    if (accepted) {
      state.words.push(word);
      state.score += points(word.length);
      state.message = word + ' +' + points(word.length);
      state.messageColour = C.good;
    } else {
      state.message = word + ' is not a word';
      state.messageColour = C.bad;
    }
    state.chain = [];
    draw();
  }

  function clickTile(i) {
    log({ event: 'tile', tile: i });
    if (state.chain.includes(i)) return;
    const last = state.chain[state.chain.length - 1];
    if (state.layout !== 'row' && last !== undefined && !ADJACENT[last].includes(i)) return;
    state.chain.push(i);
    draw();
  }

  // ------------------------------------------------------------------ drawing
  let ax = 0;
  let ay = 0;

  function place() {
    const width = PANEL.right - PANEL.left;
    const left = Math.max(0, Math.floor((frame.width - width) / 2));
    ax = left - PANEL.left;
    ay = PANEL_MARGIN_TOP - PANEL.top;
  }

  function at(rect) {
    return { x: ax + rect.left, y: ay + rect.top, w: rect.right - rect.left, h: rect.bottom - rect.top };
  }

  function secondsLeft() {
    return Math.max(0, Math.ceil((state.endsAt - performance.now()) / 1000));
  }

  function buttonRect(name) {
    const label = ART.labels[name];
    return { x: ax + label.at[0], y: ay + label.at[1], w: label.w, h: label.h };
  }

  function submitRect() {
    const [sx, sy] = submitPoint(state.layout, state.rowPosition);
    return { x: ax + sx - 40, y: ay + sy - 11, w: 80, h: 22 };
  }

  function okBoxRect() {
    return { x: ax - 520, y: ay - 62, w: 270, h: 88 };
  }

  function draw() {
    if (!frame) return;
    fill(0, 0, frame.width, frame.height, C.page);
    box(ax + PANEL.left, ay + PANEL.top, PANEL.right - PANEL.left, PANEL.bottom - PANEL.top, C.panel, C.panelEdge);

    // Title at the top; the changing score line at the foot of the panel,
    // below everything the program reads, so screenshots of the game area
    // do not depend on the clock.
    const left = ax + PANEL.left + 20;
    drawText('Runeblitz practice board', left, ay - 90, C.text);
    drawText(strict ? 'listed words only' : 'practice: any chain counts', left, ay - 76, C.dim);
    const time = secondsLeft();
    drawText('Round ' + state.round, left, ay + 430, C.text);
    drawText('Score ' + state.score, left + 80, ay + 430, C.text);
    drawText('Time ' + Math.floor(time / 60) + ':' + String(time % 60).padStart(2, '0'), left + 170, ay + 430, C.text);

    // The anchor marker sits in a dark badge, the only pixels of its colour.
    fill(ax - 8, ay - 7, 16, 14, C.badge);
    fill(ax - ART.anchor.w / 2, ay - ART.anchor.h / 2, ART.anchor.w, ART.anchor.h, ART.anchor.colour);

    if (state.layout === 'easy') blit(ART.labels.easy, ax + ART.labels.easy.at[0], ay + ART.labels.easy.at[1]);
    if (state.layout === 'row') blit(ART.labels.row, ax + ART.labels.row.at[0], ay + ART.labels.row.at[1]);

    // Found words, right of the tiles.
    drawText('Words', ax - 140, ay + 60, C.dim);
    state.words.slice(-19).forEach((w, k) => drawText(w, ax - 140, ay + 74 + 11 * k, C.text));

    if (state.over) {
      const r = { x: ax - 540, y: ay + 60, w: 380, h: 280 };
      box(r.x, r.y, r.w, r.h, C.box, C.boxEdge);
      drawText('Round over', r.x + 20, r.y + 20, C.boxText);
      drawText('Score ' + state.score + ', ' + state.words.length + ' words', r.x + 20, r.y + 36, C.boxText);
      const b = buttonRect('playagain');
      blit(ART.labels.playagain, b.x, b.y);
    } else {
      const set = ART.sets[state.layout === 'row' ? '2' : '1'];
      const rects = tileRects(state.layout, state.rowPosition);
      for (let i = 0; i < 10; ++i) {
        if (!tileShown(i)) continue;
        const r = at(rects[i]);
        const chosen = state.chain.includes(i);
        if (state.layout === 'row') box(r.x, r.y, r.w, r.h, chosen ? C.tileChosen : C.rowTile, C.rowTileEdge);
        else box(r.x, r.y, r.w, r.h, chosen ? C.tileChosen : C.tile, C.tileEdge);
        const drawing = set.letters[state.letters[i]];
        if (!drawing) continue;
        drawLetter(drawing, r.x + Math.floor((r.w - drawing.w) / 2), r.y + Math.floor((r.h - drawing.h) / 2),
          set.key, i);
      }
      const s = submitRect();
      box(s.x, s.y, s.w, s.h, C.button, C.buttonEdge);
      drawText('Enter', s.x + Math.floor((s.w - textWidth('Enter')) / 2), s.y + 7, C.text);
      const word = state.chain.map((i) => state.letters[i]).join('');
      drawText(word, ax - 600, ay + 392, C.text);
    }
    drawText(state.message, ax - 600, ay + 410, state.messageColour);

    if (state.okVisible) {
      const r = okBoxRect();
      box(r.x, r.y, r.w, r.h, C.box, C.boxEdge);
      drawText(state.okMessage, r.x + 14, r.y + 14, C.boxText);
      const b = buttonRect('ok');
      blit(ART.labels.ok, b.x, b.y);
    }
    ctx.putImageData(frame, 0, 0);
  }

  // ------------------------------------------------------------------- input
  function inside(r, x, y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

  canvas.addEventListener('mousedown', (e) => {
    if (e.button !== 0) return;
    const x = Math.floor(e.offsetX);
    const y = Math.floor(e.offsetY);
    // Tests compare these with the presses the X server delivered.
    if (logDowns) log({ event: 'down', x, y });
    if (state.okVisible) {  // the message box is modal
      if (inside(buttonRect('ok'), x, y)) {
        state.okVisible = false;
        log({ event: 'ok' });
        draw();
      }
      return;
    }
    if (state.over) {
      if (inside(buttonRect('playagain'), x, y)) {
        log({ event: 'playagain' });
        startRound();
      }
      return;
    }
    const rects = tileRects(state.layout, state.rowPosition);
    for (let i = 0; i < 10; ++i) {
      if (tileShown(i) && inside(at(rects[i]), x, y)) { clickTile(i); return; }
    }
    if (inside(submitRect(), x, y)) submit();
  });

  // N: a new board at once (the next round), for practice and for
  // measurements that need many boards in one window.
  window.addEventListener('keydown', (e) => {
    if ((e.key === 'n' || e.key === 'N') && !e.ctrlKey && !e.altKey && !e.metaKey) {
      startRound();
      state.okVisible = false;  // the new board is ready to play
      draw();
    }
  });

  // -------------------------------------------------------------------- clock
  let shownSeconds = -1;
  function tick() {
    if (!state.over && performance.now() >= state.endsAt) {
      state.over = true;
      state.chain = [];
      state.message = '';
      draw();
    }
    const s = secondsLeft();
    if (s !== shownSeconds) { shownSeconds = s; draw(); }
  }

  window.addEventListener('resize', () => { resize(); place(); draw(); });
  resize();
  place();
  startRound();
  setInterval(tick, 100);
  if (okAfter !== null) setTimeout(() => showOk('Time bonus! Press OK.'), okAfter * 1000);
})();
