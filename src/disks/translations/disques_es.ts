<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Analyse de %@…</source>
        <translation>Analizando %@…</translation>
    </message>
    <message>
        <source>Analyse de %@ : %lld instrument(s) trouvé(s)…</source>
        <translation>Analizando %@: %lld instrumento(s) encontrado(s)…</translation>
    </message>
    <message>
        <source>Analyse des disques…</source>
        <translation>Analizando los discos…</translation>
    </message>
    <message>
        <source>Analyse arrêtée : %lld instrument(s) dans %lld banque(s).</source>
        <translation>Análisis detenido: %lld instrumento(s) en %lld banco(s).</translation>
    </message>
    <message>
        <source>%lld instrument(s) dans %lld banque(s), dont %lld avec empreinte.</source>
        <translation>%lld instrumento(s) en %lld banco(s), %lld de ellos con huella.</translation>
    </message>
    <message>
        <source>Aucun instrument trouvé. Si vos banques sont ailleurs (disque interne, autre dossier), cliquez « Ajouter un dossier… » et choisissez le dossier qui les contient.</source>
        <translation>No se encontró ningún instrumento. Si sus bancos están en otro lugar (disco interno, otra carpeta), haga clic en «Añadir una carpeta…» y elija la carpeta que los contiene.</translation>
    </message>
    <message>
        <source>Ajouter</source>
        <translation>Añadir</translation>
    </message>
    <message>
        <source>Choisissez le dossier qui contient vos banques (Kontakt, SINE, Spitfire).</source>
        <translation>Elija la carpeta que contiene sus bancos (Kontakt, SINE, Spitfire).</translation>
    </message>
</context>
</TS>
