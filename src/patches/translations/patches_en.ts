<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Instruments Arturia</source>
        <translation>Arturia instruments</translation>
    </message>
    <message>
        <source>patch de référence introuvable</source>
        <translation>reference patch not found</translation>
    </message>
    <message>
        <source>format inattendu</source>
        <translation>unexpected format</translation>
    </message>
    <message>
        <source>préréglage illisible</source>
        <translation>unreadable preset</translation>
    </message>
    <message>
        <source>patch « VK SINE » introuvable : créez-le une fois (voir Réglages › Préparer SINE)</source>
        <translation>“VK SINE” patch not found: create it once (see Settings › Prepare SINE)</translation>
    </message>
    <message>
        <source>le patch « VK SINE » ne contient pas de SINE Player</source>
        <translation>the “VK SINE” patch holds no SINE Player</translation>
    </message>
    <message>
        <source>numéro d’instrument SINE inconnu</source>
        <translation>unknown SINE instrument number</translation>
    </message>
    <message>
        <source>emplacement du patch hors du dossier des patchs de Logic</source>
        <translation>patch location outside Logic’s patch folder</translation>
    </message>
    <message>
        <source>Aucun fichier « empreintes.json » dans ce dossier.</source>
        <translation>No “empreintes.json” file in this folder.</translation>
    </message>
    <message>
        <source>Ce fichier n’est pas un fichier d’empreintes TesmoraAudio.</source>
        <translation>This file is not a TesmoraAudio fingerprint file.</translation>
    </message>
    <message>
        <source>jeu d’articulations « %@ »</source>
        <translation>articulation set “%@”</translation>
    </message>
    <message>
        <source>jeu d’articulations « %@ » non installé</source>
        <translation>articulation set “%@” not installed</translation>
    </message>
    <message>
        <source>Gain et panoramique non appliqués : format de tranche de cette version de Logic pas encore relevé</source>
        <translation>Gain and pan not applied: the channel strip format of this Logic version is not known yet</translation>
    </message>
    <message>
        <source>panoramique stéréo</source>
        <translation>stereo pan</translation>
    </message>
    <message>
        <source>Gain non inséré (tranche inattendue)</source>
        <translation>Gain not inserted (unexpected channel strip)</translation>
    </message>
    <message>
        <source>Scripter (%lld articulation(s) corrigée(s))</source>
        <translation>Scripter (%lld articulation(s) corrected)</translation>
    </message>
</context>
</TS>
