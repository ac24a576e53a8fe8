<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>TesmoraTemplate</source>
        <translation>TesmoraTemplate</translation>
    </message>
    <message>
        <source>Réglages</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Mes patches</source>
        <translation>My patches</translation>
    </message>
    <message>
        <source>Mon template</source>
        <translation>My template</translation>
    </message>
    <message>
        <source>Construire dans Logic</source>
        <translation>Build in Logic</translation>
    </message>
    <message>
        <source>Ranger le projet</source>
        <translation>Tidy the project</translation>
    </message>
    <message>
        <source>Créez d’abord des patches à l’étape 1.</source>
        <translation>Create patches in step 1 first.</translation>
    </message>
    <message>
        <source>Patches : ceux de votre Bibliothèque Logic. Libraries : les instruments trouvés sur vos disques qui n’ont pas encore de patch.</source>
        <translation>Patches: those of your Logic Library. Libraries: the instruments found on your disks that have no patch yet.</translation>
    </message>
    <message>
        <source>Ranger par éditeur, ou par famille d’instruments (Cordes, Cuivres, Bois…)</source>
        <translation>Sort by vendor, or by instrument family (Strings, Brass, Woodwinds…)</translation>
    </message>
    <message>
        <source>Recherche</source>
        <translation>Search</translation>
    </message>
    <message>
        <source>L’abréviation de la banque est ajoutée devant le nom (« BS Full Strings »), dans la Bibliothèque de Logic. Les patches Apple ne peuvent pas être renommés : seuls les vôtres changent. Un journal permet de revenir en arrière. Redémarrez Logic ensuite.</source>
        <translation>The bank’s abbreviation is added before the name (“BS Full Strings”), in Logic’s Library. Apple patches cannot be renamed: only yours change. A log lets you go back. Restart Logic afterwards.</translation>
    </message>
    <message>
        <source>Renommer</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>Renommer la banque</source>
        <translation>Rename the bank</translation>
    </message>
    <message>
        <source>Seul le nom affiché dans Template change : le dossier et les patches ne sont pas renommés sur le disque.</source>
        <translation>Only the name shown in Template changes: the folder and the patches are not renamed on disk.</translation>
    </message>
    <message>
        <source>Nom de la banque</source>
        <translation>Bank name</translation>
    </message>
    <message>
        <source>Montrer aussi les instruments qui ont déjà un patch</source>
        <translation>Also show the instruments that already have a patch</translation>
    </message>
    <message>
        <source>L’instrument est alors chargé par Kontakt tel qu’il est sur le disque, sans les réglages de son patch.</source>
        <translation>The instrument is then loaded by Kontakt as it is on disk, without the settings of its patch.</translation>
    </message>
    <message>
        <source>Instruments avec patch : création ultra-rapide</source>
        <translation>Instruments with a patch: ultra-fast creation</translation>
    </message>
    <message>
        <source>Avec un patch, chaque piste se crée en 1 à 2 secondes, déjà réglée (nom, couleur, icône, sortie, corrections). Pour tes instruments qui n’en ont pas encore (onglet Libraries), prends le temps de les enregistrer en patch une fois : c’est un peu long la première fois, mais tu gagnes ensuite ce temps à chaque nouveau projet.</source>
        <translation>With a patch, each track is created in 1 to 2 seconds, already set up (name, colour, icon, output, corrections). For your instruments that don’t have one yet (Libraries tab), take the time to save them as a patch once: it takes a while the first time, but you then win that time back with every new project.</translation>
    </message>
    <message>
        <source>Créer des patchs</source>
        <translation>Create patches</translation>
    </message>
    <message>
        <source>• En quelques secondes : SINE, banques Kontakt ouvertes, bibliothèques NKS (Spitfire, UJAM…), Serum, Pigments, Keyscape et les autres instruments pris en charge.</source>
        <translation>• In a few seconds: SINE, open Kontakt banks, NKS libraries (Spitfire, UJAM…), Serum, Pigments, Keyscape and the other supported instruments.</translation>
    </message>
    <message>
        <source>• Banques Kontakt protégées ou d’ancien format : Template ouvre votre Kontakt 8 dans sa propre fenêtre et crée les patches tout seul (Developer Options activées dans Kontakt). Ne touchez pas à la souris pendant la création.</source>
        <translation>• Protected or old-format Kontakt banks: Template opens your Kontakt 8 in its own window and creates the patches on its own (Developer Options turned on in Kontakt). Don’t touch the mouse during the creation.</translation>
    </message>
    <message>
        <source>• Autres lecteurs (VSL, UVI…) : dans TesmoraDeck, utilisez « Capturer les sons en patches ». Ils apparaissent ensuite dans « Mes patchs ».</source>
        <translation>• Other players (VSL, UVI…): in TesmoraDeck, use “Capture the sounds as patches”. They then appear in “My patches”.</translation>
    </message>
    <message>
        <source>Une fois en patch, chaque instrument se crée instantanément, déjà réglé.</source>
        <translation>Once it is a patch, every instrument is created instantly, already set up.</translation>
    </message>
</context>
</TS>
