<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Fichier de projet illisible : %@</source>
        <translation>Unreadable project file: %@</translation>
    </message>
    <message>
        <source>Le squelette n’a que %lld pistes d’instrument : choisis moins de patchs.</source>
        <translation>The skeleton only has %lld instrument tracks: choose fewer patches.</translation>
    </message>
    <message>
        <source>Patch illisible : %@</source>
        <translation>Unreadable patch: %@</translation>
    </message>
    <message>
        <source>Le projet squelette est introuvable dans l’application.</source>
        <translation>The skeleton project cannot be found in the application.</translation>
    </message>
    <message>
        <source>Impossible de lire « %@ » : %@</source>
        <translation>Cannot read “%@”: %@</translation>
    </message>
    <message>
        <source>Impossible d’écrire « %@ » : %@</source>
        <translation>Cannot write “%@”: %@</translation>
    </message>
</context>
</TS>
