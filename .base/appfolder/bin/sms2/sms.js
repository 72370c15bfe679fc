// Sequence tools of the local suite. smsTools() holds plain functions on strings, shared by
// every page and by the page's worker (which is built from this function's own source, since a
// page opened from file:// may not load a worker script); the pages only read their form and
// write the result as text (never as markup).
"use strict";

function smsTools() {
  // FASTA text (or a bare sequence) to records {name, seq} and warnings. Lines starting with
  // ";" are comments. Sequences keep letters, "*" (a stop) and gaps ("." written as "-");
  // digits, spaces and other signs are dropped. A record with no sequence is left out with a
  // warning, as seqret does.
  function parseFasta(text) {
    const records = [];
    const warnings = [];
    if (text.indexOf("\r") >= 0) text = text.replace(/\r\n?/g, "\n");
    let name = null;
    const add = (block) => {
      let seq = block.replace(/[^A-Za-z*.-]+/g, "");
      if (seq.indexOf(".") >= 0) seq = seq.replace(/\./g, "-");
      if (name === null) {
        if (!seq.length) return;
        name = "sequence";
      }
      if (seq.length) records.push({ name, seq });
      else warnings.push(`"${name}" has no sequence; left out.`);
    };
    // Title and comment lines; the text between them is sequence.
    const marks = /^[^\S\n]*([>;])(.*)$/gm;
    let from = 0;
    let parts = [];
    for (let m; (m = marks.exec(text));) {
      parts.push(text.slice(from, m.index));
      from = m.index + m[0].length;
      if (m[1] === ";") continue;
      add(parts.join(""));
      parts = [];
      name = m[2].trim();
    }
    parts.push(text.slice(from));
    add(parts.join(""));
    return { records, warnings };
  }

  function wrap(seq, width) {
    if (!(width > 0) || seq.length <= width) return seq;
    const lines = [];
    for (let i = 0; i < seq.length; i += width) lines.push(seq.slice(i, i + width));
    return lines.join("\n");
  }

  function toFasta(name, seq, width) {
    return ">" + name + "\n" + wrap(seq, width) + "\n";
  }

  const ungapped = (seq) => (/[-.]/.test(seq) ? seq.replace(/[-.]/g, "") : seq);

  // DNA or RNA: every letter an IUPAC nucleotide code (X read as N), as EMBOSS decides;
  // anything else, "*" included, is a protein.
  const isNucleic = (seq) => /[A-Za-z]/.test(seq) && !/[^ACGTURYKMSWBDHVNXacgturykmswbdhvnx-]/.test(seq);
  const isRna = (seq) => /[Uu]/.test(seq) && !/[Tt]/.test(seq);

  // Byte tables over character codes; strings are built in slices of bytes.
  function mapBytes(seq, table, reversed) {
    const n = seq.length;
    const out = new Uint8Array(n);
    if (reversed) for (let i = 0, j = n - 1; i < n; ++i, --j) out[j] = table[seq.charCodeAt(i) & 255];
    else for (let i = 0; i < n; ++i) out[i] = table[seq.charCodeAt(i) & 255];
    return bytesToString(out);
  }

  // The bytes are ASCII, the same in UTF-8.
  const decoder = typeof TextDecoder === "undefined" ? null : new TextDecoder();
  function bytesToString(bytes) {
    if (decoder) return decoder.decode(bytes);
    let out = "";
    for (let i = 0; i < bytes.length; i += 8192)
      out += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    return out;
  }

  function byteTable(pairs) {
    const t = new Uint8Array(256);
    for (let i = 0; i < 256; ++i) t[i] = i;
    for (const [from, to] of pairs) {
      t[from.charCodeAt(0)] = to.charCodeAt(0);
      t[from.toLowerCase().charCodeAt(0)] = to.toLowerCase().charCodeAt(0);
    }
    return t;
  }

  const COMPLEMENT = [["A", "T"], ["T", "A"], ["U", "A"], ["G", "C"], ["C", "G"], ["R", "Y"],
    ["Y", "R"], ["K", "M"], ["M", "K"], ["S", "S"], ["W", "W"], ["B", "V"], ["V", "B"],
    ["D", "H"], ["H", "D"], ["N", "N"], ["X", "N"]];
  const DNA_COMPLEMENT = byteTable(COMPLEMENT);
  const RNA_COMPLEMENT = byteTable(COMPLEMENT.map(([a, b]) => [a, b === "T" ? "U" : b]));
  const IDENTITY = byteTable([]);

  // RNA stays RNA; gaps stay in place.
  const complement = (seq) => mapBytes(seq, isRna(seq) ? RNA_COMPLEMENT : DNA_COMPLEMENT, false);
  const reverse = (seq) => mapBytes(seq, IDENTITY, true);
  const reverseComplement = (seq) => mapBytes(seq, isRna(seq) ? RNA_COMPLEMENT : DNA_COMPLEMENT, true);

  // Genetic codes by NCBI number: name and amino acids of the 64 codons in TCAG order.
  const GENETIC_CODES = [
    [1, "Standard", "FFLLSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"],
    [2, "Vertebrate Mitochondrial", "FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIMMTTTTNNKKSS**VVVVAAAADDEEGGGG"],
    [3, "Yeast Mitochondrial", "FFLLSSSSYY**CCWWTTTTPPPPHHQQRRRRIIMMTTTTNNKKSSRRVVVVAAAADDEEGGGG"],
    [4, "Mold, Protozoan, Coelenterate Mitochondrial and Mycoplasma/Spiroplasma",
      "FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"],
    [5, "Invertebrate Mitochondrial", "FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIMMTTTTNNKKSSSSVVVVAAAADDEEGGGG"],
    [6, "Ciliate, Dasycladacean and Hexamita Nuclear", "FFLLSSSSYYQQCC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"],
    [9, "Echinoderm and Flatworm Mitochondrial", "FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIIMTTTTNNNKSSSSVVVVAAAADDEEGGGG"],
    [10, "Euplotid Nuclear", "FFLLSSSSYY**CCCWLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"],
    [11, "Bacterial, Archaeal and Plant Plastid", "FFLLSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"],
    [12, "Alternative Yeast Nuclear", "FFLLSSSSYY**CC*WLLLSPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"],
    [13, "Ascidian Mitochondrial", "FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIMMTTTTNNKKSSGGVVVVAAAADDEEGGGG"],
    [14, "Alternative Flatworm Mitochondrial", "FFLLSSSSYYY*CCWWLLLLPPPPHHQQRRRRIIIMTTTTNNNKSSSSVVVVAAAADDEEGGGG"],
    [15, "Blepharisma Macronuclear", "FFLLSSSSYY*QCC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"],
    [16, "Chlorophycean Mitochondrial", "FFLLSSSSYY*LCC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"],
    [21, "Trematode Mitochondrial", "FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIMMTTTTNNNKSSSSVVVVAAAADDEEGGGG"],
    [22, "Scenedesmus obliquus Mitochondrial", "FFLLSS*SYY*LCC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"],
    [23, "Thraustochytrium Mitochondrial", "FF*LSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"],
    [24, "Pterobranchia Mitochondrial", "FFLLSSSSYY**CCWWLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSSKVVVVAAAADDEEGGGG"],
    [25, "Candidate Division SR1 and Gracilibacteria", "FFLLSSSSYY**CCGWLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG"],
  ].map(([id, name, amino]) => ({ id, name, amino }));

  // Bases as bit sets (T=1, C=2, A=4, G=8, the TCAG order of the tables); 0 for a letter that
  // is no nucleotide code.
  const BASE_BITS = new Uint8Array(256);
  for (const [c, bits] of Object.entries({ T: 1, U: 1, C: 2, A: 4, G: 8, Y: 3, R: 12, W: 5, S: 10,
    K: 9, M: 6, B: 11, D: 13, H: 7, V: 14, N: 15, X: 15 })) {
    BASE_BITS[c.charCodeAt(0)] = bits;
    BASE_BITS[c.toLowerCase().charCodeAt(0)] = bits;
  }

  // An ambiguous codon gets an amino acid only when every codon it stands for gives that one.
  const codonTables = new Map();
  function codonTable(id) {
    if (codonTables.has(id)) return codonTables.get(id);
    const code = GENETIC_CODES.find((g) => g.id === id);
    if (!code) throw new Error(`no genetic code ${id}`);
    const table = new Uint8Array(4096).fill(88); // "X"
    for (let a = 1; a < 16; ++a)
      for (let b = 1; b < 16; ++b)
        for (let c = 1; c < 16; ++c) {
          let amino = -1;
          for (let i = 0; i < 4 && amino !== 0; ++i)
            for (let j = 0; j < 4 && amino !== 0; ++j)
              for (let k = 0; k < 4 && amino !== 0; ++k) {
                if (!(a >> i & 1) || !(b >> j & 1) || !(c >> k & 1)) continue;
                const aa = code.amino.charCodeAt(i * 16 + j * 4 + k);
                amino = amino < 0 || amino === aa ? aa : 0;
              }
          if (amino > 0) table[a << 8 | b << 4 | c] = amino;
        }
    codonTables.set(id, table);
    return table;
  }

  function codonToAmino(codon, id = 1) {
    const b = (i) => BASE_BITS[codon.charCodeAt(i)] || 0;
    return String.fromCharCode(codonTable(id)[b(0) << 8 | b(1) << 4 | b(2)]);
  }

  // Translation of seq (no gaps) from offset; a partial codon at the end is read with N for
  // the missing bases, as transeq does. A negative offset stands for leading Ns.
  function translate(seq, offset, id = 1) {
    const table = codonTable(id);
    const base = (i) => (i < 0 ? 15 : BASE_BITS[seq.charCodeAt(i)]);
    const n = seq.length;
    const out = new Uint8Array(Math.max(0, Math.ceil((n - offset) / 3)));
    let o = 0;
    let i = offset;
    if (i < 0) {
      out[o++] = table[base(i) << 8 | base(i + 1) << 4 | (i + 2 < n ? base(i + 2) : 15)];
      i += 3;
    }
    for (; i + 3 <= n; i += 3)
      out[o++] = table[BASE_BITS[seq.charCodeAt(i)] << 8 | BASE_BITS[seq.charCodeAt(i + 1)] << 4 |
                       BASE_BITS[seq.charCodeAt(i + 2)]];
    if (i < n) out[o++] = table[BASE_BITS[seq.charCodeAt(i)] << 8 | (i + 1 < n ? BASE_BITS[seq.charCodeAt(i + 1)] : 15) << 4 | 15];
    return bytesToString(out.subarray(0, o));
  }

  const FRAME_SETS = { all: [1, 2, 3, -1, -2, -3], forward: [1, 2, 3], reverse: [-1, -2, -3] };

  // Frames +1..+3 start at the first, second and third base; frame -N reads the codons of
  // frame +N on the other strand (transeq's default), so -1 starts as many bases into the
  // reverse complement as the sequence leaves over beyond whole codons.
  function frames(seq, which, id = 1) {
    const list = FRAME_SETS[which] ?? [Number(which)];
    const dna = ungapped(seq);
    let rc = null;
    return list.map((f) => {
      if (f > 0) return [`+${f}`, translate(dna, f - 1, id)];
      rc ??= reverseComplement(dna);
      return [String(f), translate(rc, (dna.length + f + 1) % 3, id)];
    });
  }
  const sixFrames = (seq, id = 1) => frames(seq, "all", id);

  // Average residue masses in a chain, as EMBOSS's pepstats uses them: B and Z the means of
  // their two residues, X the mean of the twenty; water is added once per chain.
  const PROTEIN_MASS = {
    A: 71.0788, R: 156.1875, N: 114.1038, D: 115.0886, C: 103.1388, E: 129.1155,
    Q: 128.1307, G: 57.0519, H: 137.1411, I: 113.1594, L: 113.1594, K: 128.1741,
    M: 131.1926, F: 147.1766, P: 97.1167, S: 87.0782, T: 101.1051, W: 186.2132,
    Y: 163.1760, V: 99.1326, U: 150.0388, O: 237.3018, B: 114.5962, Z: 128.6231,
    J: 113.1594, X: 118.8860,
  };
  PROTEIN_MASS["*"] = PROTEIN_MASS.X;
  const WATER = 18.01528;
  // Single-stranded DNA and RNA: nucleotide masses and the usual end correction.
  const DNA_MASS = { A: 313.21, C: 289.18, G: 329.21, T: 304.2 };
  const RNA_MASS = { A: 329.21, C: 305.18, G: 345.21, U: 306.17 };
  // pK values of the ends and of the charged side chains, those of pepstats.
  const PK_END = { amino: 7.5, carboxyl: 3.6 };
  const PK_POSITIVE = { H: 6.5, K: 10.8, R: 12.5 };
  const PK_NEGATIVE = { C: 8.5, D: 3.9, E: 4.1, Y: 10.1 };

  // B counts as D and Z as E here, as pepstats counts them.
  function charge(counts, pH) {
    const n = (c) => (counts[c] || 0) + (c === "D" ? counts.B || 0 : c === "E" ? counts.Z || 0 : 0);
    const pos = (pk) => 1 / (1 + 10 ** (pH - pk));
    const neg = (pk) => 1 / (1 + 10 ** (pk - pH));
    let q = pos(PK_END.amino) - neg(PK_END.carboxyl);
    for (const [c, pk] of Object.entries(PK_POSITIVE)) q += n(c) * pos(pk);
    for (const [c, pk] of Object.entries(PK_NEGATIVE)) q -= n(c) * neg(pk);
    return q;
  }

  // The pH where the net charge is zero (it falls with the pH), to 0.0001.
  function isoelectricPoint(counts) {
    let low = 0;
    let high = 14;
    while (high - low > 1e-5) {
      const mid = (low + high) / 2;
      if (charge(counts, mid) > 0) low = mid;
      else high = mid;
    }
    return (low + high) / 2;
  }

  function countResidues(seq) {
    const codes = new Uint32Array(256);
    for (let i = 0; i < seq.length; ++i) ++codes[seq.charCodeAt(i) & 255];
    const counts = {};
    for (let c = 0; c < 256; ++c) if (codes[c]) {
      const key = String.fromCharCode(c).toUpperCase();
      counts[key] = (counts[key] || 0) + codes[c];
    }
    return counts;
  }

  // Counts per residue, the length, the molecular weight in daltons (null when a residue has
  // no known mass) and for a protein the isoelectric point; kind is "protein", "dna" or "auto".
  // Gaps are not residues; a protein's one final "*" ends the chain and is not one either.
  // "auto" takes DNA or RNA when every letter is a nucleotide code and most are A, C, G, T, U
  // or N (EMBOSS would take MKV or HAND as DNA).
  function composition(seq, kind) {
    seq = ungapped(seq);
    const counts = countResidues(seq);
    let type = kind;
    if (type === "auto" || !type) {
      const keys = Object.keys(counts);
      const nucleic = keys.filter((c) => "ACGTUN".includes(c)).reduce((n, c) => n + counts[c], 0);
      type = keys.length && keys.every((c) => "ACGTURYKMSWBDHVNX".includes(c)) && 2 * nucleic > seq.length
        ? "dna" : "protein";
    }
    if (type === "dna" && counts.U && !counts.T) type = "rna";
    if (type === "protein" && seq.endsWith("*")) {
      seq = seq.slice(0, -1);
      if (!--counts["*"]) delete counts["*"];
    }
    const table = type === "protein" ? PROTEIN_MASS : type === "rna" ? RNA_MASS : DNA_MASS;
    let weight = 0;
    const unknown = [];
    for (const [c, n] of Object.entries(counts)) {
      if (c === "*" && type !== "protein") continue;
      if (table[c] === undefined) unknown.push(c);
      else weight += table[c] * n;
    }
    if (seq.length === 0) weight = 0;
    else if (type === "protein") weight += WATER;
    else if (type === "dna") weight -= 61.96;
    else weight += 159.0;
    const result = { length: seq.length, counts, type, weight: unknown.length ? null : weight, unknown };
    if (type === "protein") result.pI = seq.length ? isoelectricPoint(counts) : null;
    return result;
  }

  function applyCase(seq, letterCase) {
    if (letterCase === "upper") return seq.toUpperCase();
    if (letterCase === "lower") return seq.toLowerCase();
    return seq;
  }

  // The jobs the pages run: FASTA text in; text or per-record results, warnings and whether
  // the input held any sequence at all out.
  function revcompJob(text, mode) {
    const { records, warnings } = parseFasta(text);
    const f = mode === "r" ? reverse : mode === "c" ? complement : reverseComplement;
    const label = mode === "r" ? "reverse" : mode === "c" ? "complement" : "reverse complement";
    const out = [];
    for (const r of records) {
      if (isNucleic(r.seq)) out.push(toFasta(r.name + " " + label, f(r.seq), 60));
      else warnings.push(`"${r.name}" is not DNA or RNA; left out.`);
    }
    return { text: out.join(""), warnings, empty: records.length === 0 };
  }

  function translateJob(text, which, id) {
    const { records, warnings } = parseFasta(text);
    const out = [];
    for (const r of records) {
      if (!isNucleic(r.seq)) {
        warnings.push(`"${r.name}" is not DNA or RNA; left out.`);
        continue;
      }
      for (const [frame, protein] of frames(r.seq, which, id))
        out.push(toFasta(r.name + " frame " + frame, protein, 60));
    }
    return { text: out.join(""), warnings, empty: records.length === 0 };
  }

  function compositionJob(text, kind) {
    const { records, warnings } = parseFasta(text);
    return { records: records.map((r) => ({ name: r.name, ...composition(r.seq, kind) })), warnings,
             empty: records.length === 0 };
  }

  // format "fasta" or "raw" (the sequences alone, each from a new line).
  function reformatJob(text, width, letterCase, format) {
    const { records, warnings } = parseFasta(text);
    const out = records.map((r) => {
      const seq = applyCase(r.seq, letterCase);
      return format === "raw" ? wrap(seq, width) + "\n" : toFasta(r.name, seq, width);
    });
    return { text: out.join(""), warnings, empty: records.length === 0 };
  }

  return { parseFasta, wrap, toFasta, isNucleic, complement, reverse, reverseComplement,
           GENETIC_CODES, codonToAmino, translate, frames, sixFrames, composition,
           isoelectricPoint, revcompJob, translateJob, compositionJob, reformatJob };
}

