<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>La nouvelle tranche auxiliaire n’apparaît pas dans la table de mixage.</source>
        <translation>El nuevo canal auxiliar no aparece en el mezclador.</translation>
    </message>
    <message>
        <source>Emplacement d’entrée introuvable sur « %@ ».</source>
        <translation>No se encontró la ranura de entrada en «%@».</translation>
    </message>
    <message>
        <source>Emplacement de sortie introuvable sur « %@ ».</source>
        <translation>No se encontró la ranura de salida en «%@».</translation>
    </message>
</context>
</TS>
