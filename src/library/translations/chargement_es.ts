<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Lecture de la bibliothèque de patches…</source>
        <translation>Leyendo la biblioteca de patches…</translation>
    </message>
    <message>
        <source>Aucun instrument pour l’instant : clique sur « Analyser mes disques ».</source>
        <translation>Aún no hay instrumentos: haga clic en «Analizar mis discos».</translation>
    </message>
</context>
</TS>
