// Times the local sequence tools on one 5 Mbp record in headless Chromium, opened from file://
// as Seqdock opens them: from the click to the first frame drawn after the result is in the
// page, and the longest the page went without running its timers meanwhile.
// Usage: node bench/sms/sms-pages.mjs [APP_FOLDER] [BASES] [RUNS]
import { createRequire } from "node:module";
import { pathToFileURL, fileURLToPath } from "node:url";
import path from "node:path";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const require = createRequire(path.join(root, "tests/browser/package.json"));
const { chromium } = require("playwright-core");

const appDir = path.resolve(process.argv[2] || path.join(root, "appfolder"));
const bases = Number(process.argv[3] || 5_000_000);
const runs = Number(process.argv[4] || 5);

// A fixed pseudo-random record in lines of 60.
let state = 12345;
const letters = "ACGT";
const seq = new Array(bases);
for (let i = 0; i < bases; ++i) {
  state = (state * 1103515245 + 12345) >>> 0;
  seq[i] = letters[state >>> 30];
}
const lines = [">bench 5 Mbp"];
for (let i = 0; i < bases; i += 60) lines.push(seq.slice(i, i + 60).join(""));
const fasta = lines.join("\n") + "\n";

const cases = [
  ["revcomp.html", "reverse complement", null],
  ["reformat.html", "reformat to FASTA, width 60", null],
  ["composition.html", "composition", null],
  ["translate.html", "translation, six frames", null],
  ["translate.html", "translation, frame +1", async (page) => page.selectOption("#frame", "1")],
];

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  args: ["--no-sandbox", "--disable-dev-shm-usage"],
});
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
try {
  const page = await browser.newPage();
  console.log(`${bases} bases, ${runs} runs each; median (min-max) in ms`);
  for (const [file, what, prepare] of cases) {
    const times = [];
    const stalls = [];
    let worker = "";
    for (let run = 0; run < runs; ++run) {
      await page.goto(pathToFileURL(path.join(appDir, "bin", "sms2", file)).href);
      // The pasted text is drawn before the clock starts, as it would be when the user clicks.
      await page.evaluate(async (text) => {
        document.getElementById("input").value = text;
        for (let i = 0; i < 3; ++i) await new Promise((r) => requestAnimationFrame(() => setTimeout(r, 0)));
      }, fasta);
      if (prepare) await prepare(page);
      const [ms, stall, usedWorker] = await page.evaluate(() => new Promise((resolve) => {
        let last = performance.now();
        let worst = 0;
        const tick = setInterval(() => {
          const now = performance.now();
          worst = Math.max(worst, now - last);
          last = now;
        }, 5);
        const start = performance.now();
        new MutationObserver((_, observer) => {
          if (document.body.dataset.state !== "done") return;
          observer.disconnect();
          requestAnimationFrame(() => setTimeout(() => {
            clearInterval(tick);
            resolve([performance.now() - start, worst, document.body.dataset.worker]);
          }, 0));
        }).observe(document.body, { attributes: true });
        document.getElementById("run").click();
      }));
      times.push(ms);
      stalls.push(stall);
      worker = usedWorker;
    }
    const fmt = (xs) => `${median(xs).toFixed(0)} (${Math.min(...xs).toFixed(0)}-${Math.max(...xs).toFixed(0)})`;
    console.log(`${what.padEnd(30)} done ${fmt(times).padEnd(16)} longest stall ${fmt(stalls).padEnd(16)} worker: ${worker}`);
  }
} finally {
  await browser.close();
}
