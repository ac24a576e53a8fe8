<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Diagnostic impossible à écrire sur le Bureau.</source>
        <translation>No se pudo escribir el diagnóstico en el Escritorio.</translation>
    </message>
    <message>
        <source>Choisissez le fichier « empreintes.json » reçu de TesmoraAudio, ou le dossier qui le contient.</source>
        <translation>Elija el archivo «empreintes.json» recibido de TesmoraAudio, o la carpeta que lo contiene.</translation>
    </message>
    <message>
        <source>Mettre à jour</source>
        <translation>Actualizar</translation>
    </message>
    <message>
        <source>Empreintes mises à jour : %lld instrument(s).</source>
        <translation>Huellas actualizadas: %lld instrumento(s).</translation>
    </message>
    <message>
        <source>Familles</source>
        <translation>Familias</translation>
    </message>
    <message>
        <source>Éditeurs</source>
        <translation>Fabricantes</translation>
    </message>
    <message>
        <source>Patches</source>
        <translation>Patches</translation>
    </message>
    <message>
        <source>Libraries</source>
        <translation>Librerías</translation>
    </message>
    <message>
        <source>Mes patchs</source>
        <translation>Mis patches</translation>
    </message>
    <message>
        <source>Avancé</source>
        <translation>Avanzado</translation>
    </message>
    <message>
        <source>Afficher comme un client (captures, vidéos)</source>
        <translation>Mostrar como un cliente (capturas, vídeos)</translation>
    </message>
    <message>
        <source>Actualiser la bibliothèque</source>
        <translation>Actualizar la biblioteca</translation>
    </message>
    <message>
        <source>Renommer mes patches en double (%lld)…</source>
        <translation>Renombrar mis patches duplicados (%lld)…</translation>
    </message>
    <message>
        <source>Modifier le modèle de stems dans Logic…</source>
        <translation>Editar la plantilla de stems en Logic…</translation>
    </message>
    <message>
        <source>Modifier les bus d’effets (Reverb, Delay, FX) dans Logic…</source>
        <translation>Editar los buses de efectos (Reverb, Delay, FX) en Logic…</translation>
    </message>
    <message>
        <source>Ouvrir le dossier des modèles</source>
        <translation>Abrir la carpeta de plantillas</translation>
    </message>
    <message>
        <source>Revenir aux modèles d’origine</source>
        <translation>Volver a las plantillas originales</translation>
    </message>
    <message>
        <source>Ouvrir le dossier des logos</source>
        <translation>Abrir la carpeta de logotipos</translation>
    </message>
    <message>
        <source>Récupérer à nouveau les logos des sites</source>
        <translation>Volver a obtener los logotipos de los sitios web</translation>
    </message>
    <message>
        <source>Mettre à jour les empreintes…</source>
        <translation>Actualizar las huellas…</translation>
    </message>
    <message>
        <source>Diagnostic pour le support…</source>
        <translation>Diagnóstico para el soporte…</translation>
    </message>
    <message>
        <source>Licences tierces…</source>
        <translation>Licencias de terceros…</translation>
    </message>
    <message>
        <source>Modèles de stems et d’effets</source>
        <translation>Plantillas de stems y efectos</translation>
    </message>
    <message>
        <source>Renommer %lld patch(es) en double ?</source>
        <translation>¿Renombrar %lld patch(es) duplicado(s)?</translation>
    </message>
</context>
</TS>
