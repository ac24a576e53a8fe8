<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Votre template orchestral pour Logic Pro</source>
        <translation>Your orchestral template for Logic Pro</translation>
    </message>
</context>
</TS>
