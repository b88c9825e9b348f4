#!/usr/bin/python3
"""Writes resources/genetic_codes.json from the NCBI genetic code tables that Debian ships.

Sources:
  * python3-biopython (Bio.Data.CodonTable): the newest copy of NCBI's gc.prt on the system
    (tables 1-33); its names, start, stop and amino-acid assignments are used.
  * ncbi-data (/usr/share/ncbi/data/gc.prt, tables 1-31): NCBI's own file, read to cross-check
    every table it holds and to take the short names ("SGC0" ... "SGC9").

Any difference between the two sources is printed to standard error; the Biopython copy wins,
since it is the later NCBI release. Run once by hand, then commit the JSON:

    /usr/bin/python3 scripts/make_genetic_codes.py [--gc-prt PATH] [--output PATH]
"""

import argparse
import json
import re
import sys
from pathlib import Path

BASES = "TCAG"
# NCBI's codon order: first base slowest.
CODONS = [a + b + c for a in BASES for b in BASES for c in BASES]


def tables_from_biopython():
    from Bio.Data import CodonTable

    tables = {}
    for table_id, table in CodonTable.generic_by_id.items():
        forward = {k: v for k, v in table.forward_table.items() if "U" not in k}
        stops = set(table.stop_codons)
        starts = set(table.start_codons)
        both = stops & starts
        if both:
            raise SystemExit(f"table {table_id}: codons both start and stop: {sorted(both)}")
        ncbieaa = "".join(forward.get(codon, "*") for codon in CODONS)
        sncbieaa = "".join("*" if c in stops else "M" if c in starts else "-" for c in CODONS)
        # Biopython splits NCBI's name into parts and appends the short name (or None).
        tables[table_id] = {
            "parts": [n for n in table.names[:-1]],
            "abbr_name": table.names[-1],
            "ncbieaa": ncbieaa,
            "sncbieaa": sncbieaa,
        }
    return tables


def biopython_full_names():
    """NCBI's full table names, read from the source of Bio.Data.CodonTable.

    The module keeps the name only split into parts, so the registration calls are read
    instead (their `name=` arguments may be split over adjacent string literals)."""
    import ast
    from Bio.Data import CodonTable

    tree = ast.parse(Path(CodonTable.__file__).read_text())
    names = {}
    for node in ast.walk(tree):
        if not (isinstance(node, ast.Call) and getattr(node.func, "id", None) == "register_ncbi_table"):
            continue
        kwargs = {kw.arg: ast.literal_eval(kw.value) for kw in node.keywords if kw.arg in ("name", "id")}
        names[kwargs["id"]] = kwargs["name"]
    return names


def tables_from_gc_prt(path):
    text = path.read_text(encoding="latin-1")
    text = "\n".join(line for line in text.splitlines() if not line.lstrip().startswith("--"))
    tables = {}
    for block in re.findall(r"\{([^{}]*)\}", text):
        names = [" ".join(n.split()) for n in re.findall(r'name\s+"([^"]*)"', block)]
        table_id = int(re.search(r"\bid\s+(\d+)", block).group(1))
        tables[table_id] = {
            "name": names[0],
            "abbr_name": names[1] if len(names) > 1 else None,
            "ncbieaa": re.search(r'ncbieaa\s+"([^"]*)"', block).group(1),
            "sncbieaa": re.search(r'sncbieaa\s+"([^"]*)"', block).group(1),
        }
    return tables


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    root = Path(__file__).resolve().parent.parent
    parser.add_argument("--gc-prt", type=Path, default=Path("/usr/share/ncbi/data/gc.prt"))
    parser.add_argument("--output", type=Path, default=root / "resources" / "genetic_codes.json")
    args = parser.parse_args()

    bio = tables_from_biopython()
    full_names = biopython_full_names()
    prt = tables_from_gc_prt(args.gc_prt) if args.gc_prt.exists() else {}

    out = []
    for table_id in sorted(bio):
        entry = bio[table_id]
        name = full_names[table_id]
        if entry["abbr_name"] is not None and entry["abbr_name"] != f"SGC{table_id - 1}":
            raise SystemExit(f"table {table_id}: unexpected short name {entry['abbr_name']}")
        for key in ("ncbieaa", "sncbieaa"):
            if len(entry[key]) != 64:
                raise SystemExit(f"table {table_id}: {key} is not 64 characters long")
        if table_id in prt:
            old = prt[table_id]
            if old["name"] != name:
                print(f"table {table_id}: name {old['name']!r} in gc.prt, {name!r} now", file=sys.stderr)
            if old["abbr_name"] != entry["abbr_name"]:
                print(f"table {table_id}: short name differs", file=sys.stderr)
            for key in ("ncbieaa", "sncbieaa"):
                if old[key] != entry[key]:
                    diff = [CODONS[i] for i in range(64) if old[key][i] != entry[key][i]]
                    print(f"table {table_id}: {key} differs at {' '.join(diff)}", file=sys.stderr)
        else:
            print(f"table {table_id}: not in gc.prt, taken from Biopython only", file=sys.stderr)
        table = {"name": name}
        if entry["abbr_name"] is not None:
            table["abbr_name"] = entry["abbr_name"]
        table.update(id=table_id, ncbieaa=entry["ncbieaa"], sncbieaa=entry["sncbieaa"])
        out.append(table)

    args.output.parent.mkdir(parents=True, exist_ok=True)
    args.output.write_text(json.dumps({"Genetic_code_tables": out}, indent=2) + "\n")
    print(f"wrote {len(out)} tables to {args.output}", file=sys.stderr)


if __name__ == "__main__":
    main()
