#!/usr/bin/env python3
"""Opens the .xlsx and .docx exports of every example with LibreOffice (headless) and
compares what it reads with the engine's own figures from `tamsel-cli calc --format json`:
each schedule line's amounts, each year's totals, the grand totals, the payment and the
APR.

Usage: scripts/check_office_exports.py [BUILD_DIR] [EXAMPLES_DIR]
Needs soffice (Debian: libreoffice-calc-nogui libreoffice-writer-nogui). Exit status 0 when
every example matches, 1 otherwise.
"""
import csv
import json
import os
import re
import subprocess
import sys
import tempfile
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
EXAMPLES = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "examples")
CLI = os.path.join(BUILD, "cli", "tamsel-cli")
ENV = dict(os.environ, TAMSEL_LOCALE="en_US.UTF-8")


def run(*args):
    return subprocess.run(args, check=True, capture_output=True, text=True, env=ENV).stdout


def convert(path, target, outdir):
    # A private profile, so a running office program does not take the request.
    profile = "file://" + os.path.join(outdir, "profile")
    run("soffice", "-env:UserInstallation=" + profile, "--headless", "--convert-to", target,
        "--outdir", outdir, path)


def number(text):
    text = text.strip().replace(",", "")
    try:
        return float(text)
    except ValueError:
        return None


def money(x):
    return f"{x:,.2f}"


class Report:
    def __init__(self, name):
        self.name, self.failures, self.checks = name, [], 0

    def expect(self, ok, what):
        self.checks += 1
        if not ok:
            self.failures.append(what)


def check_sheet(rep, rows, calc):
    lines = calc["lines"]
    # Savings show the change of the balance ("Net Change") where loans show principal.
    previous = 0.0
    for l in lines:
        l["net_change"] = round(l["balance"] - previous, 2)
        previous = l["balance"]
    header_at = next(i for i, r in enumerate(rows) if len(r) > 1 and r[1] == "Date")
    header = rows[header_at]
    us_rule = "Interest Accrued" in header
    if us_rule:
        names = {"interest": "Interest Accrued", "interest_paid": "Interest Paid",
                 "principal": "Principal Paid", "unpaid_interest": "Interest",
                 "principal_balance": "Principal", "balance": "Total"}
    else:
        names = {"interest": "Interest", "principal": header[header.index("Interest") + 1],
                 "balance": "Balance"}
    net_change = not us_rule and names["principal"] == "Net Change"
    if net_change:
        names["net_change"] = names.pop("principal")
    col = {k: header.index(v) for k, v in names.items()}
    col.setdefault("principal", col.get("net_change"))
    # Schedule lines: a date in B; the second row of a rate change has "Rate:" in C.
    detail = [r for r in rows[header_at + 1:]
              if len(r) > 2 and re.match(r"\d+/\d+/\d{4}$", r[1]) and r[2] != "Rate:"]
    engine = [l for l in lines]
    rep.expect(len(detail) == len(engine),
               f"{len(detail)} schedule rows in the sheet, {len(engine)} lines computed")
    for r, l in zip(detail, engine):
        for key, c in col.items():
            if key == "principal" and net_change:
                continue
            got = number(r[c]) if c < len(r) else None
            rep.expect(got is not None and abs(got - l[key]) < 0.005,
                       f"line {l['n']} {l['date']} {key}: sheet {r[c] if c < len(r) else None}, "
                       f"engine {l[key]}")
    # The payment: the first repayment's amount stands in a type column of its row.
    first = next((l for l in lines if l["kind"] == "repayment"), None)
    if first:
        r = detail[engine.index(first)]
        rep.expect(any(number(x) == round(first["payment"], 2) for x in r[2:col["interest"]]),
                   f"payment {first['payment']} not in its row {r}")
    # Year totals against the engine's calendar years (fiscal years end in December
    # unless the document says otherwise; the examples keep the default).
    interest_key = "interest"
    by_year = defaultdict(lambda: [0.0, 0.0])
    for l in lines:
        y = int(l["date"][:4])
        by_year[y][0] += round(l[interest_key], 2)
        by_year[y][1] += l["net_change"] if net_change else round(l["principal"], 2)
    for r in rows:
        m = re.match(r"(\d{4}) Totals : $", r[0]) if r else None
        if m:
            y = int(m.group(1))
            got_i, got_p = number(r[col["interest"]]), number(r[col["principal"]])
            rep.expect(got_i is not None and abs(got_i - by_year[y][0]) < 0.005,
                       f"{y} interest total: sheet {got_i}, engine {by_year[y][0]:.2f}")
            rep.expect(got_p is not None and abs(got_p - by_year[y][1]) < 0.005,
                       f"{y} principal total: sheet {got_p}, engine {by_year[y][1]:.2f}")
    grand = next((r for r in rows if r and r[0].startswith("Grand  Totals")), None)
    rep.expect(grand is not None, "no grand totals row")
    if grand:
        t = calc["totals"]
        rep.expect(abs(number(grand[col["interest"]]) - t["interest"]) < 0.005,
                   f"grand interest {grand[col['interest']]} vs {t['interest']}")
        if not us_rule:
            key = "net_change" if net_change else "principal"
            rep.expect(abs(number(grand[col["principal"]]) - sum(round(l[key], 2)
                                                                 for l in lines)) < 0.005,
                       f"grand principal {grand[col['principal']]}")
    apr = [r[0] for r in rows if r and r[0].startswith("The cost of your credit")]
    for text in apr:
        rep.expect(text.endswith(f"{calc['apr']:.3f} %"), f"APR box {text!r} vs {calc['apr']}")
    return us_rule


