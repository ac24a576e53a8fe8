<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Modèle : %@</source>
        <translation>Modelo: %@</translation>
    </message>
    <message>
        <source>%lld piste(s)</source>
        <translation>%lld pista(s)</translation>
    </message>
    <message>
        <source>Créer un nouveau projet</source>
        <translation>Crear un proyecto nuevo</translation>
    </message>
    <message>
        <source>Création en cours…</source>
        <translation>Creando…</translation>
    </message>
    <message>
        <source>Créer dans Logic</source>
        <translation>Crear en Logic</translation>
    </message>
    <message>
        <source>Enregistrer comme modèle…</source>
        <translation>Guardar como modelo…</translation>
    </message>
    <message>
        <source>Tout vider</source>
        <translation>Vaciar todo</translation>
    </message>
    <message>
        <source>Cliquez pour sélectionner toute la famille</source>
        <translation>Haga clic para seleccionar toda la familia</translation>
    </message>
    <message>
        <source>Bus </source>
        <translation>Bus </translation>
    </message>
    <message>
        <source>%lld patch(es) prêt(s) pour votre template</source>
        <translation>%lld patch(es) listo(s) para su plantilla</translation>
    </message>
    <message>
        <source>Une Track Stack de sommation par famille</source>
        <translation>Un Track Stack de suma por familia</translation>
    </message>
    <message>
        <source>…avec une pile par banque à l’intérieur (Cordes › Berlin Strings)</source>
        <translation>…con una pila por banco dentro (Cuerdas › Berlin Strings)</translation>
    </message>
    <message>
        <source>Sortie des piles vers les stems (Bus 100 et plus)</source>
        <translation>Salida de las pilas hacia los stems (Bus 100 y siguientes)</translation>
    </message>
    <message>
        <source>Importer le modèle de stems s’il manque</source>
        <translation>Importar la plantilla de stems si falta</translation>
    </message>
    <message>
        <source>…avec les bus d’effets (Reverb 1-2, Délai, FX)</source>
        <translation>…con los buses de efectos (Reverb 1-2, Delay, FX)</translation>
    </message>
    <message>
        <source>Enregistrer en patch les instruments sans patch</source>
        <translation>Guardar como patch los instrumentos sin patch</translation>
    </message>
</context>
</TS>
