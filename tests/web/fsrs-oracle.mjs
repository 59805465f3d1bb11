// The scheduler's oracle: ts-fsrs (the version pinned in package.json) run over a table of
// review histories, writing what it makes of each review (stability, difficulty, the days to
// the next review) to tests/core/data/fsrs_oracle.json, which tests/core/fsrs_test.cpp checks
// the game's own model against.
//
//   node tests/web/fsrs-oracle.mjs          writes the table
//   node tests/web/fsrs-oracle.mjs --check  fails when ts-fsrs no longer makes the committed one
//
// ts-fsrs is set up as the game schedules: whole days (no learning steps of minutes), the
// same-day rule on, no fuzz, desired retention 0.9, the default weights.
import { readFileSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createEmptyCard, fsrs, FSRSVersion } from 'ts-fsrs';

const here = dirname(fileURLToPath(import.meta.url));
const tablePath = join(here, '..', 'core', 'data', 'fsrs_oracle.json');
const pkg = JSON.parse(readFileSync(join(here, 'node_modules', 'ts-fsrs', 'package.json'), 'utf8'));

const scheduler = fsrs({
  enable_fuzz: false,
  enable_short_term: true,
  learning_steps: [],
  relearning_steps: [],
  request_retention: 0.9,
});

const DAY = 86400000;
const start = Date.UTC(2026, 0, 5, 12);  // noon UTC: whole days apart, never near midnight
const dateOf = (day) => new Date(start + day * DAY).toISOString().slice(0, 10);

// Histories as [days after the previous review, rating 1 Again .. 4 Easy].
const handMade = [
  { name: 'first Again', steps: [[0, 1]] },
  { name: 'first Hard', steps: [[0, 2]] },
  { name: 'first Good', steps: [[0, 3]] },
  { name: 'first Easy', steps: [[0, 4]] },
  { name: 'Good on its due days', steps: [[0, 3], [2, 3], [11, 3], [46, 3], [180, 3]] },
  { name: 'same day: Again, Good, Good', steps: [[0, 1], [0, 3], [0, 3]] },
  { name: 'same day: Good twice, then Good the next day', steps: [[0, 3], [0, 3], [1, 3]] },
  { name: 'same day on a strong memory', steps: [[0, 3], [3, 3], [14, 3], [0, 3], [0, 2], [0, 1]] },
  { name: 'lapse after a long interval', steps: [[0, 3], [3, 3], [14, 3], [60, 1], [1, 3], [3, 3]] },
  { name: 'overdue by far', steps: [[0, 3], [400, 3], [2000, 1], [1, 3]] },
  { name: 'early reviews', steps: [[0, 3], [1, 3], [1, 3], [1, 3], [1, 2]] },
  { name: 'Again every day', steps: [[0, 1], [1, 1], [1, 1], [1, 1], [1, 1]] },
  { name: 'Hard after Again', steps: [[0, 1], [1, 2], [2, 2], [5, 3]] },
  { name: 'ten years of Good', steps: [[0, 3], [2, 3], [10, 3], [40, 3], [150, 3], [500, 3], [1500, 3], [3000, 3]] },
];

// Seeded so that the table is the same at every run.
let seed = 20260105;
const next = () => {
  seed = (seed * 1103515245 + 12345) % 2147483648;
  return seed / 2147483648;
};
const drawn = [];
for (let h = 0; h < 40; ++h) {
  const steps = [[0, 1 + Math.floor(next() * 3)]];
  const n = 4 + Math.floor(next() * 14);
  for (let i = 1; i < n; ++i) {
    const gap = next() < 0.2 ? 0 : Math.floor(next() ** 2 * 90);
    const u = next();
    const rating = u < 0.2 ? 1 : u < 0.3 ? 2 : u < 0.95 ? 3 : 4;
    steps.push([gap, rating]);
  }
  drawn.push({ name: `drawn ${h + 1}`, steps });
}

const histories = [...handMade, ...drawn].map(({ name, steps }) => {
  let card = createEmptyCard(new Date(start));
  let day = 0;
  const reviews = steps.map(([gap, rating]) => {
    day += gap;
    const now = new Date(start + day * DAY);
    const { card: after } = scheduler.next(card, now, rating);
    card = after;
    return {
      date: dateOf(day),
      rating,
      stability: after.stability,
      difficulty: after.difficulty,
      interval: after.scheduled_days,
      due: after.due.toISOString().slice(0, 10),
    };
  });
  return { name, reviews };
});

const table = {
  made_by: `ts-fsrs ${pkg.version} (${FSRSVersion}), node tests/web/fsrs-oracle.mjs`,
  settings: 'no learning steps, short-term on, no fuzz, retention 0.9, default weights',
  histories,
};
const text = JSON.stringify(table, null, 1) + '\n';

if (process.argv.includes('--check')) {
  const committed = readFileSync(tablePath, 'utf8');
  if (committed !== text) {
    console.error(`${tablePath} is not what ts-fsrs ${pkg.version} makes; run node tests/web/fsrs-oracle.mjs`);
    process.exit(1);
  }
  console.log(`fsrs oracle: ${histories.length} histories agree with ts-fsrs ${pkg.version}`);
} else {
  writeFileSync(tablePath, text);
  console.log(`wrote ${tablePath}: ${histories.length} histories`);
}
