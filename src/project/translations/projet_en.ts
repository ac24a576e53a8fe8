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
    <message>
        <source>instrument sans patch</source>
        <translation>instrument without a patch</translation>
    </message>
    <message>
        <source>pile trop petite</source>
        <translation>stack too small</translation>
    </message>
    <message>
        <source>plus de piste libre</source>
        <translation>no free track left</translation>
    </message>
    <message>
        <source>patch introuvable (déplacé ou renommé ?)</source>
        <translation>patch not found (moved or renamed?)</translation>
    </message>
    <message>
        <source>patch sans tranche de console « #Root.cst »</source>
        <translation>patch without a channel strip “#Root.cst”</translation>
    </message>
    <message>
        <source>tranche de console « #Root.cst » illisible</source>
        <translation>unreadable channel strip “#Root.cst”</translation>
    </message>
    <message>
        <source>tranche de console trop courte</source>
        <translation>channel strip too short</translation>
    </message>
    <message>
        <source>tranche de console de version %lld sous une forme de %lld octets que ce programme ne sait pas écrire</source>
        <translation>channel strip of version %lld in a %lld-byte form this program cannot write</translation>
    </message>
    <message>
        <source>tranche de console de version %lld non prise en charge</source>
        <translation>channel strip of version %lld not supported</translation>
    </message>
    <message>
        <source>tranche de console de forme inconnue</source>
        <translation>channel strip of an unknown layout</translation>
    </message>
    <message>
        <source>piste du squelette inutilisable</source>
        <translation>unusable skeleton track</translation>
    </message>
    <message>
        <source>jeu d’articulations impossible à écrire</source>
        <translation>articulation set that cannot be written</translation>
    </message>
</context>
</TS>
