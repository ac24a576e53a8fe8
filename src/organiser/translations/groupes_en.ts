<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Groupe « %@ » créé sans nom : à nommer dans l’inspecteur</source>
        <translation>Group “%@” created without a name: name it in the inspector</translation>
    </message>
</context>
</TS>
