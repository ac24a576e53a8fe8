<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>JSON illisible : %@</source>
        <translation>JSON ilegible: %@</translation>
    </message>
    <message>
        <source>donnée manquante ou invalide : %@</source>
        <translation>dato ausente o no válido: %@</translation>
    </message>
    <message>
        <source>Impossible de créer le dossier « %@ ».</source>
        <translation>No se pudo crear la carpeta «%@».</translation>
    </message>
    <message>
        <source>le fichier « %@ » contient déjà le modèle « %@ » ; choisissez un autre nom</source>
        <translation>el archivo «%@» ya contiene el modelo «%@»; elija otro nombre</translation>
    </message>
    <message>
        <source>le nouveau nom sortirait du dossier du patch</source>
        <translation>el nuevo nombre saldría de la carpeta del patch</translation>
    </message>
    <message>
        <source>le patch n’existe plus</source>
        <translation>el patch ya no existe</translation>
    </message>
    <message>
        <source>un élément nommé « %@ » existe déjà</source>
        <translation>ya existe un elemento llamado «%@»</translation>
    </message>
    <message>
        <source>déplacement refusé par le système</source>
        <translation>el sistema rechazó el traslado</translation>
    </message>
    <message>
        <source>%lld patch(es) renommé(s). Redémarrez Logic pour qu’il voie les nouveaux noms.</source>
        <translation>%lld patch(es) renombrado(s). Reinicie Logic para que vea los nuevos nombres.</translation>
    </message>
</context>
</TS>
