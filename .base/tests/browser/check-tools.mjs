// Checks the local sequence tools (bin/sms2) in headless Chromium, opened from file:// as Seqdock
// opens them, against EMBOSS run now on the same inputs: revseq, transeq, pepstats, compseq,
// infoseq and seqret. Where an EMBOSS program is missing its comparisons are skipped with the
// reason (under CI, where scripts/setup.sh installs EMBOSS, that is a failure).
// Usage: node check-tools.mjs APP_FOLDER
import { chromium } from "playwright-core";
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { pathToFileURL } from "node:url";
import path from "node:path";

const [appDir] = process.argv.slice(2);
const smsDir = path.join(appDir, "bin", "sms2");
const failures = [];
const skipped = [];
const check = (ok, what) => {
  if (!ok) failures.push(what);
  console.log((ok ? "PASS " : "FAIL ") + what);
};
const skip = (what, why) => {
  skipped.push(what);
  console.log(`SKIP ${what}: ${why}`);
};
const show = (x) => JSON.stringify(x);

// EMBOSS on a FASTA text: {ok, out, err}.
const work = mkdtempSync(path.join(tmpdir(), "sms-emboss-"));
const haveProgram = (name) => spawnSync(name, ["-version"], { encoding: "utf8" }).status === 0;
const have = Object.fromEntries(["revseq", "transeq", "pepstats", "compseq", "infoseq", "seqret"]
  .map((p) => [p, haveProgram(p)]));
let inputs = 0;
function emboss(program, fasta, args = []) {
  const file = path.join(work, `in${++inputs}.fa`);
  writeFileSync(file, fasta);
  const r = spawnSync(program, ["-sequence", file, "-auto", ...args], { encoding: "utf8" });
  return { ok: r.status === 0, out: r.stdout, err: r.stderr };
}
// Runs body when the EMBOSS program is here, else says why not.
async function withEmboss(program, what, body) {
  if (have[program]) return body();
  skip(what, `EMBOSS ${program} is not installed (Debian package emboss)`);
}

// FASTA text to [{name, seq}], lines joined.
function readFasta(text) {
  const records = [];
  for (const line of text.split("\n")) {
    if (line.startsWith(">")) records.push({ name: line.slice(1), seq: "" });
    else if (records.length) records[records.length - 1].seq += line.trim();
  }
  return records;
}
// The records of a FASTA text, each as its own FASTA text.
const splitRecords = (fasta) => fasta.split(/(?=^>)/m).filter((r) => r.startsWith(">"));

