<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>%@ (avant Tidy %@)</source>
        <translation>%@ (before Tidy %@)</translation>
    </message>
    <message>
        <source>Aucune copie de sécurité du projet n’a pu être faite avant le rangement.</source>
        <translation>No safety copy of the project could be made before tidying.</translation>
    </message>
    <message>
        <source>Bus d’effets et STEM FX : à vérifier à la main (%@)</source>
        <translation>Effect buses and STEM FX: check by hand (%@)</translation>
    </message>
    <message>
        <source>lecture et noms des pistes</source>
        <translation>reading and naming the tracks</translation>
    </message>
    <message>
        <source>bus d’effets</source>
        <translation>effect buses</translation>
    </message>
</context>
</TS>
