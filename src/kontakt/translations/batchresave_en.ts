<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Impossible de créer le dossier « %@ ».</source>
        <translation>Couldn’t create the folder “%@”.</translation>
    </message>
    <message>
        <source>Impossible de copier « %@ » : %@</source>
        <translation>Couldn’t copy “%@”: %@</translation>
    </message>
    <message>
        <source>Impossible de changer la date de « %@ » : %@</source>
        <translation>Couldn’t change the date of “%@”: %@</translation>
    </message>
    <message>
        <source>Impossible d’ouvrir « %@ » : %@</source>
        <translation>Couldn’t open “%@”: %@</translation>
    </message>
</context>
</TS>
