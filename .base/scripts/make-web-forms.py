#!/usr/bin/env python3
"""Writes the six stored web search forms (single-file MIME web archives) into appfolder/data/.

Each page is a small form whose first text area takes the query; submitting it opens NCBI's
web BLAST page for that program with the query filled in, where the user picks the database
and starts the search. Run from the source folder; the .mht files are committed.
"""
import html
import os
import quopri
import sys

NCBI = "https://blast.ncbi.nlm.nih.gov/Blast.cgi"

FORMS = [
    ("blastp.mht", "blastp", "Protein BLAST", "protein", "blastp",
     "Compares a protein query with protein databases."),
    ("blastn.mht", "blastn", "Nucleotide BLAST", "nucleotide", "blastn",
     "Compares a nucleotide query with nucleotide databases."),
    ("blastx.mht", "blastx", "blastx", "nucleotide", "blastx",
     "Translates a nucleotide query in six frames and compares it with protein databases."),
    ("tblastn.mht", "tblastn", "tblastn", "protein", "tblastn",
     "Compares a protein query with nucleotide databases translated in six frames."),
    ("tblastx.mht", "tblastx", "tblastx", "nucleotide", "tblastx",
     "Compares the six-frame translations of a nucleotide query with the six-frame "
     "translations of nucleotide databases."),
    ("PSI_PHI-Blast.mht", "psiphi", "PSI-BLAST and PHI-BLAST", "protein", "blastp",
     "PSI-BLAST builds a position-specific profile from the hits and searches again; "
     "PHI-BLAST finds proteins that hold a pattern and are similar to the query around it."),
]

STYLE = """
body { font-family: sans-serif; margin: 2em auto; max-width: 52em; color: #222; }
h1 { font-size: 1.4em; margin-bottom: .2em; }
p.lead { color: #555; margin-top: 0; }
textarea { width: 100%; height: 14em; font-family: monospace; font-size: .95em; box-sizing: border-box; }
fieldset { border: 1px solid #ccc; margin: 1em 0; padding: .6em 1em; }
label { margin-right: 1.5em; }
.buttons { margin-top: 1em; }
button { font-size: 1em; padding: .3em 1.2em; }
small { color: #666; }
"""


def page(key, title, kind, program, about):
    e = html.escape
    hidden = [("PAGE_TYPE", "BlastSearch"), ("PROGRAM", program), ("LINK_LOC", "blasthome")]
    extra = ""
    if key == "psiphi":
        hidden.append(("RUN_PSIBLAST", "on"))
        extra = """
<fieldset>
<legend>Program</legend>
<label><input type="radio" name="BLAST_PROGRAMS" value="psiBlast" checked> PSI-BLAST (position-specific iterated)</label>
<label><input type="radio" name="BLAST_PROGRAMS" value="phiBlast"> PHI-BLAST (pattern hit initiated)</label>
<p><label for="phi">PHI pattern (PROSITE syntax, PHI-BLAST only):</label>
<input type="text" id="phi" name="PHI_PATTERN" size="40" placeholder="e.g. [LIVMF]-G-E-x-[GAS]-[LIVM]-x(5,11)-R"></p>
</fieldset>"""
    fields = "\n".join(
        f'<input type="hidden" name="{e(n)}" value="{e(v)}">' for n, v in hidden)
    return f"""<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>{e(title)} - Seqdock web search</title>
<style>{STYLE}</style>
</head>
<body>
<h1>{e(title)}</h1>
<p class="lead">{e(about)}</p>
<form method="get" action="{NCBI}">
{fields}
<p><label for="query">Query ({kind} sequence in FASTA format):</label></p>
<textarea id="query" name="QUERY" spellcheck="false"></textarea>{extra}
<div class="buttons">
<button type="submit">Open at NCBI BLAST</button>
<button type="reset">Clear</button>
</div>
</form>
<p><small>The query goes to NCBI's web BLAST page for {e(program if key != "psiphi" else "PSI-/PHI-BLAST")},
where you choose the database and the other settings and start the search. It needs a network
connection. Saved by Seqdock.</small></p>
</body>
</html>
"""


def archive(file_name, key, title, kind, program, about):
    body = page(key, title, kind, program, about).replace("\n", "\r\n").encode("utf-8")
    qp = quopri.encodestring(body).replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
    if not qp.endswith(b"\r\n"):
        qp += b"\r\n"
    boundary = f"----MultipartBoundary--seqdock-{key}----"
    location = f"{NCBI}?PROGRAM={program}&PAGE_TYPE=BlastSearch&LINK_LOC=blasthome"
    head = "\r\n".join([
        "From: <Saved by Seqdock>",
        f"Snapshot-Content-Location: {location}",
        f"Subject: {title}",
        "MIME-Version: 1.0",
        "Content-Type: multipart/related;",
        '\ttype="text/html";',
        f'\tboundary="{boundary}"',
        "",
        "",
        f"--{boundary}",
        "Content-Type: text/html; charset=\"utf-8\"",
        f"Content-ID: <frame-{key}@seqdock>",
        "Content-Transfer-Encoding: quoted-printable",
        f"Content-Location: {location}",
        "",
        "",
    ]).encode("ascii")
    return head + qp + f"\r\n--{boundary}--\r\n".encode("ascii")


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "appfolder", "data")
    os.makedirs(out, exist_ok=True)
    for form in FORMS:
        with open(os.path.join(out, form[0]), "wb") as f:
            f.write(archive(*form))
    return 0


if __name__ == "__main__":
    sys.exit(main())
