<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>%@ (avant Tidy %@)</source>
        <translation>%@ (antes de Tidy %@)</translation>
    </message>
    <message>
        <source>Aucune copie de sécurité du projet n’a pu être faite avant le rangement.</source>
        <translation>No se ha podido hacer ninguna copia de seguridad del proyecto antes de la ordenación.</translation>
    </message>
    <message>
        <source>Bus d’effets et STEM FX : à vérifier à la main (%@)</source>
        <translation>Buses de efectos y STEM FX: comprobar a mano (%@)</translation>
    </message>
    <message>
        <source>lecture et noms des pistes</source>
        <translation>lectura y nombres de las pistas</translation>
    </message>
    <message>
        <source>bus d’effets</source>
        <translation>buses de efectos</translation>
    </message>
</context>
</TS>
