// Sequence tools of the local suite. Plain functions on strings, shared by every page; the
// pages only read their form and write the result as text (never as markup).
"use strict";

const SMS = (() => {
  // FASTA text (or a bare sequence) to records {name, seq}; non-letters are dropped from
  // sequences ("*" kept as a stop).
  function parseFasta(text) {
    const records = [];
    let current = null;
    for (const raw of text.split(/\r\n|\r|\n/)) {
      const line = raw.trim();
      if (line.startsWith(">")) {
        current = { name: line.slice(1).trim(), seq: "" };
        records.push(current);
      } else if (line.length) {
        if (!current) {
          current = { name: "sequence", seq: "" };
          records.push(current);
        }
        current.seq += line.replace(/[^A-Za-z*]/g, "");
      }
    }
    return records;
  }

  function wrap(seq, width) {
    if (!(width > 0)) return seq;
    const lines = [];
    for (let i = 0; i < seq.length; i += width) lines.push(seq.slice(i, i + width));
    return lines.join("\n");
  }

  function toFasta(name, seq, width) {
    return ">" + name + "\n" + wrap(seq, width) + "\n";
  }

  const isRna = (seq) => /[Uu]/.test(seq) && !/[Tt]/.test(seq);

  const COMPLEMENT = {
    A: "T", T: "A", U: "A", G: "C", C: "G", R: "Y", Y: "R", K: "M", M: "K",
    S: "S", W: "W", B: "V", V: "B", D: "H", H: "D", N: "N", X: "X",
  };

  function complement(seq) {
    const rna = isRna(seq);
    let out = "";
    for (const c of seq) {
      const upper = c.toUpperCase();
      let comp = COMPLEMENT[upper] ?? upper;
      if (rna && comp === "T") comp = "U";
      out += c === upper ? comp : comp.toLowerCase();
    }
    return out;
  }

  const reverse = (seq) => Array.from(seq).reverse().join("");
  const reverseComplement = (seq) => reverse(complement(seq));

  // The standard genetic code, codons in TCAG order.
  const BASES = "TCAG";
  const AMINO = "FFLLSSSSYY**CC*WLLLLPPPPHHQQRRRRIIIMTTTTNNKKSSRRVVVVAAAADDEEGGGG";

  function codonToAmino(codon) {
    let index = 0;
    for (const c of codon.toUpperCase().replace(/U/g, "T")) {
      const b = BASES.indexOf(c);
      if (b < 0) return "X";
      index = index * 4 + b;
    }
    return AMINO[index];
  }

  function translate(seq, offset) {
    let out = "";
    for (let i = offset; i + 3 <= seq.length; i += 3) out += codonToAmino(seq.slice(i, i + 3));
    return out;
  }

  // Six frames: +1..+3 on the strand as given, -1..-3 on its reverse complement.
  function sixFrames(seq) {
    const rc = reverseComplement(seq);
    return [
      ["+1", translate(seq, 0)], ["+2", translate(seq, 1)], ["+3", translate(seq, 2)],
      ["-1", translate(rc, 0)], ["-2", translate(rc, 1)], ["-3", translate(rc, 2)],
    ];
  }

  // Average masses of residues in a chain (water added once per chain).
  const PROTEIN_MASS = {
    A: 71.0788, R: 156.1875, N: 114.1038, D: 115.0886, C: 103.1388, E: 129.1155,
    Q: 128.1307, G: 57.0519, H: 137.1411, I: 113.1594, L: 113.1594, K: 128.1741,
    M: 131.1926, F: 147.1766, P: 97.1167, S: 87.0782, T: 101.1051, W: 186.2132,
    Y: 163.1760, V: 99.1326, U: 150.0388, O: 237.3018,
  };
  const WATER = 18.01528;
  // Single-stranded DNA and RNA: nucleotide masses and the usual end correction.
  const DNA_MASS = { A: 313.21, C: 289.18, G: 329.21, T: 304.2 };
  const RNA_MASS = { A: 329.21, C: 305.18, G: 345.21, U: 306.17 };

  const isNucleotide = (seq) => seq.length > 0 && /^[ACGTUNacgtun]+$/.test(seq);

  // Counts per residue, the length, and the molecular weight in daltons (null when a residue
  // has no known mass); kind is "protein", "dna" or "auto".
  function composition(seq, kind) {
    const counts = {};
    for (const c of seq.toUpperCase()) counts[c] = (counts[c] || 0) + 1;
    let type = kind;
    if (type === "auto" || !type) type = isNucleotide(seq) ? (isRna(seq) ? "rna" : "dna") : "protein";
    if (type === "dna" && isRna(seq)) type = "rna";
    const table = type === "protein" ? PROTEIN_MASS : type === "rna" ? RNA_MASS : DNA_MASS;
    let weight = 0;
    const unknown = [];
    for (const [c, n] of Object.entries(counts)) {
      if (c === "*") continue;
      if (table[c] === undefined) unknown.push(c);
      else weight += table[c] * n;
    }
    if (seq.length === 0) weight = 0;
    else if (type === "protein") weight += WATER;
    else if (type === "dna") weight -= 61.96;
    else weight += 159.0;
    return { length: seq.length, counts, type, weight: unknown.length ? null : weight, unknown };
  }

  function reformat(text, width, letterCase) {
    return parseFasta(text).map((r) => {
      let seq = r.seq;
      if (letterCase === "upper") seq = seq.toUpperCase();
      if (letterCase === "lower") seq = seq.toLowerCase();
      return toFasta(r.name, seq, width);
    }).join("");
  }

  return { parseFasta, wrap, toFasta, complement, reverse, reverseComplement, codonToAmino,
           translate, sixFrames, composition, reformat };
})();

if (typeof module !== "undefined") module.exports = SMS;
