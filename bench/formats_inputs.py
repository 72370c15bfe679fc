#!/usr/bin/python3
"""Builds the inputs of bench/formats.sh from real data in EMBOSS's test folders.

  formats_inputs.py genbank OUT RECORDS MEGABYTES
      RECORDS GenBank entries of about MEGABYTES in all: the bacterial entries of
      genbank/gbbct1.seq (headers and features as they are) in turn, each with a new accession
      and its sequence repeated to the size needed.
  formats_inputs.py fastq OUT MEGABYTES
      150-base reads with Sanger qualities cut from the residues of the human entries of
      genbank/gbpri1.seq, until the file holds MEGABYTES.
  formats_inputs.py fastq-long OUT MEGABYTES
      The same with long reads of 2,000 to 20,000 bases (as long-read sequencers give).
"""
import random
import re
import sys

DATA = "/usr/share/EMBOSS/test/genbank/"


def entries(path):
    text = open(path, encoding="latin-1").read()
    return [e + "//\n" for e in text.split("//\n") if "LOCUS" in e and "ORIGIN" in e]


def residues(entry):
    origin = entry.split("ORIGIN", 1)[1]
    return re.sub(r"[^a-zA-Z]", "", origin)


def origin_lines(seq):
    out = []
    for i in range(0, len(seq), 60):
        chunk = seq[i:i + 60]
        groups = " ".join(chunk[j:j + 10] for j in range(0, len(chunk), 10))
        out.append("%9d %s\n" % (i + 1, groups))
    return "".join(out)


def genbank(out, records, megabytes):
    sources = entries(DATA + "gbbct1.seq")
    headers = [e.split("ORIGIN", 1)[0] for e in sources]
    seqs = [residues(e) for e in sources]
    header_bytes = sum(len(h) for h in headers) / len(headers)
    # An ORIGIN line holds 60 residues in 76 bytes.
    per_record = max(60, int((megabytes * 1e6 / records - header_bytes - 10) * 60 / 76))
    with open(out, "w") as f:
        for n in range(records):
            k = n % len(sources)
            acc = "BX%06d" % n
            head = re.sub(r"^LOCUS       \S+", "LOCUS       " + acc, headers[k], flags=re.M)
            head = re.sub(r"^ACCESSION   \S+", "ACCESSION   " + acc, head, flags=re.M)
            head = re.sub(r"^VERSION     \S+", "VERSION     %s.1" % acc, head, flags=re.M)
            seq = (seqs[k] * (per_record // max(1, len(seqs[k])) + 1))[:per_record]
            f.write(head + "ORIGIN\n" + origin_lines(seq) + "//\n")


def fastq(out, megabytes):
    genome = "".join(residues(e) for e in entries(DATA + "gbpri1.seq")).upper()
    rng = random.Random(7)
    # A pool of quality lines drawn once: drawing each letter per read would take minutes.
    pool = ["".join(chr(33 + min(41, max(2, int(rng.gauss(34, 5))))) for _ in range(150))
            for _ in range(4096)]
    target = megabytes * 1e6
    written = 0
    n = 0
    with open(out, "w") as f:
        while written < target:
            at = rng.randrange(0, len(genome) - 150)
            read = genome[at:at + 150]
            qual = pool[n % len(pool)]
            rec = "@read%d/1 pos=%d\n%s\n+\n%s\n" % (n, at, read, qual)
            f.write(rec)
            written += len(rec)
            n += 1


def fastq_long(out, megabytes):
    genome = "".join(residues(e) for e in entries(DATA + "gbpri1.seq")).upper()
    rng = random.Random(11)
    # Quality lines are cut from one long line drawn once, at a place of their own each.
    letters = "".join(chr(33 + min(41, max(2, int(rng.gauss(20, 6))))) for _ in range(200000))
    target = megabytes * 1e6
    written = 0
    n = 0
    with open(out, "w") as f:
        while written < target:
            length = rng.randrange(2000, 20001)
            at = rng.randrange(0, len(genome) - length)
            q = rng.randrange(0, len(letters) - length)
            rec = "@long%d pos=%d\n%s\n+\n%s\n" % (n, at, genome[at:at + length],
                                                  letters[q:q + length])
            f.write(rec)
            written += len(rec)
            n += 1


if __name__ == "__main__":
    if sys.argv[1] == "genbank":
        genbank(sys.argv[2], int(sys.argv[3]), float(sys.argv[4]))
    elif sys.argv[1] == "fastq-long":
        fastq_long(sys.argv[2], float(sys.argv[3]))
    else:
        fastq(sys.argv[2], float(sys.argv[3]))