const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || "chromium",
  args: ["--no-sandbox", "--disable-dev-shm-usage"],
});
try {
  const context = await browser.newContext();
  await context.route(/^(?!file:)/, (route) => route.abort());
  const page = await context.newPage();
  const pageErrors = [];
  page.on("pageerror", (e) => pageErrors.push(e.message));

  // One run of a tool page: its output text and the notes it shows.
  async function tool(file, input, settings = {}) {
    const href = pathToFileURL(path.join(smsDir, file)).href;
    if (page.url() !== href) await page.goto(href);
    // Each run starts from the page's own choices.
    await page.evaluate(() => {
      for (const i of document.querySelectorAll("input")) i.type === "radio" ? (i.checked = i.defaultChecked) : (i.value = i.defaultValue);
      for (const s of document.querySelectorAll("select")) {
        const preset = [...s.options].findIndex((o) => o.defaultSelected);
        s.selectedIndex = preset < 0 ? 0 : preset;
      }
    });
    await page.evaluate((text) => { document.getElementById("input").value = text; }, input);
    for (const [selector, value] of Object.entries(settings)) {
      if (selector.startsWith("input[")) await page.check(selector);
      else if (selector === "#width") await page.fill(selector, String(value));
      else await page.selectOption(selector, String(value));
    }
    await page.evaluate(() => { delete document.body.dataset.state; });
    await page.click("#run");
    await page.waitForFunction(() => document.body.dataset.state !== "working" &&
      !document.getElementById("run").disabled);
    return {
      text: await page.textContent("#output"),
      notes: await page.$$eval("#messages li", (items) => items.map((i) => i.textContent)),
    };
  }

  // Reverse complement, reverse and complement against revseq, record by record: what revseq
  // refuses the page leaves out with a note. RNA stays RNA on the page (revseq writes T).
  const revcompCases = [
    ["gaps stay in place", ">t\nAC-GT--NNA\n"],
    ["IUPAC codes, case and '.' gaps", ">a\nAC.GT-tacgRYKMSWBDHVN\n"],
    ["X complements to N", ">x\nACGTXN\n"],
    ["several records and lines", ">one\nATGCRYNacg\n>two\nGATTACA\nGATTACA\n>three\nnnnACGT\n"],
    ["RNA", ">r\nAUGCCUrykm\n"],
    ["a protein is refused", ">p\nMKVLEF\n"],
    ["a protein among DNA", ">a\nACGT\n>p\nMKVLEFQ\n>c\nGGA\n"],
  ];
  const modes = [["rc", []], ["r", ["-nocomplement"]], ["c", ["-noreverse"]]];
  check((await tool("revcomp.html", ">t\nATGCRYNacg\n")).text === ">t reverse complement\ncgtNRYGCAT\n",
        "reverse complement of IUPAC codes and case");
  check((await tool("revcomp.html", ">r\nAUGC", { "input[value=c]": true })).text === ">r complement\nUACG\n",
        "complement of RNA stays RNA");
  check((await tool("revcomp.html", ">t\nAC-GT--NNA\n")).text === ">t reverse complement\nTNN--AC-GT\n",
        "reverse complement keeps gaps: AC-GT--NNA gives TNN--AC-GT");
  await withEmboss("revseq", "reverse complement against revseq", async () => {
    for (const [what, fasta] of revcompCases) {
      for (const [mode, args] of modes) {
        if (mode === "r" && /[Xx]/.test(fasta)) continue; // plain reverse keeps X; revseq reads it as N
        const got = await tool("revcomp.html", fasta, { [`input[value=${mode}]`]: true });
        const records = readFasta(got.text);
        const wrong = [];
        let k = 0;
        for (const one of splitRecords(fasta)) {
          const name = one.slice(1, one.indexOf("\n"));
          const e = emboss("revseq", one, ["-outseq", "stdout", "-notag", ...args]);
          if (!e.ok) {
            if (!got.notes.some((n) => n.includes(`"${name}" is not DNA or RNA`)) ||
                records.some((r) => r.name.startsWith(name + " ")))
              wrong.push(`${name}: revseq refuses it (${e.err.trim().split("\n")[0]}), the page did not`);
            continue;
          }
          let want = readFasta(e.out)[0].seq;
          if (/[Uu]/.test(one) && !/[Tt]/.test(one.slice(one.indexOf("\n")))) want = want.replace(/T/g, "U").replace(/t/g, "u");
          const r = records[k++];
          if (!r || r.seq !== want) wrong.push(`${name}: page ${show(r?.seq)}, revseq ${show(want)}`);
        }
        if (k !== records.length) wrong.push(`${records.length - k} extra record(s)`);
        check(wrong.length === 0, `revcomp (${mode}) as revseq: ${what}${wrong.length ? " (" + wrong.join("; ") + ")" : ""}`);
      }
    }
  });

  // Translation against transeq.
  const offered = await (async () => {
    await page.goto(pathToFileURL(path.join(smsDir, "translate.html")).href);
    return page.$$eval("#code option", (o) => o.map((x) => Number(x.value)));
  })();
  const wantedCodes = [1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 21, 22, 23, 24, 25];
  check(show(offered) === show(wantedCodes), `translate offers genetic codes ${wantedCodes.join(", ")} (offers ${offered.join(", ")})`);
  const frameOf = { 1: "1", 2: "2", 3: "3", "-1": "-1", "-2": "-2", "-3": "-3", forward: "F", reverse: "R", all: "6" };
  const translated = async (fasta, frame, code) =>
    readFasta((await tool("translate.html", fasta, { "#frame": frame, "#code": code })).text);

  const frames = (await tool("translate.html", ">t\nATGGCCATTGTAATGGGCCGCTGAAAGGGTGCCCGATAG")).text;
  check(frames.includes(">t frame +1\nMAIVMGR*KGAR*\n") && frames.includes(">t frame -1\nLSGTLSAAHYNGH\n") &&
        frames.includes(">t frame +3\nGHCNGPLKGCPIX\n") && frames.split(">").length === 7, "six-frame translation");

  // Codons with ambiguity codes that every expansion translates alike.
  const ambiguous = [["GCN", "A"], ["CGN", "R"], ["TTY", "F"], ["AAY", "N"], ["ATH", "I"], ["TAR", "*"],
                     ["NNN", "X"], ["TAY", "Y"], ["GGN", "G"], ["ACN", "T"], ["RAY", "X"]];
  {
    const fasta = ambiguous.map(([c]) => `>${c}\n${c}\n`).join("");
    const got = (await translated(fasta, "1", 1)).map((r) => r.seq);
    const want = ambiguous.map(([, a]) => a);
    check(show(got) === show(want), `ambiguous codons translate where every expansion agrees: ${show(got)}`);
    await withEmboss("transeq", "ambiguous codons against transeq", () => {
      const e = readFasta(emboss("transeq", fasta, ["-outseq", "stdout"]).out).map((r) => r.seq);
      check(show(e) === show(want), `transeq agrees on ${ambiguous.map(([c]) => c).join(" ")}: ${show(e)}`);
    });
  }

  // Every genetic code on all 3375 codons of IUPAC letters: an unambiguous codon as transeq
  // (or, for a code this EMBOSS lacks, as NCBI's gc.prt) translates it; an ambiguous one as
  // the one amino acid all its expansions give there, else X. (transeq itself differs on a
  // few ambiguous codons, such as YTN, which it makes L although TTT is F.)
  const IUPAC = "ACGTRYKMSWBDHVN";
  const EXPAND = { A: "A", C: "C", G: "G", T: "T", R: "AG", Y: "CT", K: "GT", M: "AC", S: "CG", W: "AT",
                   B: "CGT", D: "AGT", H: "ACT", V: "ACG", N: "ACGT" };
  const codons = [];
  for (const a of IUPAC) for (const b of IUPAC) for (const c of IUPAC) codons.push(a + b + c);
  const plain = codons.filter((c) => /^[ACGT]{3}$/.test(c));
  const gcPrt = "/usr/share/ncbi/data/gc.prt";
  function ncbiCode(id) {
    if (!existsSync(gcPrt)) return null;
    const text = readFileSync(gcPrt, "utf8");
    const m = new RegExp(`id ${id} ,\\s*ncbieaa\\s*"([^"]+)"`).exec(text);
    if (!m) return null;
    const order = "TCAG";
    return new Map(plain.map((c) => [c, m[1][order.indexOf(c[0]) * 16 + order.indexOf(c[1]) * 4 + order.indexOf(c[2])]]));
  }
  for (const id of wantedCodes) {
    let reference = null;
    let source = "transeq";
    if (have.transeq) {
      const e = emboss("transeq", `>p\n${plain.join("")}\n`, ["-outseq", "stdout", "-table", String(id)]);
      if (e.ok) {
        const protein = readFasta(e.out)[0].seq;
        reference = new Map(plain.map((c, i) => [c, protein[i]]));
      }
    }
    if (!reference) {
      reference = ncbiCode(id);
      source = "NCBI's gc.prt";
    }
    if (!reference) {
      skip(`genetic code ${id}`, have.transeq ? `transeq has no table ${id} and ${gcPrt} (Debian package ncbi-data) is missing`
                                              : "EMBOSS transeq is not installed (Debian package emboss)");
      continue;
    }
    const got = (await translated(`>all\n${codons.join("")}\n`, "1", id))[0]?.seq ?? "";
    const wrong = [];
    codons.forEach((c, i) => {
      const aminos = new Set();
      for (const x of EXPAND[c[0]]) for (const y of EXPAND[c[1]]) for (const z of EXPAND[c[2]]) aminos.add(reference.get(x + y + z));
      const want = aminos.size === 1 ? [...aminos][0] : "X";
      if (got[i] !== want) wrong.push(`${c}: ${got[i]} not ${want}`);
    });
    check(got.length === codons.length && wrong.length === 0,
          `genetic code ${id} on every codon, as ${source}${wrong.length ? " (" + wrong.slice(0, 8).join(", ") + ")" : ""}`);
  }

  // Frames, lengths, partial codons, RNA, case, gaps, start codons and other codes.
  const allFrames = Object.keys(frameOf);
  const translateCases = [
    ["lengths 1 to 5", ">a\nA\n>b\nAC\n>c\nACG\n>d\nACGT\n>e\nACGTA\n", [1], allFrames],
    ["39, 40 and 41 bases", ">t\nATGGCCATTGTAATGGGCCGCTGAAAGGGTGCCCGATAG\n>u\nATGGCCATTGTAATGGGCCGCTGAAAGGGTGCCCGATAGC\n" +
      ">v\nTTGGCCATTGTAATGGGCCGCTGAAAGGGTGCCCGATAGGC\n", [1, 2, 11], allFrames],
    ["RNA, lower case and gaps", ">r\naugGCCuuu\n>g\nATG-GCC..ATTG\n", [1], ["all"]],
    ["alternative start codons", ">s\nTTGAAATAA\n>g\nGTGAAATGA\n>c\nCTGAGATAG\n>i\nATAAGGTGA\n", [1, 2, 4, 11, 22, 23], ["all"]],
    ["ambiguity codes", ">a\nGCNCGNTTYAAYATHTARGGNACNNNN\n", [1, 2, 9], ["1"]],
  ];
  await withEmboss("transeq", "translation against transeq", async () => {
    for (const [what, fasta, ids, frames] of translateCases) {
      const wrong = [];
      for (const id of ids) {
        for (const frame of frames) {
          const got = (await translated(fasta, frame, id)).map((r) => r.seq);
          const e = emboss("transeq", fasta, ["-outseq", "stdout", "-frame", frameOf[frame], "-table", String(id)]);
          const want = readFasta(e.out).map((r) => r.seq);
          if (show(got) !== show(want)) wrong.push(`frame ${frame}, code ${id}: page ${show(got)}, transeq ${show(want)}`);
        }
      }
      check(wrong.length === 0, `translate as transeq: ${what} (codes ${ids.join(", ")}; frames ${frames.join(", ")})` +
            (wrong.length ? ": " + wrong.slice(0, 3).join("; ") : ""));
    }
    const names = readFasta((await tool("translate.html", ">t\nATGAAA\n", { "#frame": "all", "#code": 1 })).text).map((r) => r.name);
    check(show(names) === show(["t frame +1", "t frame +2", "t frame +3", "t frame -1", "t frame -2", "t frame -3"]),
          `six frames named +1 to -3: ${show(names)}`);
    const protein = await tool("translate.html", ">p\nMKVLEF\n>d\nATGAAA\n");
    check(!emboss("transeq", ">p\nMKVLEF\n", ["-outseq", "stdout"]).ok && protein.notes.includes('"p" is not DNA or RNA; left out.') &&
          readFasta(protein.text).every((r) => r.name.startsWith("d ")), "translate refuses a protein with a note, as transeq refuses it");
  });

  // Protein composition against pepstats: length, weight, pI and counts. pepstats counts B as
  // D, Z as E and an inner "*" as X.
  const ubiquitin = "MQIFVKTLTGKTITLEVEPSDTIENVKAKIQDKEGIPPDQQRLIFAGKQLEDGRTLSDYNIQKESTLHLVLRLRGG";
  const proteinCases = [
    ["ubiquitin", ubiquitin],
    ["B, Z and X", "MKBZXVLDE"],
    ["a trailing stop", "MKVLAAG*"],
    ["stops inside", "MK*VL**"],
    ["gaps and lower case", "mk-VL..aHc"],
    ["every letter", "ACDEFGHIKLMNPQRSTVWYBZXUOJ"],
    ["charged residues", "DDDDEEKKKRRHHHCCYY"],
  ];
  const summary = async (seq, kind = "protein") => {
    const got = await tool("composition.html", `>s\n${seq}\n`, { [`input[value=${kind}]`]: true });
    const text = await page.textContent("#output .summary");
    const rows = await page.$$eval("#output table tr", (trs) => trs.slice(1).map((tr) => [...tr.cells].map((c) => c.textContent)));
    const number = (re) => Number((re.exec(text) || [])[1]);
    return { text, notes: got.notes, length: number(/Length: (\d+)/), weight: number(/weight: ([\d.]+) Da/),
             pI: number(/Isoelectric point: ([\d.]+)/), type: (/\((\w+)\)/.exec(text) || [])[1],
             counts: Object.fromEntries(rows.map(([k, n, p]) => [k, [Number(n), Number(p)]])) };
  };
  const mkv = await summary("MKV", "auto");
  check(mkv.length === 3 && mkv.type === "protein" && mkv.weight === 376.51, `protein length and weight (${mkv.text})`);
  const acgt = await summary("ACGT", "auto");
  check(acgt.length === 4 && acgt.type === "dna" && acgt.weight === 1173.84, `DNA length and weight (${acgt.text})`);
  const issueFigures = await summary(ubiquitin);
  check(Math.abs(issueFigures.pI - 7.01) <= 0.1 && issueFigures.weight === 8564.84, `ubiquitin: pI 7.01, 8564.84 Da (${issueFigures.text})`);
  const bzx = await summary("MKBZXVLDE");
  check(Math.abs(bzx.weight - 1095.98) <= 10.96, `MKBZXVLDE weighs 1095.98 Da within 1% (${bzx.text})`);
  await withEmboss("pepstats", "protein composition against pepstats", async () => {
    for (const [what, seq] of proteinCases) {
      const e = emboss("pepstats", `>s\n${seq}\n`, ["-outfile", "stdout"]).out;
      const value = (re) => Number((re.exec(e) || [])[1]);
      const want = { length: value(/Residues = (\d+)/), weight: value(/Molecular weight = ([\d.]+)/), pI: value(/Isoelectric Point = ([\d.]+)/) };
      const counts = Object.fromEntries([...e.matchAll(/^([A-Z]) = \S+\s+(\d+)\s+([\d.]+)/gm)].map((m) => [m[1], [Number(m[2]), Number(m[3])]]));
      const got = await summary(seq);
      const wrong = [];
      if (got.length !== want.length) wrong.push(`length ${got.length}, pepstats ${want.length}`);
      if (!(Math.abs(got.weight - want.weight) <= 0.011)) wrong.push(`weight ${got.weight}, pepstats ${want.weight}`);
      if (!(Math.abs(got.pI - want.pI) <= 0.02)) wrong.push(`pI ${got.pI}, pepstats ${want.pI}`);
      const mine = (k) => got.counts[k] ?? [0, 0];
      for (const [k, [n, percent]] of Object.entries(counts)) {
        if ("BZ".includes(k)) continue;
        const extra = k === "D" ? "B" : k === "E" ? "Z" : k === "X" ? "*" : "";
        const count = mine(k)[0] + (extra ? mine(extra)[0] : 0);
        const share = mine(k)[1] + (extra ? mine(extra)[1] : 0);
        if (count !== n || Math.abs(share - percent) > 0.051 * (extra ? 2 : 1)) wrong.push(`${k}: ${count} (${share}%), pepstats ${n} (${percent}%)`);
      }
      check(wrong.length === 0, `composition as pepstats: ${what}${wrong.length ? " (" + wrong.join("; ") + ")" : ""}`);
    }
  });

  // Which kind "Guess the kind" takes, against infoseq; nucleotide counts against compseq.
  // [sequence, kind, whether infoseq agrees]: the page wants most letters to be A, C, G, T, U or
  // N as well, where infoseq takes any sequence of nucleotide codes (MKV, HAND) as one.
  const kindCases = [["ACGTRACGTN", "nucleotide", true], ["ACGTACGTAE", "protein", true], ["ACGT*", "protein", true],
    ["AUGCAUGCUU", "nucleotide", true], ["ACGTACGTAX", "nucleotide", true], ["NNNNNNNN", "nucleotide", true],
    ["MKVLAAG", "protein", true], ["acgt-..-acgt", "nucleotide", true], ["ACGTACGTACGTACGTACGE", "protein", true],
    ["RYKMSWBDHVACGTACGTACG", "nucleotide", true], ["MKV", "protein", false], ["HAND", "protein", false]];
  {
    const got = [];
    for (const [s] of kindCases) got.push((await summary(s, "auto")).type === "protein" ? "protein" : "nucleotide");
    const want = kindCases.map(([, kind]) => kind);
    check(show(got) === show(want), `"Guess the kind": ${kindCases.map(([s], i) => `${s} ${got[i]}`).join(", ")}`);
  }
  await withEmboss("infoseq", "kind guessed against infoseq", async () => {
    const e = emboss("infoseq", kindCases.map(([s], i) => `>s${i}\n${s}\n`).join(""), ["-only", "-type"]).out;
    const types = e.trim().split("\n").slice(1).map((l) => (l.trim() === "N" ? "nucleotide" : "protein"));
    const wrong = kindCases.filter(([, kind, agrees], i) => (types[i] === kind) !== agrees).map(([s], i) => `${s}: infoseq ${types[i]}`);
    check(types.length === kindCases.length && wrong.length === 0, `"Guess the kind" as infoseq but for MKV and HAND${wrong.length ? " (" + wrong.join(", ") + ")" : ""}`);
  });
  const nucleotideCases = ["ACGTACGTNNRR-ACG", "acgtnACGTN", "GATTACA..GATTACA", "AUGCUUAGC"];
  await withEmboss("compseq", "nucleotide counts against compseq", async () => {
    for (const seq of nucleotideCases) {
      const e = emboss("compseq", `>s\n${seq}\n`, ["-word", "1", "-outfile", "stdout"]).out;
      const total = Number(/Total count\s+(\d+)/.exec(e)[1]);
      const want = Object.fromEntries([...e.matchAll(/^([A-Z]|Other)\t(\d+)/gm)].map((m) => [m[1], Number(m[2])]));
      const got = await summary(seq, "dna");
      const mine = Object.fromEntries(Object.entries(got.counts).map(([k, [n]]) => [k, n]));
      const other = Object.entries(mine).filter(([k]) => !"ACGT".includes(k)).reduce((s, [, n]) => s + n, 0);
      const ok = got.length === total && [..."ACGT"].every((k) => (mine[k] ?? 0) === (want[k] ?? 0)) &&
        other === (want.Other ?? 0);
      check(ok, `nucleotide counts as compseq: ${seq} (page ${show(mine)} length ${got.length}, compseq ${show(want)} total ${total})`);
    }
  });

  // Reformatting against seqret: FASTA at 60 and raw at 50, seqret's own widths.
  const reformatCases = [
    ["aligned FASTA keeps its gaps", ">a desc\nAC-GT..NN\n>b\n--MK.V-\n"],
    ["long records, digits and spaces", `>long one\n${"acgtn".repeat(40)}\n>c\n1 MKVLA AGIVG\n11 LLLAQ\n`],
    ["a title with no sequence", ">a\nACGT\n>empty\n>b\nMK\n>also empty\n"],
    ["comment lines", ";first comment\n>a one\n;inner comment\nACGT\nAC\n>b\nMKV\n"],
  ];
  await withEmboss("seqret", "reformatting against seqret", async () => {
    for (const [what, fasta] of reformatCases) {
      const plainFasta = fasta.replace(/^;.*\n/gm, ""); // seqret reads no comments
      for (const [format, width] of [["fasta", 60], ["raw", 50]]) {
        const e = emboss("seqret", plainFasta, ["-outseq", "stdout", "-osformat", format]);
        const got = await tool("reformat.html", fasta, { "#format": format, "#width": width, "#case": "keep" });
        const warned = [...e.err.matchAll(/Sequence '[^']*:([^':]*)' has zero length, ignored/g)].map((m) => m[1]);
        // seqret names a record by its first word.
        const notes = got.notes.map((n) => (/^"(\S*).*" has no sequence; left out\.$/.exec(n) || [])[1] ?? n);
        check(got.text === e.out && show(notes) === show(warned),
              `reformat (${format}) as seqret: ${what}` + (got.text === e.out ? "" : ` (page ${show(got.text)}, seqret ${show(e.out)})`) +
              (show(notes) === show(warned) ? "" : ` (notes ${show(got.notes)}, seqret ${show(warned)})`));
      }
    }
  });
  const reformatted = await tool("reformat.html", ">a b\n1 acgt acgt ac\n>c\nMK", { "#format": "fasta", "#width": 4, "#case": "upper" });
  check(reformatted.text === ">a b\nACGT\nACGT\nAC\n>c\nMK\n", "FASTA reformatting at width 4 in upper case");
  const comments = await tool("reformat.html", ";a comment\n>a\nACGT\n", { "#format": "fasta", "#width": 60 });
  check(comments.text === ">a\nACGT\n", `a ";" line is a comment, not a record (${show(comments.text)})`);

  // Empty input, no sequence, and a title with markup, in every tool.
  const tools = [["revcomp.html", "DNA or RNA"], ["translate.html", "DNA or RNA"],
                 ["composition.html", "protein, DNA or RNA"], ["reformat.html", "sequences"]];
  for (const [file, expected] of tools) {
    for (const input of ["", "  \n\n"]) {
      const got = await tool(file, input);
      check(got.text === "" && got.notes.length === 1 && got.notes[0].includes("the input is empty") && got.notes[0].includes(expected),
            `${file}: empty input says what it expects (${show(got.notes)})`);
    }
    const titles = await tool(file, ">only a title\n;and a comment\n");
    check(titles.text === "" && titles.notes.some((n) => n.startsWith("No sequence in the input") && n.includes(expected)) &&
          titles.notes.includes('"only a title" has no sequence; left out.'), `${file}: a title alone says there is no sequence (${show(titles.notes)})`);
    const markup = await tool(file, ">x<b>bold</b><img src=x onerror=window.__injected=1>\nACGT\n");
    const injected = await page.evaluate(() => window.__injected === 1 || document.querySelectorAll("#output b, #output img").length > 0);
    check(markup.text.includes("x<b>bold</b><img") && !injected, `${file}: markup in a title is shown as text`);
  }

  // Large input works off the page's thread, from file://, and the page says it is working.
  {
    await page.goto(pathToFileURL(path.join(smsDir, "translate.html")).href);
    const big = ">big\n" + "ACGTTGCAAGGCTTAACCGGAT\n".repeat(50000);
    const during = await page.evaluate((text) => {
      document.getElementById("input").value = text;
      document.getElementById("run").click();
      return [document.getElementById("run").disabled, document.getElementById("status").textContent];
    }, big);
    await page.waitForFunction(() => document.body.dataset.state === "done");
    const after = await page.evaluate(() => [document.body.dataset.worker, document.getElementById("run").disabled,
      document.getElementById("status").textContent, document.getElementById("output").textContent.length]);
    check(during[0] === true && during[1] === "Working…" && after[0] === "yes" && after[1] === false && after[2] === "" && after[3] > 2000000,
          `a large translation runs in a worker from file:// and shows that it works (during ${show(during)}, after ${show(after)})`);
  }

  // Where the browser gives no worker, the page does the work itself.
  {
    const noWorker = await context.newPage();
    await noWorker.addInitScript(() => { delete window.Worker; });
    await noWorker.goto(pathToFileURL(path.join(smsDir, "revcomp.html")).href);
    await noWorker.fill("#input", ">t\nAC-GT--NNA\n");
    await noWorker.click("#run");
    await noWorker.waitForFunction(() => document.body.dataset.state === "done");
    const got = await noWorker.evaluate(() => [document.body.dataset.worker, document.getElementById("output").textContent]);
    check(show(got) === show(["no", ">t reverse complement\nTNN--AC-GT\n"]), `without a worker the page works itself (${show(got)})`);
    await noWorker.close();
  }

  await page.goto(pathToFileURL(path.join(smsDir, "index.html")).href);
  await page.click("#translate");
  check((await page.title()).startsWith("Translate"), "start page links to the tools");
  check(pageErrors.length === 0, `no script errors on the tool pages${pageErrors.length ? " (" + pageErrors.join("; ") + ")" : ""}`);
} finally {
  await browser.close();
  rmSync(work, { recursive: true, force: true });
}
if (skipped.length && process.env.CI === "true")
  failures.push(`${skipped.length} comparison(s) skipped under CI, where scripts/setup.sh installs EMBOSS`);
if (failures.length) {
  console.error(`${failures.length} check(s) failed`);
  process.exit(1);
}
