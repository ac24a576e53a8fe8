<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>✓ « %@ » enregistré en patch (%@)</source>
        <translation>✓ “%@” saved as a patch (%@)</translation>
    </message>
    <message>
        <source>⚠︎ « %@ » : patch non enregistré (%@)</source>
        <translation>⚠︎ “%@”: patch not saved (%@)</translation>
    </message>
    <message>
        <source>Écriture du projet…</source>
        <translation>Writing the project…</translation>
    </message>
    <message>
        <source>projet écrit directement en %@ : %lld piste(s)</source>
        <translation>project written directly in %@: %lld track(s)</translation>
    </message>
    <message>
        <source>%lld modèle(s) « VK Kontakt » par famille préparé(s) (icône et couleur)</source>
        <translation>%lld “VK Kontakt” family template(s) prepared (icon and colour)</translation>
    </message>
    <message>
        <source>empreinte trouvée pour %lld instrument(s)</source>
        <translation>fingerprint found for %lld instrument(s)</translation>
    </message>
    <message>
        <source>projet : %@ — %@ patch(es), %@ famille(s)</source>
        <translation>project: %@ — %@ patch(es), %@ family(ies)</translation>
    </message>
    <message>
        <source>pile « %@ » déjà présente : nouvelles pistes créées juste après</source>
        <translation>stack “%@” already there: new tracks made right after it</translation>
    </message>
    <message>
        <source>Piste %@/%@ : %@</source>
        <translation>Track %@/%@: %@</translation>
    </message>
    <message>
        <source>Piste %@/%@ : %@ (chargement par Kontakt)</source>
        <translation>Track %@/%@: %@ (loading through Kontakt)</translation>
    </message>
    <message>
        <source>… « %@ » : pas encore de patch (%@), chargement direct à venir</source>
        <translation>… “%@”: no patch yet (%@), direct loading to come</translation>
    </message>
    <message>
        <source>%lld instrument(s) SINE ou Spitfire sans patch pas encore créé(s) (prochaine version)</source>
        <translation>%lld SINE or Spitfire instrument(s) without a patch not made yet (next version)</translation>
    </message>
    <message>
        <source>Import du modèle de stems</source>
        <translation>Importing the stems template</translation>
    </message>
    <message>
        <source>modèle de stems importé</source>
        <translation>stems template imported</translation>
    </message>
    <message>
        <source>modèle de stems non importé (voir le journal)</source>
        <translation>stems template not imported (see the log)</translation>
    </message>
    <message>
        <source>⚠︎ modèle de stems introuvable (~/Music/TesmoraTemplate/Stems/Stems.logicx)</source>
        <translation>⚠︎ stems template not found (~/Music/TesmoraTemplate/Stems/Stems.logicx)</translation>
    </message>
    <message>
        <source>modèle de stems introuvable</source>
        <translation>stems template not found</translation>
    </message>
    <message>
        <source>pile « %@ » déjà présente : nouvelles pistes ajoutées dedans</source>
        <translation>stack “%@” already there: new tracks added to it</translation>
    </message>
    <message>
        <source>Track Stack « %@ »</source>
        <translation>Track Stack “%@”</translation>
    </message>
    <message>
        <source>✗ pile « %@ » : pistes introuvables</source>
        <translation>✗ stack “%@”: tracks not found</translation>
    </message>
    <message>
        <source>Track Stack « %@ » à faire à la main</source>
        <translation>Track Stack “%@” to make by hand</translation>
    </message>
    <message>
        <source>Pile « STEMS »</source>
        <translation>“STEMS” stack</translation>
    </message>
    <message>
        <source>Track Stack « %@ » dans « %@ »</source>
        <translation>Track Stack “%@” in “%@”</translation>
    </message>
    <message>
        <source>⚠︎ pile « %@ » : pistes introuvables</source>
        <translation>⚠︎ stack “%@”: tracks not found</translation>
    </message>
    <message>
        <source>Glissez la pile « %@ » dans « %@ » à la main</source>
        <translation>Drag the stack “%@” into “%@” by hand</translation>
    </message>
    <message>
        <source>Le projet « %@ » n’a pas pu être enregistré puis fermé dans Logic : aucun instrument n’a été posé dans le fichier.</source>
        <translation>The project “%@” could not be saved and then closed in Logic: no instrument was placed in the file.</translation>
    </message>
    <message>
        <source>Pose des instruments…</source>
        <translation>Placing the instruments…</translation>
    </message>
    <message>
        <source>instruments posés dans le fichier en %@ : %lld piste(s)</source>
        <translation>instruments placed in the file in %@: %lld track(s)</translation>
    </message>
    <message>
        <source>Terminé</source>
        <translation>Done</translation>
    </message>
    <message>
        <source>fenêtre « %@ » refermée</source>
        <translation>window “%@” closed</translation>
    </message>
    <message>
        <source>⚠︎ champ du nom introuvable dans l’inspecteur</source>
        <translation>⚠︎ name field not found in the inspector</translation>
    </message>
    <message>
        <source>⚠︎ renommage refusé par Logic (« %@ »)</source>
        <translation>⚠︎ renaming refused by Logic (“%@”)</translation>
    </message>
    <message>
        <source>couleur : menu Piste › Attribuer une couleur… indisponible</source>
        <translation>colour: menu Track › Assign Track Color… unavailable</translation>
    </message>
    <message>
        <source>palette de couleurs introuvable</source>
        <translation>colour palette not found</translation>
    </message>
    <message>
        <source>emplacement Kontakt introuvable dans l’inspecteur</source>
        <translation>Kontakt slot not found in the inspector</translation>
    </message>
    <message>
        <source>✓ pile « %@ » rangée dans « %@ »</source>
        <translation>✓ stack “%@” moved into “%@”</translation>
    </message>
    <message>
        <source>⚠︎ pile « %@ » : impossible de la ranger dans « %@ »</source>
        <translation>⚠︎ stack “%@”: could not move it into “%@”</translation>
    </message>
    <message>
        <source>Menu Piste › Nouvelle piste d’instrument logiciel introuvable.</source>
        <translation>Track › New Software Instrument Track menu not found.</translation>
    </message>
    <message>
        <source>✗ « %@ » : Logic n’a pas créé de nouvelle piste, patch non chargé (pour ne pas remplacer la piste précédente)</source>
        <translation>✗ “%@”: Logic made no new track, patch not loaded (so as not to replace the previous track’s)</translation>
    </message>
    <message>
        <source>Champ « Rechercher des sons » de la Bibliothèque introuvable (Présentation › Afficher la bibliothèque).</source>
        <translation>The Library’s “Search Sounds” field was not found (View › Show Library).</translation>
    </message>
    <message>
        <source>⚠︎ « %@ » : plusieurs patches portent ce nom, le premier de la liste a été pris</source>
        <translation>⚠︎ “%@”: several patches bear this name, the first in the list was taken</translation>
    </message>
    <message>
        <source>✗ « %@ » : la piste n’a pas pris le nom du patch (chargement trop long ?)</source>
        <translation>✗ “%@”: the track did not take the patch’s name (loading too slow?)</translation>
    </message>
    <message>
        <source>✗ « %@ » : introuvable par la recherche (champ : « %@ » ; lignes vues : %@)</source>
        <translation>✗ “%@”: not found by the search (field: “%@”; rows seen: %@)</translation>
    </message>
    <message>
        <source>  piste vide supprimée</source>
        <translation>  empty track deleted</translation>
    </message>
    <message>
        <source>champ de recherche de la Bibliothèque introuvable : je vérifie qu’elle est affichée</source>
        <translation>the Library’s search field was not found: checking that the Library shows</translation>
    </message>
    <message>
        <source>Logic ne répond plus à l’accessibilité. Quittez Logic (⌘Q), relancez-le, puis relancez la création.</source>
        <translation>Logic no longer answers accessibility. Quit Logic (⌘Q), open it again, then start the build again.</translation>
    </message>
    <message>
        <source>menu de la Bibliothèque introuvable</source>
        <translation>Library menu not found</translation>
    </message>
</context>
</TS>
