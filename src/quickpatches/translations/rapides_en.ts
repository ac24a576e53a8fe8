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
    <message>
        <source>Une création est déjà en cours : attends qu’elle se termine.</source>
        <translation>A creation is already under way: wait until it ends.</translation>
    </message>
    <message>
        <source>Autorisez TesmoraTemplate dans Réglages Système ▸ Confidentialité ▸ Accessibilité.</source>
        <translation>Allow TesmoraTemplate in System Settings ▸ Privacy ▸ Accessibility.</translation>
    </message>
    <message>
        <source>Autorisez TesmoraTemplate dans Réglages Système ▸ Confidentialité ▸ Enregistrement de l’écran, puis relancez l’appli.</source>
        <translation>Allow TesmoraTemplate in System Settings ▸ Privacy ▸ Screen Recording, then relaunch the app.</translation>
    </message>
    <message>
        <source>Rien à créer pour cette banque.</source>
        <translation>Nothing to create for this bank.</translation>
    </message>
    <message>
        <source>Où est l’application Kontakt 8 (autonome) ?</source>
        <translation>Where is the Kontakt 8 (standalone) application?</translation>
    </message>
    <message>
        <source>Kontakt 8 (application autonome) introuvable.</source>
        <translation>Kontakt 8 (standalone application) not found.</translation>
    </message>
    <message>
        <source>Le ré-enregistrement automatique demande Kontakt 8 (version trouvée : %@). Ces banques restent dans la liste du bas, créées par Logic.</source>
        <translation>Automatic re-saving needs Kontakt 8 (version found: %@). These banks stay in the list below, created by Logic.</translation>
    </message>
    <message>
        <source>Template va ouvrir Kontakt 8 et lancer « Batch resave » sur une copie des instruments : vos banques ne sont pas modifiées. Ensuite les patches sont fabriqués sans Logic.

Ne touchez ni à la souris ni au clavier pendant l’opération (quelques minutes).</source>
        <translation>Template will open Kontakt 8 and run “Batch resave” on a copy of the instruments: your banks are not modified. The patches are then made without Logic.

Don’t touch the mouse or the keyboard during the operation (a few minutes).</translation>
    </message>
    <message>
        <source>%ld instruments au plus par passage : relance ensuite pour les suivants.</source>
        <translation>%ld instruments at most per pass: start again afterwards for the next ones.</translation>
    </message>
    <message>
        <source>Ré-enregistrer %ld instrument(s) avec Kontakt</source>
        <translation>Re-save %ld instrument(s) with Kontakt</translation>
    </message>
    <message>
        <source>Démarrer</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Kontakt 8 dans Template : %lld / %lld — %@</source>
        <translation>Kontakt 8 in Template: %lld / %lld — %@</translation>
    </message>
    <message>
        <source>Préparation…</source>
        <translation>Preparing…</translation>
    </message>
    <message>
        <source>Fabrication des patches…</source>
        <translation>Making the patches…</translation>
    </message>
    <message>
        <source>copie introuvable</source>
        <translation>copy not found</translation>
    </message>
    <message>
        <source>Le ré-enregistrement par Kontakt s’est arrêté</source>
        <translation>Re-saving by Kontakt has stopped</translation>
    </message>
    <message>
        <source>Vos banques n’ont pas été modifiées. Un rapport (étapes et captures de l’écran de Kontakt) permet de rendre Template compatible avec votre version de Kontakt.</source>
        <translation>Your banks have not been modified. A report (steps and screenshots of Kontakt’s screen) helps make Template compatible with your version of Kontakt.</translation>
    </message>
    <message>
        <source>Créer le rapport sur le Bureau</source>
        <translation>Create the report on the Desktop</translation>
    </message>
</context>
</TS>
