<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>pile « STEMS » déjà présente</source>
        <translation>pila «STEMS» ya presente</translation>
    </message>
    <message>
        <source>pistes STEM introuvables : pas de pile « STEMS »</source>
        <translation>pistas STEM no encontradas: sin pila «STEMS»</translation>
    </message>
    <message>
        <source>⚠︎ pistes STEM introuvables</source>
        <translation>⚠︎ pistas STEM no encontradas</translation>
    </message>
    <message>
        <source>✓ pile de dossiers « STEMS » (%@ stems)</source>
        <translation>✓ pila de carpetas «STEMS» (%@ stems)</translation>
    </message>
    <message>
        <source>✗ pile « %@ » : pistes introuvables ou pas côte à côte</source>
        <translation>✗ pila «%@»: pistas no encontradas o no contiguas</translation>
    </message>
    <message>
        <source>Track Stack « %@ » à faire à la main (pistes pas côte à côte)</source>
        <translation>Track Stack «%@» por hacer a mano (pistas no contiguas)</translation>
    </message>
</context>
</TS>
