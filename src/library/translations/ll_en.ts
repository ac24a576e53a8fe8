<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Cordes</source>
        <translation>Strings</translation>
    </message>
    <message>
        <source>Cuivres</source>
        <translation>Brass</translation>
    </message>
    <message>
        <source>Bois</source>
        <translation>Woodwinds</translation>
    </message>
    <message>
        <source>Percussions</source>
        <translation>Percussion</translation>
    </message>
    <message>
        <source>Batterie</source>
        <translation>Drums</translation>
    </message>
    <message>
        <source>Guitares / Basses</source>
        <translation>Guitars / Basses</translation>
    </message>
    <message>
        <source>Harpe &amp; Claviers</source>
        <translation>Harp &amp; Keys</translation>
    </message>
    <message>
        <source>Chœurs &amp; Voix</source>
        <translation>Choirs &amp; Voices</translation>
    </message>
    <message>
        <source>Synthés</source>
        <translation>Synths</translation>
    </message>
    <message>
        <source>Sound design</source>
        <translation>Sound Design</translation>
    </message>
    <message>
        <source>Autres</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>Violons</source>
        <translation>Violins</translation>
    </message>
    <message>
        <source>Altos</source>
        <translation>Violas</translation>
    </message>
    <message>
        <source>Violoncelles</source>
        <translation>Cellos</translation>
    </message>
    <message>
        <source>Contrebasses</source>
        <translation>Double basses</translation>
    </message>
    <message>
        <source>Cordes (ensembles)</source>
        <translation>Strings (ensembles)</translation>
    </message>
    <message>
        <source>Cors</source>
        <translation>Horns</translation>
    </message>
    <message>
        <source>Trompettes</source>
        <translation>Trumpets</translation>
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
        <translation>Brass (ensembles)</translation>
    </message>
    <message>
        <source>Flûtes</source>
        <translation>Flutes</translation>
    </message>
    <message>
        <source>Hautbois</source>
        <translation>Oboes</translation>
    </message>
    <message>
        <source>Clarinettes</source>
        <translation>Clarinets</translation>
    </message>
    <message>
        <source>Bassons</source>
        <translation>Bassoons</translation>
    </message>
    <message>
        <source>Bois (ensembles)</source>
        <translation>Woodwinds (ensembles)</translation>
    </message>
    <message>
        <source>Guitares</source>
        <translation>Guitars</translation>
    </message>
    <message>
        <source>Basses</source>
        <translation>Basses</translation>
    </message>
    <message>
        <source>Harpe</source>
        <translation>Harp</translation>
    </message>
    <message>
        <source>Piano / claviers</source>
        <translation>Piano / keyboards</translation>
    </message>
    <message>
        <source>Chœurs</source>
        <translation>Choirs</translation>
    </message>
    <message>
        <source>Synthés (pads)</source>
        <translation>Synths (pads)</translation>
    </message>
    <message>
        <source>Synthés (leads)</source>
        <translation>Synths (leads)</translation>
    </message>
    <message>
        <source>Synthés (basses)</source>
        <translation>Synths (basses)</translation>
    </message>
    <message>
        <source>Synthés (arpèges)</source>
        <translation>Synths (arpeggios)</translation>
    </message>
</context>
</TS>
