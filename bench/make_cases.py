#!/usr/bin/env python3
"""Writes a case file for zentu-cli stapel: N rows mixing the four analyses
(KI with both methods, KD1P with all three, KD2P, RCI) on several scales, with
an id column. Usage: make_cases.py N FILE [--ki-only]"""
import random
import sys

n = int(sys.argv[1])
path = sys.argv[2]
ki_only = "--ki-only" in sys.argv
rng = random.Random(11)
scales = [("iq", 100, 15), ("t", 50, 10), ("sw", 100, 10)]
with open(path, "w", encoding="utf-8", newline="") as f:
    f.write("id;analyse;methode;seitigkeit;niveau;skala;wert1;wert2;rel1;rel2;mittelwert;sd;korrelation\n")
    for i in range(1, n + 1):
        scale, m, sd = rng.choice(scales)
        x1 = round(rng.gauss(m, sd))
        x2 = round(rng.gauss(m, sd))
        rel1 = f"0,{rng.randint(60, 97)}"
        rel2 = f"0,{rng.randint(60, 97)}"
        level = rng.choice(["95", "90", "99", "80"])
        sides = rng.choice(["zweiseitig", "einseitig"])
        kind = "ki" if ki_only else rng.choice(["ki", "ki", "kd1p", "kd2p", "rci"])
        row = {"id": str(i), "analyse": kind, "seitigkeit": sides, "niveau": level, "skala": scale,
               "wert1": str(x1), "rel1": rel1}
        if kind == "ki":
            row["methode"] = rng.choice(["aequivalenz", "regression"])
        elif kind == "kd1p":
            row["methode"] = rng.choice(["aequivalenz", "regression", "ms"])
            row["wert2"] = str(x2)
            row["rel2"] = rel2
            if row["methode"] != "aequivalenz":
                row["korrelation"] = f"0,{rng.randint(30, 80)}"
        else:
            row["wert2"] = str(x2)
        cols = ["id", "analyse", "methode", "seitigkeit", "niveau", "skala", "wert1", "wert2", "rel1", "rel2",
                "mittelwert", "sd", "korrelation"]
        f.write(";".join(row.get(c, "") for c in cols) + "\n")
