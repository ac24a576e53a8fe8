<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Créer un nouveau projet Logic</source>
        <translation>Crear un nuevo proyecto de Logic</translation>
    </message>
    <message>
        <source>Nouveau projet</source>
        <translation>Nuevo proyecto</translation>
    </message>
</context>
</TS>
