#!/usr/bin/env python3
"""Checks that every French text given to tr() in src/ has an English and a
Spanish translation in one of the libraries' Qt Linguist files, and that each
language names a vendor ("éditeur") with one word throughout: "vendor" in
English, "fabricante" in Spanish. Spanish addresses the user as "usted" and calls a
channel strip ("tranche") a "canal", the word Logic's own Spanish uses ("Crear nuevo
canal auxiliar", "Canal vacío"), never a "tira de canal"."""
import pathlib
import re
import sys
import xml.etree.ElementTree as ET

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ".")
src = root / "src"

CALL = re.compile(r'(?<![\w.>:])(?:::)?tr\(\s*((?:"(?:[^"\\]|\\.)*"\s*)+)[,)]')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)
LITERAL = re.compile(r'"((?:[^"\\]|\\.)*)"')


def unescape(s: str) -> str:
    return bytes(s, "utf-8").decode("unicode_escape").encode("latin-1").decode("utf-8")


keys = {}
for path in sorted(src.rglob("*")):
    if path.suffix not in (".cpp", ".h"):
        continue
    text = COMMENT.sub(lambda m: "\n" * m.group(0).count("\n"), path.read_text(encoding="utf-8"))
    for m in CALL.finditer(text):
        key = "".join(unescape(x) for x in LITERAL.findall(m.group(1)))
        keys.setdefault(key, f"{path.relative_to(root)}:{text.count(chr(10), 0, m.start()) + 1}")

translations = {"en": {}, "es": {}}
for ts in sorted(src.rglob("translations/*.ts")):
    lang = ts.stem.rsplit("_", 1)[-1]
    if lang not in translations:
        continue
    for msg in ET.parse(ts).getroot().iter("message"):
        source = msg.findtext("source") or ""
        tr = msg.find("translation")
        if tr is not None and (tr.text or "").strip() and tr.get("type") not in ("unfinished", "obsolete", "vanished"):
            translations[lang][source] = tr.text

missing = []
for key, where in sorted(keys.items(), key=lambda kv: kv[1]):
    for lang in ("en", "es"):
        if key not in translations[lang]:
            missing.append(f"{where}: no {lang} translation for: {key}")

# One word for a vendor in each language.
EDITEUR = re.compile(r"[ée]diteur", re.I)
MOT = {"en": re.compile(r"vendor", re.I), "es": re.compile(r"fabricante", re.I)}
# Kontakt's own "Developer Options" and its menu "Options › Developer" are names.
AUTRES = {"en": re.compile(r"(?<!› )\b(publishers?|editors?|makers?|manufacturers?|developers?)\b(?! Options)", re.I),
          "es": re.compile(r"\b(editor(es|a|as)?|desarrollador(es|a|as)?|proveedor(es)?)\b", re.I)}
for lang in ("en", "es"):
    for source, text in sorted(translations[lang].items()):
        if EDITEUR.search(source) and not MOT[lang].search(text):
            missing.append(f"{lang}: a vendor is not called {MOT[lang].pattern!r} in: {text}")
        if AUTRES[lang].search(text):
            missing.append(f"{lang}: another word for a vendor in: {text}")

# Spanish speaks to the user as "usted" (no "tú", "tu/tus", "haz"...), and a channel
# strip ("tranche") is a "canal", as Logic's own Spanish calls it; "tira de canal" is a
# word Logic never shows.
TUTEO = re.compile(r"\b(tú|tu|tus|tuy[oa]s?|ti|te|contigo|haz|pon|sal|elige|quieres|quieras|puedes|tienes|necesitas|"
                   r"toques)\b", re.I)
TRANCHE = re.compile(r"\btranches?\b", re.I)
CANAL = re.compile(r"\bcanal(es)?\b", re.I)
TIRA = re.compile(r"\btiras? de canal", re.I)
for source, text in sorted(translations["es"].items()):
    if TUTEO.search(text):
        missing.append(f"es: the user is not addressed as usted in: {text}")
    if TRANCHE.search(source) and (TIRA.search(text) or not CANAL.search(text)):
        missing.append(f"es: a channel strip is not called 'canal' in: {text}")

for line in missing:
    print(line)
print(f"{len(keys)} texts checked, {len(missing)} translations missing")
sys.exit(1 if missing else 0)
