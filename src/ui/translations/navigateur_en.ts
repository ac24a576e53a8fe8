<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Banques</source>
        <translation>Banks</translation>
    </message>
    <message>
        <source>Glissez ensuite des éditeurs dessus pour les y ranger.</source>
        <translation>Then drag vendors onto it to file them there.</translation>
    </message>
    <message>
        <source>Nom de l’éditeur ou du dossier</source>
        <translation>Name of the vendor or folder</translation>
    </message>
    <message>
        <source>Créer</source>
        <translation>Create</translation>
    </message>
    <message>
        <source>Nouveau nom</source>
        <translation>New name</translation>
    </message>
    <message>
        <source>Renommer…</source>
        <translation>Rename…</translation>
    </message>
    <message>
        <source>Sortir ce que j’ai rangé ici</source>
        <translation>Take out what I filed here</translation>
    </message>
    <message>
        <source>pour ranger des éditeurs</source>
        <translation>to group vendors</translation>
    </message>
    <message>
        <source>Défaire</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>Annule ce rangement (⌘Z)</source>
        <translation>Undoes this grouping (⌘Z)</translation>
    </message>
    <message>
        <source>Choisissez une action : tout ce qui a été fait depuis, elle comprise, est annulé</source>
        <translation>Choose an action: everything done since, including it, is undone</translation>
    </message>
    <message>
        <source>Nouveau dossier</source>
        <translation>New folder</translation>
    </message>
    <message>
        <source>Glissez les familles pour les ranger : votre template suivra cet ordre dans Logic.</source>
        <translation>Drag the families to order them: your template will follow this order in Logic.</translation>
    </message>
    <message>
        <source>Ordre par défaut</source>
        <translation>Default order</translation>
    </message>
    <message>
        <source>Afficher dans le Finder</source>
        <translation>Show in Finder</translation>
    </message>
    <message>
        <source>Renommer la banque…</source>
        <translation>Rename the bank…</translation>
    </message>
</context>
</TS>
