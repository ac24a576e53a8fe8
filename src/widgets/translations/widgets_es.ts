<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Cliquez pour activer ou désactiver cette action</source>
        <translation>Haga clic para activar o desactivar esta acción</translation>
    </message>
    <message>
        <source>Afficher l’explication</source>
        <translation>Mostrar la explicación</translation>
    </message>
    <message>
        <source>Réduire</source>
        <translation>Reducir</translation>
    </message>
</context>
</TS>
