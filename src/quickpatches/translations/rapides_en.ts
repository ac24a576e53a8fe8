<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Kontakt 8 dans Template · quelques secondes par son</source>
        <translation>Kontakt 8 in Template · a few seconds per sound</translation>
    </message>
    <message>
        <source>Kontakt 8 s’ouvre dans Template et crée les patches tout seul.</source>
        <translation>Kontakt 8 opens in Template and makes the patches by itself.</translation>
    </message>
    <message>
        <source>Ancien format Kontakt : Kontakt 8 s’ouvre dans Template et crée les patches tout seul. Ne touchez pas à la souris pendant la création.</source>
        <translation>Old Kontakt format: Kontakt 8 opens in Template and makes the patches by itself. Don’t touch the mouse while they are being made.</translation>
    </message>
    <message>
        <source>Créer %ld patch(es)</source>
        <translation>Create %ld patch(es)</translation>
    </message>
    <message>
        <source>%ld patch(es) créé(s)</source>
        <translation>%ld patch(es) created</translation>
    </message>
    <message>
        <source>%ld avec empreinte</source>
        <translation>%ld with fingerprint</translation>
    </message>
    <message>
        <source>%ld déjà présent(s)</source>
        <translation>%ld already there</translation>
    </message>
    <message>
        <source>%ld existaient déjà</source>
        <translation>%ld already existed</translation>
    </message>
    <message>
        <source>%ld erreur(s) : %@</source>
        <translation>%ld error(s): %@</translation>
    </message>
    <message>
        <source>… et %lld autres</source>
        <translation>… and %lld more</translation>
    </message>
    <message>
        <source>Ils sont dans la Bibliothèque de Logic (fais « Actualiser la bibliothèque » s’ils n’y sont pas encore).</source>
        <translation>They are in Logic’s Library (use “Refresh Library” if they are not there yet).</translation>
    </message>
</context>
</TS>
