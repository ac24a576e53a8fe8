<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Cliquez pour activer ou désactiver cette action</source>
        <translation>Click to turn this action on or off</translation>
    </message>
    <message>
        <source>Afficher l’explication</source>
        <translation>Show the explanation</translation>
    </message>
    <message>
        <source>Réduire</source>
        <translation>Collapse</translation>
    </message>
</context>
</TS>
