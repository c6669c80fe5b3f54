#!/usr/bin/env python3
"""Reads an exported file back with readers independent of the writers and prints its table: one
line a row, cells separated by tabs, UTF-8. A spreadsheet prints "== NAME" before each sheet.
Exits non-zero when the file does not parse (HTML and XML are parsed as strict XML).

    export_test_reader.py FORMAT FILE [SEPARATOR]    FORMAT: html, xlsx, rtf, ascii, xml
"""
import csv
import re
import sys
import xml.etree.ElementTree as ET
import zipfile

XHTML = "{http://www.w3.org/1999/xhtml}"
SHEET = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
RELS = "{http://schemas.openxmlformats.org/package/2006/relationships}"
DOC_REL = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}id"


def html(path):
    root = ET.parse(path).getroot()
    rows = []
    for tr in root.iter(XHTML + "tr"):
        rows.append([(cell.text or "") for cell in tr if cell.tag in (XHTML + "th", XHTML + "td")])
    return rows


def xml(path):
    root = ET.parse(path).getroot()
    ids = [c.get("id") for c in root.find("COLUMNS")]
    rows = [[c.get("name") for c in root.find("COLUMNS")]]
    for row in root.findall("ROW"):
        tags = [c.tag for c in row]
        if tags != ["C" + i for i in ids]:
            raise SystemExit("cells %s do not match the columns %s" % (tags, ids))
        rows.append([(c.text or "") for c in row])
    return rows


def ascii(path, separator):
    with open(path, encoding="cp1252", newline="") as f:
        return [row for row in csv.reader(f, delimiter=separator)]


def column_index(ref):
    letters = re.match(r"[A-Z]+", ref).group(0)
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - 64
    return n - 1


def xlsx(path):
    out = []
    with zipfile.ZipFile(path) as z:
        shared = []
        if "xl/sharedStrings.xml" in z.namelist():
            for si in ET.fromstring(z.read("xl/sharedStrings.xml")).iter(SHEET + "si"):
                shared.append("".join(t.text or "" for t in si.iter(SHEET + "t")))
        targets = {r.get("Id"): r.get("Target") for r in ET.fromstring(z.read("xl/_rels/workbook.xml.rels")).iter(RELS + "Relationship")}
        for sheet in ET.fromstring(z.read("xl/workbook.xml")).iter(SHEET + "sheet"):
            out.append(["== " + sheet.get("name")])
            data = ET.fromstring(z.read("xl/" + targets[sheet.get(DOC_REL)]))
            rows = {}
            for row in data.iter(SHEET + "row"):
                cells = {}
                for c in row.iter(SHEET + "c"):
                    kind = c.get("t")
                    if kind == "inlineStr":
                        value = "".join(t.text or "" for t in c.iter(SHEET + "t"))
                    elif kind == "s":
                        value = shared[int(c.find(SHEET + "v").text)]
                    else:
                        v = c.find(SHEET + "v")
                        value = v.text if v is not None else ""
                    cells[column_index(c.get("r"))] = value
                width = max(cells) + 1 if cells else 0
                rows[int(row.get("r"))] = [cells.get(i, "") for i in range(width)]
            for r in range(1, max(rows, default=0) + 1):
                out.append(rows.get(r, []))
    return out


TOKEN = re.compile(rb"\\([a-z]+)(-?\d+)? ?|\\'([0-9a-f]{2})|\\([^a-z])|([{}])|([^\\{}\r\n]+)|[\r\n]+")


def rtf(path):
    data = open(path, "rb").read()
    if not data.startswith(b"{\\rtf1"):
        raise SystemExit("no RTF header")
    rows, row, text = [], [], bytearray()
    depth, skip_below = 0, None  # groups of document information are not text
    pos = 0
    while pos < len(data):
        m = TOKEN.match(data, pos)
        if not m:
            raise SystemExit("unreadable RTF at byte %d" % pos)
        pos = m.end()
        word, hexbyte, symbol, brace, plain = m.group(1), m.group(3), m.group(4), m.group(5), m.group(6)
        if brace == b"{":
            depth += 1
            continue
        if brace == b"}":
            depth -= 1
            if skip_below is not None and depth < skip_below:
                skip_below = None
            if depth < 0:
                raise SystemExit("unbalanced braces")
            continue
        if skip_below is not None:
            continue
        if word in (b"fonttbl", b"info", b"colortbl", b"stylesheet"):
            skip_below = depth
        elif word == b"cell":
            row.append(text.decode("cp1252"))
            text = bytearray()
        elif word == b"row":
            rows.append(row)
            row = []
        elif word == b"tab":
            text += b"\t"
        elif word == b"line":
            text += b"\n"
        elif word == b"par":
            text = bytearray()  # paragraphs outside the table (the title)
        elif hexbyte:
            text += bytes([int(hexbyte, 16)])
        elif symbol:
            text += symbol
        elif plain:
            text += plain
    if depth != 0:
        raise SystemExit("unbalanced braces")
    return rows


def main():
    kind, path = sys.argv[1], sys.argv[2]
    if kind == "ascii":
        rows = ascii(path, sys.argv[3] if len(sys.argv) > 3 else ";")
    else:
        rows = {"html": html, "xml": xml, "xlsx": xlsx, "rtf": rtf}[kind](path)
    sys.stdout.buffer.write("".join("\t".join(r) + "\n" for r in rows).encode("utf-8"))


main()
