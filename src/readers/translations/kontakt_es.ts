<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>illisible</source>
        <translation>ilegible</translation>
    </message>
    <message>
        <source>format non reconnu</source>
        <translation>formato no reconocido</translation>
    </message>
    <message>
        <source>ancien format Kontakt</source>
        <translation>formato antiguo de Kontakt</translation>
    </message>
    <message>
        <source>pas un instrument Kontakt</source>
        <translation>no es un instrumento de Kontakt</translation>
    </message>
    <message>
        <source>instrument sans données</source>
        <translation>instrumento sin datos</translation>
    </message>
    <message>
        <source>données non compressées</source>
        <translation>datos sin comprimir</translation>
    </message>
    <message>
        <source>taille invraisemblable</source>
        <translation>tamaño inverosímil</translation>
    </message>
    <message>
        <source>structure inattendue</source>
        <translation>estructura inesperada</translation>
    </message>
    <message>
        <source>hors limites</source>
        <translation>fuera de límites</translation>
    </message>
    <message>
        <source>vide</source>
        <translation>vacío</translation>
    </message>
    <message>
        <source>FastLZ tronqué</source>
        <translation>FastLZ truncado</translation>
    </message>
    <message>
        <source>FastLZ invalide</source>
        <translation>FastLZ no válido</translation>
    </message>
    <message>
        <source>gabarit introuvable</source>
        <translation>plantilla no encontrada</translation>
    </message>
    <message>
        <source>gabarit illisible</source>
        <translation>plantilla ilegible</translation>
    </message>
    <message>
        <source>gabarit</source>
        <translation>plantilla</translation>
    </message>
    <message>
        <source>banque protégée</source>
        <translation>biblioteca protegida</translation>
    </message>
    <message>
        <source>structure d'instrument inattendue</source>
        <translation>estructura de instrumento inesperada</translation>
    </message>
    <message>
        <source>écriture du patch</source>
        <translation>escritura del patch</translation>
    </message>
</context>
</TS>
