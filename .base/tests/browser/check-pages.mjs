// Opens Seqdock's pages in headless Chromium: the filled web search forms (their first text
// area holds the FASTA text, a hostile name stays text and runs nothing) and the help page
// (check-tools.mjs checks the local sequence tools). No network is used.
// Usage: node check-pages.mjs FILLED_FOLDER APP_FOLDER; FILLED_FOLDER holds expectations.json.
import { chromium } from "playwright-core";
import { readFileSync } from "node:fs";
import { pathToFileURL } from "node:url";
import path from "node:path";

const [filledDir, appDir] = process.argv.slice(2);
const failures = [];
const check = (ok, what) => {
  if (!ok) failures.push(what);
  console.log((ok ? "PASS " : "FAIL ") + what);
};
const url = (dir, file) => pathToFileURL(path.join(dir, file)).href;

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || "chromium",
  // Root in CI has no sandbox; containers often have a small /dev/shm.
  args: ["--no-sandbox", "--disable-dev-shm-usage"],
});
try {
  const context = await browser.newContext();
  await context.route(/^(?!file:)/, (route) => route.abort());
  const page = await context.newPage();
  const dialogs = [];
  page.on("dialog", (d) => { dialogs.push(d.message()); d.dismiss(); });

  const expectations = JSON.parse(readFileSync(path.join(filledDir, "expectations.json"), "utf8"));
  // What each form must hand to NCBI's web BLAST page on submit.
  const submitted = {
    "blastp.mht": { PROGRAM: "blastp" },
    "blastn.mht": { PROGRAM: "blastn" },
    "blastx.mht": { PROGRAM: "blastx" },
    "tblastn.mht": { PROGRAM: "tblastn" },
    "tblastx.mht": { PROGRAM: "tblastx" },
    "PSI_PHI-Blast.mht": { PROGRAM: "blastp", RUN_PSIBLAST: "on", BLAST_PROGRAMS: "psiBlast" },
  };
  let ncbiRequest = null;
  await page.route("https://blast.ncbi.nlm.nih.gov/**", (route) => {
    ncbiRequest = route.request().url();
    route.fulfill({ contentType: "text/html", body: "<title>NCBI</title>" });
  });
  for (const { file, form, value, standalone } of expectations) {
    dialogs.length = 0;
    await page.goto(url(filledDir, file));
    const got = await page.$eval("textarea", (t) => t.value);
    // A text area's value has LF line ends; the submitted form turns them into CR LF again.
    check(got === value.replace(/\r\n/g, "\n"), `${file}: first text area holds ${JSON.stringify(value)}`);
    const injected = await page.evaluate(() => window.__injected === true);
    check(!injected && dialogs.length === 0, `${file}: no script from the query ran`);
    const counts = await page.evaluate(() => [
      document.querySelectorAll("textarea").length, document.scripts.length,
      document.querySelectorAll("[onfocus],[autofocus]").length]);
    check(counts.join() === (standalone ? "2,0,0" : "1,0,0"), `${file}: the query added no element or attribute`);

    if (standalone) {
      const shown = await page.evaluate(() => [
        [...document.images].every((i) => i.complete && i.naturalWidth > 0),
        [...document.styleSheets].some((sheet) => [...sheet.cssRules].some((r) => r.selectorText === "textarea"))]);
      check(shown.join() === "true,true", `${file}: the saved page's image and style sheet show without a network`);
      continue;
    }
    if (value === "" || file.startsWith("hostile")) continue;
    ncbiRequest = null;
    await Promise.all([page.waitForURL(/^https:\/\/blast\.ncbi\.nlm\.nih\.gov\//), page.click("button[type=submit]")]);
    const params = new URL(ncbiRequest).searchParams;
    const wanted = { PAGE_TYPE: "BlastSearch", ...submitted[form], QUERY: value };
    const wrong = Object.entries(wanted).filter(([k, v]) => params.get(k) !== v).map(([k]) => k);
    check(wrong.length === 0, `${file}: submit opens NCBI's ${form} search with the query` +
          (wrong.length ? ` (wrong: ${wrong.join(", ")} in ${ncbiRequest})` : ""));
  }
  // PHI-BLAST on the same page: its program choice and pattern go along with the query.
  await page.goto(url(filledDir, "PSI_PHI-Blast.html"));
  await page.check("input[value=phiBlast]");
  await page.fill("#phi", "[LIVMF]-G-E-x-[GAS]");
  await Promise.all([page.waitForURL(/^https:\/\/blast\.ncbi\.nlm\.nih\.gov\//), page.click("button[type=submit]")]);
  const phi = new URL(ncbiRequest).searchParams;
  check(phi.get("BLAST_PROGRAMS") === "phiBlast" && phi.get("PHI_PATTERN") === "[LIVMF]-G-E-x-[GAS]" &&
        phi.get("PROGRAM") === "blastp" && phi.get("QUERY").startsWith(">"), "PHI-BLAST submit carries its pattern");

  // The help page: every picture loads and every link inside the page has its target.
  await page.goto(url(path.join(appDir, "help"), "help.html"));
  const broken = await page.$$eval("img", (imgs) =>
    imgs.filter((i) => !i.complete || i.naturalWidth === 0).map((i) => i.getAttribute("src")));
  check(broken.length === 0, `help page pictures load${broken.length ? " (broken: " + broken.join(", ") + ")" : ""}`);
  const dangling = await page.$$eval("a[href^='#']", (links) =>
    links.map((a) => a.getAttribute("href").slice(1)).filter((id) => !document.getElementById(id)));
  check(dangling.length === 0, `help page links have targets${dangling.length ? " (missing: " + dangling.join(", ") + ")" : ""}`);
} finally {
  await browser.close();
}
if (failures.length) {
  console.error(`${failures.length} check(s) failed`);
  process.exit(1);
}
