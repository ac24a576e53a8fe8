<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Groupe « %@ » créé sans nom : à nommer dans l’inspecteur</source>
        <translation>Grupo «%@» creado sin nombre: nómbrelo en el inspector</translation>
    </message>
</context>
</TS>
