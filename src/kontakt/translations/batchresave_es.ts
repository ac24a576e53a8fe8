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
        <source>Impossible de copier « %@ » : %@</source>
        <translation>No se pudo copiar «%@»: %@</translation>
    </message>
    <message>
        <source>Impossible de changer la date de « %@ » : %@</source>
        <translation>No se pudo cambiar la fecha de «%@»: %@</translation>
    </message>
    <message>
        <source>Impossible d’ouvrir « %@ » : %@</source>
        <translation>No se pudo abrir «%@»: %@</translation>
    </message>
</context>
</TS>
