<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Emplacement introuvable : le disque de cette banque est peut-être débranché.</source>
        <translation>Location not found: the disk of this bank may be unplugged.</translation>
    </message>
    <message>
        <source>Autorisez TesmoraTemplate dans Réglages Système › Confidentialité et sécurité › Accessibilité, puis relancez.</source>
        <translation>Allow TesmoraTemplate in System Settings › Privacy &amp; Security › Accessibility, then start again.</translation>
    </message>
    <message>
        <source>Autorisez TesmoraTemplate dans Réglages Système › Confidentialité et sécurité › Enregistrement de l’écran, puis relancez : il lit le nom des instruments dans leurs fenêtres.</source>
        <translation>Allow TesmoraTemplate in System Settings › Privacy &amp; Security › Screen Recording, then start again: it reads the names of the instruments in their windows.</translation>
    </message>
    <message>
        <source>Erreur inattendue.</source>
        <translation>Unexpected error.</translation>
    </message>
    <message>
        <source>Durée : %@.</source>
        <translation>Time: %@.</translation>
    </message>
    <message>
        <source>Kontakt 8 dans Template : %lld / %lld — %@</source>
        <translation>Kontakt 8 in Template: %lld / %lld — %@</translation>
    </message>
    <message>
        <source>%lld patch(es) Kontakt créé(s) sur %lld, sans Logic</source>
        <translation>%lld Kontakt patch(es) created out of %lld, without Logic</translation>
    </message>
    <message>
        <source> (%lld existaient déjà)</source>
        <translation> (%lld already existed)</translation>
    </message>
    <message>
        <source>. Non créés : </source>
        <translation>. Not created: </translation>
    </message>
    <message>
        <source>. %lld autre(s) instrument(s) (autres lecteurs) : relancez la création pour eux.</source>
        <translation>. %lld other instrument(s) (other players): start the creation again for them.</translation>
    </message>
    <message>
        <source>%lld patch(es) créé(s) sur %lld instrument(s)</source>
        <translation>%lld patch(es) created out of %lld instrument(s)</translation>
    </message>
    <message>
        <source>%lld piste(s) créée(s)</source>
        <translation>%lld track(s) created</translation>
    </message>
    <message>
        <source>, %lld Track Stack(s)</source>
        <translation>, %lld Track Stack(s)</translation>
    </message>
    <message>
        <source>, %lld patch(es) enregistré(s) : la prochaine fois, ils se créeront en 1 à 2 secondes</source>
        <translation>, %lld patch(es) saved: next time they will be created in 1 to 2 seconds</translation>
    </message>
    <message>
        <source>. Non créées : </source>
        <translation>. Not created: </translation>
    </message>
    <message>
        <source>%lld patch(es) SINE créé(s) sur %lld</source>
        <translation>%lld SINE patch(es) created out of %lld</translation>
    </message>
    <message>
        <source>%lld min %02lld s</source>
        <translation>%lld min %02lld s</translation>
    </message>
    <message>
        <source>%lld s</source>
        <translation>%lld s</translation>
    </message>
    <message>
        <source>environ %lld min · Kontakt s’ouvre dans Template</source>
        <translation>about %lld min · Kontakt opens in Template</translation>
    </message>
    <message>
        <source>Ne touchez ni à la souris ni au clavier</source>
        <translation>Do not touch the mouse or the keyboard</translation>
    </message>
    <message>
        <source>TesmoraTemplate travaille. Échap pour arrêter.</source>
        <translation>TesmoraTemplate is working. Esc to stop.</translation>
    </message>
    <message>
        <source>Un projet porte déjà ce nom : choisis un autre nom.</source>
        <translation>A project already has this name: choose another name.</translation>
    </message>
    <message>
        <source>Projet créé en %@ : %lld piste(s), rangées dans leurs piles et routées vers les stems.</source>
        <translation>Project created in %@: %lld track(s), placed in their stacks and routed to the stems.</translation>
    </message>
    <message>
        <source>%lld piste(s) vide(s) déplacée(s) vers les piles trop petites.</source>
        <translation>%lld empty track(s) moved to the stacks that were too small.</translation>
    </message>
    <message>
        <source>Piles trop petites (ajoute des pistes vides dans le squelette orchestral) : </source>
        <translation>Stacks too small (add empty tracks to the orchestral skeleton): </translation>
    </message>
    <message>
        <source>Non créés : </source>
        <translation>Not created: </translation>
    </message>
    <message>
        <source>Enregistré dans « %@ », sans ouvrir Logic.</source>
        <translation>Saved in “%@”, without opening Logic.</translation>
    </message>
    <message>
        <source>%lld instrument(s) sans patch</source>
        <translation>%lld instrument(s) without a patch</translation>
    </message>
    <message>
        <source>Ces instruments ne peuvent pas être écrits directement dans le projet, il faut que leur plugin les charge dans Logic : </source>
        <translation>These instruments cannot be written into the project directly, their plug-in has to load them in Logic: </translation>
    </message>
    <message>
        <source>« Build in Logic » les charge et, avec l’option « Enregistrer en patch », les enregistre : la prochaine fois, ils seront créés instantanément.</source>
        <translation>“Build in Logic” loads them and, with the option “Save as patch”, saves them: next time they will be created instantly.</translation>
    </message>
    <message>
        <source>Créer sans eux</source>
        <translation>Create without them</translation>
    </message>
    <message>
        <source>Créer dans Logic</source>
        <translation>Create in Logic</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>. Non lues : </source>
        <translation>. Not read: </translation>
    </message>
    <message>
        <source>. À vérifier : </source>
        <translation>. To check: </translation>
    </message>
    <message>
        <source>Rangement arrêté.</source>
        <translation>Tidying stopped.</translation>
    </message>
    <message>
        <source>Choisissez au moins une action : Nom, Couleur ou Routing.</source>
        <translation>Choose at least one action: Name, Colour or Routing.</translation>
    </message>
    <message>
        <source>Projet rangé : %lld piste(s) renommée(s), %lld routée(s)</source>
        <translation>Project tidied: %lld track(s) renamed, %lld routed</translation>
    </message>
    <message>
        <source>, %lld sans instrument</source>
        <translation>, %lld without an instrument</translation>
    </message>
    <message>
        <source>Modèle non enregistré : %@</source>
        <translation>Model not saved: %@</translation>
    </message>
    <message>
        <source>Modèle illisible : %@</source>
        <translation>Unreadable model: %@</translation>
    </message>
    <message>
        <source>Modèle « %@ » : %lld patch(es) introuvable(s) : </source>
        <translation>Model “%@”: %lld patch(es) not found: </translation>
    </message>
    <message>
        <source>La construction dans Logic n’est pas disponible dans cette version.</source>
        <translation>Building in Logic is not available in this version.</translation>
    </message>
    <message>
        <source>Le rangement de projet n’est pas disponible dans cette version.</source>
        <translation>Tidying a project is not available in this version.</translation>
    </message>
    <message>
        <source>Les patchs SINE ne peuvent pas être créés dans cette version.</source>
        <translation>SINE patches cannot be created in this version.</translation>
    </message>
</context>
</TS>