const SMS = smsTools();

// Runs a job off the page's thread: in a worker made from the source above, or, where the
// browser gives no worker, on the page after the "working" note has been drawn.
SMS.run = (() => {
  let worker;
  let next = 0;
  const pending = new Map();
  const direct = (job, args) => new Promise((resolve, reject) => {
    requestAnimationFrame(() => setTimeout(() => {
      try { resolve(SMS[job](...args)); } catch (e) { reject(e); }
    }, 0));
  });
  function start() {
    if (worker !== undefined) return worker;
    worker = null;
    try {
      const source = `"use strict";const SMS=(${smsTools.toString()})();` +
        "onmessage=(e)=>{const{id,job,args}=e.data;let r;try{r={id,result:SMS[job](...args)}}" +
        "catch(x){r={id,error:String(x)}}postMessage(r)};";
      worker = new Worker(URL.createObjectURL(new Blob([source], { type: "text/javascript" })));
      worker.onmessage = (e) => {
        const p = pending.get(e.data.id);
        pending.delete(e.data.id);
        if (e.data.error) p.reject(new Error(e.data.error));
        else p.resolve(e.data.result);
      };
      worker.onerror = (e) => {
        e.preventDefault();
        worker.terminate();
        worker = null;
        for (const p of pending.values()) direct(p.job, p.args).then(p.resolve, p.reject);
        pending.clear();
      };
    } catch (e) {
      worker = null;
    }
    return worker;
  }
  const run = (job, ...args) => {
    const w = start();
    document.body.dataset.worker = w ? "yes" : "no";
    if (!w) return direct(job, args);
    return new Promise((resolve, reject) => {
      const id = ++next;
      pending.set(id, { resolve, reject, job, args });
      w.postMessage({ id, job, args });
    });
  };
  // Starting the worker takes a moment; a page starts it when it opens.
  run.prepare = start;
  return run;
})();

