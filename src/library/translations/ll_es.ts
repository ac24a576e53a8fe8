<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Cordes</source>
        <translation>Cuerdas</translation>
    </message>
    <message>
        <source>Cuivres</source>
        <translation>Metales</translation>
    </message>
    <message>
        <source>Bois</source>
        <translation>Maderas</translation>
    </message>
    <message>
        <source>Percussions</source>
        <translation>Percusión</translation>
    </message>
    <message>
        <source>Batterie</source>
        <translation>Batería</translation>
    </message>
    <message>
        <source>Guitares / Basses</source>
        <translation>Guitarras / Bajos</translation>
    </message>
    <message>
        <source>Harpe &amp; Claviers</source>
        <translation>Arpa y teclados</translation>
    </message>
    <message>
        <source>Chœurs &amp; Voix</source>
        <translation>Coros y voces</translation>
    </message>
    <message>
        <source>Synthés</source>
        <translation>Sintes</translation>
    </message>
    <message>
        <source>Sound design</source>
        <translation>Diseño sonoro</translation>
    </message>
    <message>
        <source>Autres</source>
        <translation>Otros</translation>
    </message>
</context>
</TS>
