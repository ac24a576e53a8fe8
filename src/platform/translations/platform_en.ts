<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Impossible de créer le dossier « %@ ».</source>
        <translation>Could not create the folder “%@”.</translation>
    </message>
    <message>
        <source>Impossible d’écrire « %@ » : %@</source>
        <translation>Cannot write “%@”: %@</translation>
    </message>
    <message>
        <source>Impossible de lire « %@ » : %@</source>
        <translation>Cannot read “%@”: %@</translation>
    </message>
</context>
</TS>