// Wires a tool page: the button runs the job on the input; while it works the button is off
// and the page says so; warnings and the note for an empty input show under the button.
SMS.page = ({ job, args, show, expected }) => {
  const button = document.getElementById("run");
  const status = document.getElementById("status");
  const messages = document.getElementById("messages");
  const output = document.getElementById("output");
  SMS.run.prepare();
  button.addEventListener("click", async () => {
    const text = document.getElementById("input").value;
    messages.replaceChildren();
    output.replaceChildren();
    const note = (t, cls) => {
      const li = document.createElement("li");
      li.textContent = t;
      if (cls) li.className = cls;
      messages.append(li);
    };
    if (!/[^\s]/.test(text)) {
      note("Nothing to do: the input is empty. " + expected, "error");
      return;
    }
    button.disabled = true;
    status.textContent = "Working…";
    document.body.dataset.state = "working";
    try {
      const result = await SMS.run(job, text, ...args());
      if (result.empty) note("No sequence in the input. " + expected, "error");
      for (const w of result.warnings) note(w);
      show(result, output);
      status.textContent = "";
    } catch (e) {
      note("Failed: " + e.message, "error");
      status.textContent = "";
    } finally {
      button.disabled = false;
      document.body.dataset.state = "done";
    }
  });
};

// Puts a long text into the output in blocks of about 16 kB that the browser lays out only when
// they scroll into view; the output's textContent stays the whole text.
SMS.showText = (output, text) => {
  const size = 16384;
  const blocks = document.createDocumentFragment();
  for (let i = 0; i < text.length;) {
    let end = text.indexOf("\n", i + size);
    end = end < 0 ? text.length : end + 1;
    if (end - i > 4 * size) end = i + size;
    const block = document.createElement("div");
    block.className = "block";
    let lines = 0;
    for (let at = text.indexOf("\n", i); at >= 0 && at < end; at = text.indexOf("\n", at + 1)) ++lines;
    block.style.containIntrinsicSize = `auto ${1.25 * (lines || 1)}em`;
    block.textContent = text.slice(i, end);
    blocks.append(block);
    i = end;
  }
  output.replaceChildren(blocks);
};

if (typeof module !== "undefined") module.exports = SMS;
