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
        <translation>Están en la Biblioteca de Logic (usa «Actualizar biblioteca» si aún no aparecen).</translation>
    </message>
</context>
</TS>