def check_text(rep, text, calc, us_rule):
    t = calc["totals"]
    rep.expect("AMORTIZATION SCHEDULE" in text, "no schedule title in the document")
    rep.expect("Grand  Totals : " in text, "no grand totals in the document")
    rep.expect(money(t["interest"]) in text, f"total interest {money(t['interest'])} missing")
    first = next((l for l in calc["lines"] if l["kind"] == "repayment"), None)
    if first:
        rep.expect(money(first["payment"]) in text, f"payment {money(first['payment'])} missing")
    for l in calc["lines"]:
        rep.expect(money(l["balance"]) in text, f"balance {money(l['balance'])} of line "
                   f"{l['n']} missing")
    if "The cost of your credit" in text:
        rep.expect(f"{calc['apr']:.3f} %" in text, "APR missing from the APR box")


def main():
    failed = 0
    with tempfile.TemporaryDirectory() as tmp:
        for name in sorted(os.listdir(EXAMPLES)):
            if not name.endswith((".tm1", ".rv5")):
                continue
            base = os.path.splitext(name)[0]
            doc = os.path.join(EXAMPLES, name)
            rep = Report(name)
            calc = json.loads(run(CLI, "calc", doc, "--format", "json"))
            xlsx, docx = os.path.join(tmp, base + ".xlsx"), os.path.join(tmp, base + ".docx")
            run(CLI, "export", doc, xlsx)
            run(CLI, "export", doc, docx)
            convert(xlsx, "csv:Text - txt - csv (StarCalc):44,34,76", tmp)
            convert(docx, "txt:Text (encoded):UTF8", tmp)
            with open(os.path.join(tmp, base + ".csv"), encoding="utf-8") as f:
                rows = list(csv.reader(f))
            with open(os.path.join(tmp, base + ".txt"), encoding="utf-8-sig") as f:
                text = f.read()
            us_rule = check_sheet(rep, rows, calc)
            check_text(rep, text, calc, us_rule)
            status = "ok" if not rep.failures else "FAILED"
            print(f"{status:6} {name}: {rep.checks} checks")
            for f in rep.failures[:10]:
                print("       " + f)
            failed += bool(rep.failures)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
