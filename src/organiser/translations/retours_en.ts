<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>La nouvelle tranche auxiliaire n’apparaît pas dans la table de mixage.</source>
        <translation>The new auxiliary channel strip does not appear in the mixer.</translation>
    </message>
    <message>
        <source>Emplacement d’entrée introuvable sur « %@ ».</source>
        <translation>No input slot found on “%@”.</translation>
    </message>
    <message>
        <source>Emplacement de sortie introuvable sur « %@ ».</source>
        <translation>No output slot found on “%@”.</translation>
    </message>
</context>
</TS>
