<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Emplacement introuvable : le disque de cette banque est peut-être débranché.</source>
        <translation>Ubicación no encontrada: puede que el disco de este banco esté desconectado.</translation>
    </message>
    <message>
        <source>Autorisez TesmoraTemplate dans Réglages Système › Confidentialité et sécurité › Accessibilité, puis relancez.</source>
        <translation>Autorice TesmoraTemplate en Ajustes del Sistema › Privacidad y seguridad › Accesibilidad y vuelva a empezar.</translation>
    </message>
    <message>
        <source>Autorisez TesmoraTemplate dans Réglages Système › Confidentialité et sécurité › Enregistrement de l’écran, puis relancez : il lit le nom des instruments dans leurs fenêtres.</source>
        <translation>Autorice TesmoraTemplate en Ajustes del Sistema › Privacidad y seguridad › Grabación de pantalla y vuelva a empezar: lee el nombre de los instrumentos en sus ventanas.</translation>
    </message>
    <message>
        <source>Erreur inattendue.</source>
        <translation>Error inesperado.</translation>
    </message>
    <message>
        <source>Durée : %@.</source>
        <translation>Duración: %@.</translation>
    </message>
    <message>
        <source>Kontakt 8 dans Template : %lld / %lld — %@</source>
        <translation>Kontakt 8 en Template: %lld / %lld — %@</translation>
    </message>
    <message>
        <source>%lld patch(es) Kontakt créé(s) sur %lld, sans Logic</source>
        <translation>%lld patch(es) de Kontakt creado(s) de %lld, sin Logic</translation>
    </message>
    <message>
        <source> (%lld existaient déjà)</source>
        <translation> (%lld ya existían)</translation>
    </message>
    <message>
        <source>. Non créés : </source>
        <translation>. No creados: </translation>
    </message>
    <message>
        <source>. %lld autre(s) instrument(s) (autres lecteurs) : relancez la création pour eux.</source>
        <translation>. %lld instrumento(s) más (otros reproductores): vuelva a lanzar la creación para ellos.</translation>
    </message>
    <message>
        <source>%lld patch(es) créé(s) sur %lld instrument(s)</source>
        <translation>%lld patch(es) creado(s) de %lld instrumento(s)</translation>
    </message>
    <message>
        <source>%lld piste(s) créée(s)</source>
        <translation>%lld pista(s) creada(s)</translation>
    </message>
    <message>
        <source>, %lld Track Stack(s)</source>
        <translation>, %lld Track Stack(s)</translation>
    </message>
    <message>
        <source>, %lld patch(es) enregistré(s) : la prochaine fois, ils se créeront en 1 à 2 secondes</source>
        <translation>, %lld patch(es) guardado(s): la próxima vez se crearán en 1 o 2 segundos</translation>
    </message>
    <message>
        <source>. Non créées : </source>
        <translation>. No creadas: </translation>
    </message>
    <message>
        <source>%lld patch(es) SINE créé(s) sur %lld</source>
        <translation>%lld patch(es) SINE creado(s) de %lld</translation>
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
        <translation>unos %lld min · Kontakt se abre en Template</translation>
    </message>
    <message>
        <source>Ne touchez ni à la souris ni au clavier</source>
        <translation>No toque el ratón ni el teclado</translation>
    </message>
    <message>
        <source>TesmoraTemplate travaille. Échap pour arrêter.</source>
        <translation>TesmoraTemplate está trabajando. Esc para detener.</translation>
    </message>
    <message>
        <source>Un projet porte déjà ce nom : choisis un autre nom.</source>
        <translation>Ya hay un proyecto con este nombre: elija otro nombre.</translation>
    </message>
    <message>
        <source>Projet créé en %@ : %lld piste(s), rangées dans leurs piles et routées vers les stems.</source>
        <translation>Proyecto creado en %@: %lld pista(s), colocadas en sus pilas y enrutadas a los stems.</translation>
    </message>
    <message>
        <source>%lld piste(s) vide(s) déplacée(s) vers les piles trop petites.</source>
        <translation>%lld pista(s) vacía(s) movida(s) a las pilas demasiado pequeñas.</translation>
    </message>
    <message>
        <source>Piles trop petites (ajoute des pistes vides dans le squelette orchestral) : </source>
        <translation>Pilas demasiado pequeñas (añada pistas vacías al esqueleto orquestal): </translation>
    </message>
    <message>
        <source>Non créés : </source>
        <translation>No creados: </translation>
    </message>
    <message>
        <source>Enregistré dans « %@ », sans ouvrir Logic.</source>
        <translation>Guardado en «%@», sin abrir Logic.</translation>
    </message>
    <message>
        <source>%lld instrument(s) sans patch</source>
        <translation>%lld instrumento(s) sin patch</translation>
    </message>
    <message>
        <source>Ces instruments ne peuvent pas être écrits directement dans le projet, il faut que leur plugin les charge dans Logic : </source>
        <translation>Estos instrumentos no pueden escribirse directamente en el proyecto, su plugin tiene que cargarlos en Logic: </translation>
    </message>
    <message>
        <source>« Build in Logic » les charge et, avec l’option « Enregistrer en patch », les enregistre : la prochaine fois, ils seront créés instantanément.</source>
        <translation>«Build in Logic» los carga y, con la opción «Guardar como patch», los guarda: la próxima vez se crearán al instante.</translation>
    </message>
    <message>
        <source>Créer sans eux</source>
        <translation>Crear sin ellos</translation>
    </message>
    <message>
        <source>Créer dans Logic</source>
        <translation>Crear en Logic</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>. Non lues : </source>
        <translation>. No leídas: </translation>
    </message>
    <message>
        <source>. À vérifier : </source>
        <translation>. Por revisar: </translation>
    </message>
    <message>
        <source>Rangement arrêté.</source>
        <translation>Ordenación detenida.</translation>
    </message>
    <message>
        <source>Choisissez au moins une action : Nom, Couleur ou Routing.</source>
        <translation>Elija al menos una acción: Nombre, Color o Routing.</translation>
    </message>
    <message>
        <source>Projet rangé : %lld piste(s) renommée(s), %lld routée(s)</source>
        <translation>Proyecto ordenado: %lld pista(s) renombrada(s), %lld enrutada(s)</translation>
    </message>
    <message>
        <source>, %lld sans instrument</source>
        <translation>, %lld sin instrumento</translation>
    </message>
    <message>
        <source>Modèle non enregistré : %@</source>
        <translation>Modelo no guardado: %@</translation>
    </message>
    <message>
        <source>Modèle illisible : %@</source>
        <translation>Modelo ilegible: %@</translation>
    </message>
    <message>
        <source>Modèle « %@ » : %lld patch(es) introuvable(s) : </source>
        <translation>Modelo «%@»: %lld patch(es) no encontrado(s): </translation>
    </message>
    <message>
        <source>La construction dans Logic n’est pas disponible dans cette version.</source>
        <translation>La construcción en Logic no está disponible en esta versión.</translation>
    </message>
    <message>
        <source>Le rangement de projet n’est pas disponible dans cette version.</source>
        <translation>La ordenación de proyectos no está disponible en esta versión.</translation>
    </message>
    <message>
        <source>Les patchs SINE ne peuvent pas être créés dans cette version.</source>
        <translation>Los patches SINE no pueden crearse en esta versión.</translation>
    </message>
</context>
</TS>
