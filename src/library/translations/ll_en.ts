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
</context>
</TS>
