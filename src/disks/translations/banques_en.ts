<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Mes banques</source>
        <translation>My banks</translation>
    </message>
    <message>
        <source>Banques trouvées sur vos disques, d’après les noms des dossiers et des fichiers.</source>
        <translation>Banks found on your disks, named after their folders and files.</translation>
    </message>
    <message>
        <source>Ajouter un dossier…</source>
        <translation>Add a folder…</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Retirer</source>
        <translation>Remove</translation>
    </message>
    <message>
        <source>Banque, éditeur ou instrument</source>
        <translation>Bank, vendor or instrument</translation>
    </message>
    <message>
        <source>Empreinte : TesmoraAudio a déjà mesuré cet instrument (délais, gains, articulations). Son patch est créé déjà réglé, et TesmoraDeck le reconnaît tout de suite.</source>
        <translation>Fingerprint: TesmoraAudio has already measured this instrument (delays, gains, articulations). Its patch is created ready-tuned, and TesmoraDeck recognises it at once.</translation>
    </message>
    <message>
        <source>Seuls les instruments qui n’ont pas encore de patch sont listés : une banque déjà créée n’apparaît plus.</source>
        <translation>Only instruments that have no patch yet are listed: a bank whose patches exist no longer appears.</translation>
    </message>
    <message>
        <source>Banques Kontakt protégées ou d’ancien format : cochez celles dont vous voulez les patches, puis cliquez « Créer les patches ». Kontakt 8 s’ouvre dans Template et crée chaque patch, sans Logic. Ne touchez pas à la souris pendant la création.</source>
        <translation>Protected or old-format Kontakt banks: tick those whose patches you want, then click “Create the patches”. Kontakt 8 opens inside Template and creates each patch, without Logic. Do not touch the mouse while the patches are created.</translation>
    </message>
    <message>
        <source>Aucune analyse pour l’instant. Cliquez sur « Analyser les disques » : Template parcourt vos disques et les dossiers de vos banques, sans rien modifier.</source>
        <translation>No scan yet. Click “Scan the disks”: Template goes through your disks and the folders of your banks without changing anything.</translation>
    </message>
    <message>
        <source>Tout décocher</source>
        <translation>Untick all</translation>
    </message>
    <message>
        <source>Arrêter</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>Analyser les disques</source>
        <translation>Scan the disks</translation>
    </message>
    <message>
        <source>macOS a refusé l’accès à : %@. Ouvrez Réglages Système &gt; Confidentialité et sécurité &gt; Accès complet au disque, activez TesmoraTemplate, puis relancez l’analyse.</source>
        <translation>macOS refused access to: %@. Open System Settings &gt; Privacy &amp; Security &gt; Full Disk Access, turn on TesmoraTemplate, then scan again.</translation>
    </message>
    <message>
        <source>Dossiers ajoutés : %@</source>
        <translation>Added folders: %@</translation>
    </message>
    <message>
        <source>Parcouru : %@</source>
        <translation>Scanned: %@</translation>
    </message>
    <message>
        <source>%lld banque(s) cochée(s) · %lld patch(es)</source>
        <translation>%lld bank(s) ticked · %lld patch(es)</translation>
    </message>
    <message>
        <source>Créer les patches (%lld)</source>
        <translation>Create the patches (%lld)</translation>
    </message>
    <message>
        <source>%lld instr.</source>
        <translation>%lld instr.</translation>
    </message>
    <message>
        <source>%lld empreinte(s)</source>
        <translation>%lld fingerprint(s)</translation>
    </message>
    <message>
        <source>%lld patch(es) à créer</source>
        <translation>%lld patch(es) to create</translation>
    </message>
    <message>
        <source>Template ne sait pas encore créer les patches de cette banque.</source>
        <translation>Template cannot create this bank’s patches yet.</translation>
    </message>
    <message>
        <source>Empreinte disponible : délais, gains et articulations mesurés</source>
        <translation>Fingerprint available: delays, gains and articulations measured</translation>
    </message>
    <message>
        <source>Pas encore d’empreinte</source>
        <translation>No fingerprint yet</translation>
    </message>
    <message>
        <source>… et %lld autres</source>
        <translation>… and %lld more</translation>
    </message>
</context>
</TS>
