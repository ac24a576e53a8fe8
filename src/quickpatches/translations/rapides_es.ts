<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Kontakt 8 dans Template · quelques secondes par son</source>
        <translation>Kontakt 8 en Template · unos segundos por sonido</translation>
    </message>
    <message>
        <source>Kontakt 8 s’ouvre dans Template et crée les patches tout seul.</source>
        <translation>Kontakt 8 se abre en Template y crea los patches por sí solo.</translation>
    </message>
    <message>
        <source>Ancien format Kontakt : Kontakt 8 s’ouvre dans Template et crée les patches tout seul. Ne touchez pas à la souris pendant la création.</source>
        <translation>Formato antiguo de Kontakt: Kontakt 8 se abre en Template y crea los patches por sí solo. No toque el ratón durante la creación.</translation>
    </message>
    <message>
        <source>Créer %ld patch(es)</source>
        <translation>Crear %ld patch(es)</translation>
    </message>
    <message>
        <source>%ld patch(es) créé(s)</source>
        <translation>%ld patch(es) creado(s)</translation>
    </message>
    <message>
        <source>%ld avec empreinte</source>
        <translation>%ld con huella</translation>
    </message>
    <message>
        <source>%ld déjà présent(s)</source>
        <translation>%ld ya presente(s)</translation>
    </message>
    <message>
        <source>%ld existaient déjà</source>
        <translation>%ld ya existían</translation>
    </message>
    <message>
        <source>%ld erreur(s) : %@</source>
        <translation>%ld error(es): %@</translation>
    </message>
    <message>
        <source>… et %lld autres</source>
        <translation>… y %lld más</translation>
    </message>
    <message>
        <source>Ils sont dans la Bibliothèque de Logic (fais « Actualiser la bibliothèque » s’ils n’y sont pas encore).</source>
        <translation>Están en la Biblioteca de Logic (use «Actualizar biblioteca» si aún no aparecen).</translation>
    </message>
    <message>
        <source>Une création est déjà en cours : attends qu’elle se termine.</source>
        <translation>Ya hay una creación en curso: espere a que termine.</translation>
    </message>
    <message>
        <source>Autorisez TesmoraTemplate dans Réglages Système ▸ Confidentialité ▸ Accessibilité.</source>
        <translation>Autorice TesmoraTemplate en Ajustes del Sistema ▸ Privacidad ▸ Accesibilidad.</translation>
    </message>
    <message>
        <source>Autorisez TesmoraTemplate dans Réglages Système ▸ Confidentialité ▸ Enregistrement de l’écran, puis relancez l’appli.</source>
        <translation>Autorice TesmoraTemplate en Ajustes del Sistema ▸ Privacidad ▸ Grabación de pantalla y vuelva a abrir la app.</translation>
    </message>
    <message>
        <source>Rien à créer pour cette banque.</source>
        <translation>Nada que crear para este banco.</translation>
    </message>
    <message>
        <source>Où est l’application Kontakt 8 (autonome) ?</source>
        <translation>¿Dónde está la aplicación Kontakt 8 (independiente)?</translation>
    </message>
    <message>
        <source>Kontakt 8 (application autonome) introuvable.</source>
        <translation>No se encuentra Kontakt 8 (aplicación independiente).</translation>
    </message>
    <message>
        <source>Le ré-enregistrement automatique demande Kontakt 8 (version trouvée : %@). Ces banques restent dans la liste du bas, créées par Logic.</source>
        <translation>El re-guardado automático necesita Kontakt 8 (versión encontrada: %@). Estos bancos se quedan en la lista de abajo, creados por Logic.</translation>
    </message>
    <message>
        <source>Template va ouvrir Kontakt 8 et lancer « Batch resave » sur une copie des instruments : vos banques ne sont pas modifiées. Ensuite les patches sont fabriqués sans Logic.

Ne touchez ni à la souris ni au clavier pendant l’opération (quelques minutes).</source>
        <translation>Template abrirá Kontakt 8 y ejecutará «Batch resave» sobre una copia de los instrumentos: sus bancos no se modifican. Después los patches se fabrican sin Logic.

No toque el ratón ni el teclado durante la operación (unos minutos).</translation>
    </message>
    <message>
        <source>%ld instruments au plus par passage : relance ensuite pour les suivants.</source>
        <translation>%ld instrumentos como máximo por pasada: vuelva a lanzar después para los siguientes.</translation>
    </message>
    <message>
        <source>Ré-enregistrer %ld instrument(s) avec Kontakt</source>
        <translation>Re-guardar %ld instrumento(s) con Kontakt</translation>
    </message>
    <message>
        <source>Démarrer</source>
        <translation>Iniciar</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Kontakt 8 dans Template : %lld / %lld — %@</source>
        <translation>Kontakt 8 en Template: %lld / %lld — %@</translation>
    </message>
    <message>
        <source>Préparation…</source>
        <translation>Preparando…</translation>
    </message>
    <message>
        <source>Fabrication des patches…</source>
        <translation>Fabricando los patches…</translation>
    </message>
    <message>
        <source>copie introuvable</source>
        <translation>copia no encontrada</translation>
    </message>
    <message>
        <source>Le ré-enregistrement par Kontakt s’est arrêté</source>
        <translation>El re-guardado con Kontakt se ha detenido</translation>
    </message>
    <message>
        <source>Vos banques n’ont pas été modifiées. Un rapport (étapes et captures de l’écran de Kontakt) permet de rendre Template compatible avec votre version de Kontakt.</source>
        <translation>Sus bancos no se han modificado. Un informe (pasos y capturas de la pantalla de Kontakt) permite hacer Template compatible con su versión de Kontakt.</translation>
    </message>
    <message>
        <source>Créer le rapport sur le Bureau</source>
        <translation>Crear el informe en el Escritorio</translation>
    </message>
</context>
</TS>
