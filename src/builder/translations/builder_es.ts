<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>✓ « %@ » enregistré en patch (%@)</source>
        <translation>✓ «%@» guardado como patch (%@)</translation>
    </message>
    <message>
        <source>⚠︎ « %@ » : patch non enregistré (%@)</source>
        <translation>⚠︎ «%@»: patch no guardado (%@)</translation>
    </message>
    <message>
        <source>Écriture du projet…</source>
        <translation>Escribiendo el proyecto…</translation>
    </message>
    <message>
        <source>projet écrit directement en %@ : %lld piste(s)</source>
        <translation>proyecto escrito directamente en %@: %lld pista(s)</translation>
    </message>
    <message>
        <source>%lld modèle(s) « VK Kontakt » par famille préparé(s) (icône et couleur)</source>
        <translation>%lld plantilla(s) «VK Kontakt» por familia preparada(s) (icono y color)</translation>
    </message>
    <message>
        <source>empreinte trouvée pour %lld instrument(s)</source>
        <translation>huella encontrada para %lld instrumento(s)</translation>
    </message>
    <message>
        <source>projet : %@ — %@ patch(es), %@ famille(s)</source>
        <translation>proyecto: %@ — %@ patch(es), %@ familia(s)</translation>
    </message>
    <message>
        <source>pile « %@ » déjà présente : nouvelles pistes créées juste après</source>
        <translation>pila «%@» ya presente: pistas nuevas creadas justo después</translation>
    </message>
    <message>
        <source>Piste %@/%@ : %@</source>
        <translation>Pista %@/%@: %@</translation>
    </message>
    <message>
        <source>Piste %@/%@ : %@ (chargement par Kontakt)</source>
        <translation>Pista %@/%@: %@ (carga por Kontakt)</translation>
    </message>
    <message>
        <source>… « %@ » : pas encore de patch (%@), chargement direct à venir</source>
        <translation>… «%@»: aún sin patch (%@), carga directa próximamente</translation>
    </message>
    <message>
        <source>%lld instrument(s) SINE ou Spitfire sans patch pas encore créé(s) (prochaine version)</source>
        <translation>%lld instrumento(s) SINE o Spitfire sin patch aún no creado(s) (próxima versión)</translation>
    </message>
    <message>
        <source>Import du modèle de stems</source>
        <translation>Importando la plantilla de stems</translation>
    </message>
    <message>
        <source>modèle de stems importé</source>
        <translation>plantilla de stems importada</translation>
    </message>
    <message>
        <source>modèle de stems non importé (voir le journal)</source>
        <translation>plantilla de stems no importada (ver el registro)</translation>
    </message>
    <message>
        <source>⚠︎ modèle de stems introuvable (~/Music/TesmoraTemplate/Stems/Stems.logicx)</source>
        <translation>⚠︎ plantilla de stems no encontrada (~/Music/TesmoraTemplate/Stems/Stems.logicx)</translation>
    </message>
    <message>
        <source>modèle de stems introuvable</source>
        <translation>plantilla de stems no encontrada</translation>
    </message>
    <message>
        <source>pile « %@ » déjà présente : nouvelles pistes ajoutées dedans</source>
        <translation>pila «%@» ya presente: pistas nuevas añadidas a ella</translation>
    </message>
    <message>
        <source>Track Stack « %@ »</source>
        <translation>Track Stack «%@»</translation>
    </message>
    <message>
        <source>✗ pile « %@ » : pistes introuvables</source>
        <translation>✗ pila «%@»: pistas no encontradas</translation>
    </message>
    <message>
        <source>Track Stack « %@ » à faire à la main</source>
        <translation>Track Stack «%@» por hacer a mano</translation>
    </message>
    <message>
        <source>Pile « STEMS »</source>
        <translation>Pila «STEMS»</translation>
    </message>
    <message>
        <source>Track Stack « %@ » dans « %@ »</source>
        <translation>Track Stack «%@» en «%@»</translation>
    </message>
    <message>
        <source>⚠︎ pile « %@ » : pistes introuvables</source>
        <translation>⚠︎ pila «%@»: pistas no encontradas</translation>
    </message>
    <message>
        <source>Glissez la pile « %@ » dans « %@ » à la main</source>
        <translation>Arrastre la pila «%@» a «%@» a mano</translation>
    </message>
    <message>
        <source>Le projet « %@ » n’a pas pu être enregistré puis fermé dans Logic : aucun instrument n’a été posé dans le fichier.</source>
        <translation>No se ha podido guardar y luego cerrar el proyecto «%@» en Logic: no se ha colocado ningún instrumento en el archivo.</translation>
    </message>
    <message>
        <source>Pose des instruments…</source>
        <translation>Colocando los instrumentos…</translation>
    </message>
    <message>
        <source>instruments posés dans le fichier en %@ : %lld piste(s)</source>
        <translation>instrumentos colocados en el archivo en %@: %lld pista(s)</translation>
    </message>
    <message>
        <source>Terminé</source>
        <translation>Terminado</translation>
    </message>
    <message>
        <source>fenêtre « %@ » refermée</source>
        <translation>ventana «%@» cerrada</translation>
    </message>
    <message>
        <source>⚠︎ champ du nom introuvable dans l’inspecteur</source>
        <translation>⚠︎ campo del nombre no encontrado en el inspector</translation>
    </message>
    <message>
        <source>⚠︎ renommage refusé par Logic (« %@ »)</source>
        <translation>⚠︎ Logic rechazó el cambio de nombre («%@»)</translation>
    </message>
    <message>
        <source>couleur : menu Piste › Attribuer une couleur… indisponible</source>
        <translation>color: menú Pista › Asignar color de pista… no disponible</translation>
    </message>
    <message>
        <source>palette de couleurs introuvable</source>
        <translation>paleta de colores no encontrada</translation>
    </message>
    <message>
        <source>emplacement Kontakt introuvable dans l’inspecteur</source>
        <translation>ranura de Kontakt no encontrada en el inspector</translation>
    </message>
    <message>
        <source>✓ pile « %@ » rangée dans « %@ »</source>
        <translation>✓ pila «%@» colocada en «%@»</translation>
    </message>
    <message>
        <source>⚠︎ pile « %@ » : impossible de la ranger dans « %@ »</source>
        <translation>⚠︎ pila «%@»: no se pudo colocar en «%@»</translation>
    </message>
    <message>
        <source>Menu Piste › Nouvelle piste d’instrument logiciel introuvable.</source>
        <translation>No se encuentra el menú Pista › Nueva pista de instrumento de software.</translation>
    </message>
    <message>
        <source>✗ « %@ » : Logic n’a pas créé de nouvelle piste, patch non chargé (pour ne pas remplacer la piste précédente)</source>
        <translation>✗ «%@»: Logic no ha creado ninguna pista nueva, patch no cargado (para no sustituir la pista anterior)</translation>
    </message>
    <message>
        <source>Champ « Rechercher des sons » de la Bibliothèque introuvable (Présentation › Afficher la bibliothèque).</source>
        <translation>No se encuentra el campo «Buscar sonidos» de la biblioteca (Visualización › Mostrar biblioteca).</translation>
    </message>
    <message>
        <source>⚠︎ « %@ » : plusieurs patches portent ce nom, le premier de la liste a été pris</source>
        <translation>⚠︎ «%@»: varios patches llevan este nombre, se ha tomado el primero de la lista</translation>
    </message>
    <message>
        <source>✗ « %@ » : la piste n’a pas pris le nom du patch (chargement trop long ?)</source>
        <translation>✗ «%@»: la pista no ha tomado el nombre del patch (¿carga demasiado lenta?)</translation>
    </message>
    <message>
        <source>✗ « %@ » : introuvable par la recherche (champ : « %@ » ; lignes vues : %@)</source>
        <translation>✗ «%@»: la búsqueda no lo encuentra (campo: «%@»; filas vistas: %@)</translation>
    </message>
    <message>
        <source>  piste vide supprimée</source>
        <translation>  pista vacía eliminada</translation>
    </message>
    <message>
        <source>champ de recherche de la Bibliothèque introuvable : je vérifie qu’elle est affichée</source>
        <translation>no se encuentra el campo de búsqueda de la biblioteca: compruebo que se muestra</translation>
    </message>
    <message>
        <source>Logic ne répond plus à l’accessibilité. Quittez Logic (⌘Q), relancez-le, puis relancez la création.</source>
        <translation>Logic ya no responde a la accesibilidad. Salga de Logic (⌘Q), vuelva a abrirlo y luego vuelva a iniciar la creación.</translation>
    </message>
    <message>
        <source>menu de la Bibliothèque introuvable</source>
        <translation>no se encuentra el menú de la biblioteca</translation>
    </message>
</context>
</TS>
