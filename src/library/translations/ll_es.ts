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
    <message>
        <source>Violons</source>
        <translation>Violines</translation>
    </message>
    <message>
        <source>Altos</source>
        <translation>Violas</translation>
    </message>
    <message>
        <source>Violoncelles</source>
        <translation>Violonchelos</translation>
    </message>
    <message>
        <source>Contrebasses</source>
        <translation>Contrabajos</translation>
    </message>
    <message>
        <source>Cordes (ensembles)</source>
        <translation>Cuerdas (conjuntos)</translation>
    </message>
    <message>
        <source>Cors</source>
        <translation>Trompas</translation>
    </message>
    <message>
        <source>Trompettes</source>
        <translation>Trompetas</translation>
    </message>
    <message>
        <source>Trombones</source>
        <translation>Trombones</translation>
    </message>
    <message>
        <source>Tuba</source>
        <translation>Tuba</translation>
    </message>
    <message>
        <source>Cuivres (ensembles)</source>
        <translation>Metales (conjuntos)</translation>
    </message>
    <message>
        <source>Flûtes</source>
        <translation>Flautas</translation>
    </message>
    <message>
        <source>Hautbois</source>
        <translation>Oboes</translation>
    </message>
    <message>
        <source>Clarinettes</source>
        <translation>Clarinetes</translation>
    </message>
    <message>
        <source>Bassons</source>
        <translation>Fagotes</translation>
    </message>
    <message>
        <source>Bois (ensembles)</source>
        <translation>Maderas (conjuntos)</translation>
    </message>
    <message>
        <source>Guitares</source>
        <translation>Guitarras</translation>
    </message>
    <message>
        <source>Basses</source>
        <translation>Bajos</translation>
    </message>
    <message>
        <source>Harpe</source>
        <translation>Arpa</translation>
    </message>
    <message>
        <source>Piano / claviers</source>
        <translation>Piano / teclados</translation>
    </message>
    <message>
        <source>Chœurs</source>
        <translation>Coros</translation>
    </message>
    <message>
        <source>Synthés (pads)</source>
        <translation>Sintes (pads)</translation>
    </message>
    <message>
        <source>Synthés (leads)</source>
        <translation>Sintes (leads)</translation>
    </message>
    <message>
        <source>Synthés (basses)</source>
        <translation>Sintes (bajos)</translation>
    </message>
    <message>
        <source>Synthés (arpèges)</source>
        <translation>Sintes (arpegios)</translation>
    </message>
</context>
</TS>
