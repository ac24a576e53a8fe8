<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>« %@ » (piste %lld) : sautée, sélection incertaine</source>
        <translation>«%@» (pista %lld): omitida, selección incierta</translation>
    </message>
    <message>
        <source>« %@ » (piste %lld) : aucune région, nom gardé</source>
        <translation>«%@» (pista %lld): ningún pasaje, nombre conservado</translation>
    </message>
</context>
</TS>
