<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>« %@ » est introuvable.</source>
        <translation>No se encuentra «%@».</translation>
    </message>
    <message>
        <source>« %@ » existe déjà.</source>
        <translation>«%@» ya existe.</translation>
    </message>
    <message>
        <source>Impossible de copier « %@ » vers « %@ » : %@</source>
        <translation>No se ha podido copiar «%@» en «%@»: %@</translation>
    </message>
</context>
</TS>
