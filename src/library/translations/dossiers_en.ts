<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>JSON illisible : %@</source>
        <translation>Unreadable JSON: %@</translation>
    </message>
    <message>
        <source>donnée manquante ou invalide : %@</source>
        <translation>missing or invalid data: %@</translation>
    </message>
    <message>
        <source>Impossible de créer le dossier « %@ ».</source>
        <translation>Could not create the folder “%@”.</translation>
    </message>
    <message>
        <source>le fichier « %@ » contient déjà le modèle « %@ » ; choisissez un autre nom</source>
        <translation>the file “%@” already holds the model “%@”; choose another name</translation>
    </message>
    <message>
        <source>le nouveau nom sortirait du dossier du patch</source>
        <translation>the new name would leave the patch’s folder</translation>
    </message>
    <message>
        <source>le patch n’existe plus</source>
        <translation>the patch no longer exists</translation>
    </message>
    <message>
        <source>un élément nommé « %@ » existe déjà</source>
        <translation>an item named “%@” already exists</translation>
    </message>
    <message>
        <source>déplacement refusé par le système</source>
        <translation>the system refused the move</translation>
    </message>
    <message>
        <source>%lld patch(es) renommé(s). Redémarrez Logic pour qu’il voie les nouveaux noms.</source>
        <translation>%lld patch(es) renamed. Restart Logic so that it sees the new names.</translation>
    </message>
</context>
</TS>
