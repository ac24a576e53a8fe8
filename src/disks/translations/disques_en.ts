<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Analyse de %@…</source>
        <translation>Scanning %@…</translation>
    </message>
    <message>
        <source>Analyse de %@ : %lld instrument(s) trouvé(s)…</source>
        <translation>Scanning %@: %lld instrument(s) found…</translation>
    </message>
    <message>
        <source>Analyse des disques…</source>
        <translation>Scanning the disks…</translation>
    </message>
    <message>
        <source>Analyse arrêtée : %lld instrument(s) dans %lld banque(s).</source>
        <translation>Scan stopped: %lld instrument(s) in %lld bank(s).</translation>
    </message>
    <message>
        <source>%lld instrument(s) dans %lld banque(s), dont %lld avec empreinte.</source>
        <translation>%lld instrument(s) in %lld bank(s), %lld of them with a fingerprint.</translation>
    </message>
    <message>
        <source>Aucun instrument trouvé. Si vos banques sont ailleurs (disque interne, autre dossier), cliquez « Ajouter un dossier… » et choisissez le dossier qui les contient.</source>
        <translation>No instrument found. If your banks are elsewhere (internal disk, another folder), click “Add a folder…” and choose the folder that holds them.</translation>
    </message>
    <message>
        <source>Ajouter</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>Choisissez le dossier qui contient vos banques (Kontakt, SINE, Spitfire).</source>
        <translation>Choose the folder that holds your banks (Kontakt, SINE, Spitfire).</translation>
    </message>
</context>
</TS>
