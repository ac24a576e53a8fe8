<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>illisible</source>
        <translation>unreadable</translation>
    </message>
    <message>
        <source>format non reconnu</source>
        <translation>unrecognised format</translation>
    </message>
    <message>
        <source>ancien format Kontakt</source>
        <translation>old Kontakt format</translation>
    </message>
    <message>
        <source>pas un instrument Kontakt</source>
        <translation>not a Kontakt instrument</translation>
    </message>
    <message>
        <source>instrument sans données</source>
        <translation>instrument without data</translation>
    </message>
    <message>
        <source>données non compressées</source>
        <translation>uncompressed data</translation>
    </message>
    <message>
        <source>taille invraisemblable</source>
        <translation>implausible size</translation>
    </message>
    <message>
        <source>structure inattendue</source>
        <translation>unexpected structure</translation>
    </message>
    <message>
        <source>hors limites</source>
        <translation>out of bounds</translation>
    </message>
    <message>
        <source>vide</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>FastLZ tronqué</source>
        <translation>truncated FastLZ</translation>
    </message>
    <message>
        <source>FastLZ invalide</source>
        <translation>invalid FastLZ</translation>
    </message>
    <message>
        <source>gabarit introuvable</source>
        <translation>template not found</translation>
    </message>
    <message>
        <source>gabarit illisible</source>
        <translation>unreadable template</translation>
    </message>
    <message>
        <source>gabarit</source>
        <translation>template</translation>
    </message>
    <message>
        <source>banque protégée</source>
        <translation>protected library</translation>
    </message>
    <message>
        <source>structure d'instrument inattendue</source>
        <translation>unexpected instrument structure</translation>
    </message>
    <message>
        <source>écriture du patch</source>
        <translation>writing the patch</translation>
    </message>
</context>
</TS>
