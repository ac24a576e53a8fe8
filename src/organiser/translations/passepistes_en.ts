<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>« %@ » (piste %lld) : sautée, sélection incertaine</source>
        <translation>“%@” (track %lld): skipped, uncertain selection</translation>
    </message>
    <message>
        <source>« %@ » (piste %lld) : aucune région, nom gardé</source>
        <translation>“%@” (track %lld): no region, name kept</translation>
    </message>
</context>
</TS>
