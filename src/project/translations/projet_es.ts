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
        <translation>El esqueleto solo tiene %lld pistas de instrumento: elige menos patches.</translation>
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
</context>
</TS>
