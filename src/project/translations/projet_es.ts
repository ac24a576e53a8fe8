<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Fichier de projet illisible : %@</source>
        <translation>Archivo de proyecto ilegible: %@</translation>
    </message>
    <message>
        <source>Le squelette n’a que %lld pistes d’instrument : choisis moins de patchs.</source>
        <translation>El esqueleto solo tiene %lld pistas de instrumento: elija menos patches.</translation>
    </message>
    <message>
        <source>Patch illisible : %@</source>
        <translation>Patch ilegible: %@</translation>
    </message>
    <message>
        <source>Le projet squelette est introuvable dans l’application.</source>
        <translation>No se encuentra el proyecto esqueleto en la aplicación.</translation>
    </message>
    <message>
        <source>Impossible de lire « %@ » : %@</source>
        <translation>No se puede leer «%@»: %@</translation>
    </message>
    <message>
        <source>Impossible d’écrire « %@ » : %@</source>
        <translation>No se puede escribir «%@»: %@</translation>
    </message>
    <message>
        <source>instrument sans patch</source>
        <translation>instrumento sin patch</translation>
    </message>
    <message>
        <source>pile trop petite</source>
        <translation>pila demasiado pequeña</translation>
    </message>
    <message>
        <source>plus de piste libre</source>
        <translation>no quedan pistas libres</translation>
    </message>
    <message>
        <source>patch introuvable (déplacé ou renommé ?)</source>
        <translation>patch no encontrado (¿movido o renombrado?)</translation>
    </message>
    <message>
        <source>patch sans tranche de console « #Root.cst »</source>
        <translation>patch sin canal «#Root.cst»</translation>
    </message>
    <message>
        <source>tranche de console « #Root.cst » illisible</source>
        <translation>canal «#Root.cst» ilegible</translation>
    </message>
    <message>
        <source>tranche de console trop courte</source>
        <translation>canal demasiado corto</translation>
    </message>
    <message>
        <source>tranche de console de version %lld sous une forme de %lld octets que ce programme ne sait pas écrire</source>
        <translation>canal de la versión %lld con una forma de %lld bytes que este programa no sabe escribir</translation>
    </message>
    <message>
        <source>tranche de console de version %lld non prise en charge</source>
        <translation>canal de la versión %lld no compatible</translation>
    </message>
    <message>
        <source>tranche de console de forme inconnue</source>
        <translation>canal con una estructura desconocida</translation>
    </message>
    <message>
        <source>piste du squelette inutilisable</source>
        <translation>pista del esqueleto inutilizable</translation>
    </message>
    <message>
        <source>jeu d’articulations impossible à écrire</source>
        <translation>juego de articulaciones imposible de escribir</translation>
    </message>
</context>
</TS>
