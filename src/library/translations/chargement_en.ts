<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Lecture de la bibliothèque de patches…</source>
        <translation>Reading the patch library…</translation>
    </message>
    <message>
        <source>Aucun instrument pour l’instant : clique sur « Analyser mes disques ».</source>
        <translation>No instruments yet: click “Scan my disks”.</translation>
    </message>
</context>
</TS>
