<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Impossible de créer le dossier « %@ ».</source>
        <translation>No se pudo crear la carpeta «%@».</translation>
    </message>
    <message>
        <source>Impossible d’écrire « %@ » : %@</source>
        <translation>No se puede escribir «%@»: %@</translation>
    </message>
    <message>
        <source>Impossible de lire « %@ » : %@</source>
        <translation>No se puede leer «%@»: %@</translation>
    </message>
</context>
</TS>
