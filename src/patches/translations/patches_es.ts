<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Instruments Arturia</source>
        <translation>Instrumentos Arturia</translation>
    </message>
    <message>
        <source>patch de référence introuvable</source>
        <translation>patch de referencia no encontrado</translation>
    </message>
    <message>
        <source>format inattendu</source>
        <translation>formato inesperado</translation>
    </message>
    <message>
        <source>préréglage illisible</source>
        <translation>preajuste ilegible</translation>
    </message>
    <message>
        <source>patch « VK SINE » introuvable : créez-le une fois (voir Réglages › Préparer SINE)</source>
        <translation>patch «VK SINE» no encontrado: créelo una vez (ver Ajustes › Preparar SINE)</translation>
    </message>
    <message>
        <source>le patch « VK SINE » ne contient pas de SINE Player</source>
        <translation>el patch «VK SINE» no contiene SINE Player</translation>
    </message>
    <message>
        <source>numéro d’instrument SINE inconnu</source>
        <translation>número de instrumento SINE desconocido</translation>
    </message>
    <message>
        <source>emplacement du patch hors du dossier des patchs de Logic</source>
        <translation>ubicación del patch fuera de la carpeta de patches de Logic</translation>
    </message>
    <message>
        <source>Aucun fichier « empreintes.json » dans ce dossier.</source>
        <translation>Ningún archivo «empreintes.json» en esta carpeta.</translation>
    </message>
    <message>
        <source>Ce fichier n’est pas un fichier d’empreintes TesmoraAudio.</source>
        <translation>Este archivo no es un archivo de huellas de TesmoraAudio.</translation>
    </message>
    <message>
        <source>jeu d’articulations « %@ »</source>
        <translation>juego de articulaciones «%@»</translation>
    </message>
    <message>
        <source>jeu d’articulations « %@ » non installé</source>
        <translation>juego de articulaciones «%@» no instalado</translation>
    </message>
    <message>
        <source>Gain et panoramique non appliqués : format de tranche de cette version de Logic pas encore relevé</source>
        <translation>Ganancia y panorama no aplicados: el formato de canal de esta versión de Logic aún no se conoce</translation>
    </message>
    <message>
        <source>panoramique stéréo</source>
        <translation>panorama estéreo</translation>
    </message>
    <message>
        <source>Gain non inséré (tranche inattendue)</source>
        <translation>Ganancia no insertada (canal inesperado)</translation>
    </message>
    <message>
        <source>Scripter (%lld articulation(s) corrigée(s))</source>
        <translation>Scripter (%lld articulación(es) corregida(s))</translation>
    </message>
</context>
</TS>
