<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Votre template orchestral pour Logic Pro</source>
        <translation>Tu plantilla orquestal para Logic Pro</translation>
    </message>
</context>
</TS>
