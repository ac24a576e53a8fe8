<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Chercher un patch</source>
        <translation>Buscar un patch</translation>
    </message>
    <message>
        <source>Effacer la recherche</source>
        <translation>Borrar la búsqueda</translation>
    </message>
    <message>
        <source>Nom du modèle</source>
        <translation>Nombre del modelo</translation>
    </message>
    <message>
        <source>Par exemple : Orchestre Berlin complet</source>
        <translation>Por ejemplo: Orquesta Berlin completa</translation>
    </message>
    <message>
        <source>Enregistrer</source>
        <translation>Guardar</translation>
    </message>
    <message>
        <source>Annuler</source>
        <translation>Cancelar</translation>
    </message>
    <message>
        <source>Mon template</source>
        <translation>Mi plantilla</translation>
    </message>
    <message>
        <source>Cochez des patches à gauche : ils apparaissent ici, rangés par famille.</source>
        <translation>Marque patches a la izquierda: aparecen aquí, ordenados por familia.</translation>
    </message>
    <message>
        <source>Retirer tous les patches du template (les modèles enregistrés ne changent pas)</source>
        <translation>Quitar todos los patches de la plantilla (los modelos guardados no cambian)</translation>
    </message>
    <message>
        <source>Vider</source>
        <translation>Vaciar</translation>
    </message>
    <message>
        <source>Modèles</source>
        <translation>Modelos</translation>
    </message>
    <message>
        <source>Désélectionner</source>
        <translation>Deseleccionar</translation>
    </message>
    <message>
        <source>Retirer</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>%lld sélectionnée(s)</source>
        <translation>%lld seleccionada(s)</translation>
    </message>
    <message>
        <source>Projet écrit en moins d’une seconde : une pile par famille, une sous-pile par banque, déjà routées vers les stems. TesmoraDeck termine le projet dans Logic.</source>
        <translation>Proyecto escrito en menos de un segundo: una pila por familia, una subpila por banco, ya enrutadas hacia los stems. TesmoraDeck termina el proyecto en Logic.</translation>
    </message>
    <message>
        <source>Après le chargement dans Kontakt, la piste est enregistrée dans la Bibliothèque de Logic (Éditeur › Banque) : la prochaine fois, l’instrument se crée en 1 à 2 secondes, déjà réglé.</source>
        <translation>Tras cargarse en Kontakt, la pista se guarda en la Biblioteca de Logic (Fabricante › Banco): la próxima vez, el instrumento se crea en 1 o 2 segundos, ya ajustado.</translation>
    </message>
    <message>
        <source>Ouvrir dans Logic</source>
        <translation>Abrir en Logic</translation>
    </message>
    <message>
        <source>Décochez pour créer plusieurs templates à la suite sans ouvrir Logic : chaque projet est simplement enregistré.</source>
        <translation>Desmarque para crear varias plantillas seguidas sin abrir Logic: cada proyecto simplemente se guarda.</translation>
    </message>
    <message>
        <source>Astuce : coupe le réseau (Wi-Fi ou Ethernet) pendant la création, elle sera plus rapide et plus stable (Kontakt 8 interroge sa boutique en ligne à chaque chargement).</source>
        <translation>Consejo: desconecte la red (Wi-Fi o Ethernet) durante la creación, será más rápida y estable (Kontakt 8 consulta su tienda en línea en cada carga).</translation>
    </message>
    <message>
        <source>Plus rapide : une fois pour toutes, dans Logic : Piste › Nouvelles pistes…, Instrument logiciel, menu Instrument : « Tranche de console vide ». Sinon chaque nouvelle piste ouvre d’abord l’instrument par défaut (souvent Kontakt) avant le bon patch.</source>
        <translation>Más rápido: de una vez por todas, en Logic: Pista › Nuevas pistas…, Instrumento de software, menú Instrumento: «Canal vacío». Si no, cada pista nueva abre primero el instrumento por omisión (a menudo Kontakt) antes del patch correcto.</translation>
    </message>
    <message>
        <source>Masquer (ces astuces restent dans l’aide)</source>
        <translation>Ocultar (estos consejos siguen en la ayuda)</translation>
    </message>
    <message>
        <source>Étape 2 : Mon template</source>
        <translation>Paso 2: Mi plantilla</translation>
    </message>
    <message>
        <source>Ranger le projet ouvert dans Logic</source>
        <translation>Ordenar el proyecto abierto en Logic</translation>
    </message>
    <message>
        <source>Chaque piste prend le nom de son instrument et la couleur de sa famille, et part vers son stem. Les pistes que vous avez nommées gardent leur nom.</source>
        <translation>Cada pista toma el nombre de su instrumento y el color de su familia, y va a su stem. Las pistas que usted nombró conservan su nombre.</translation>
    </message>
    <message>
        <source>Ranger le projet</source>
        <translation>Ordenar el proyecto</translation>
    </message>
    <message>
        <source>Rangement en cours…</source>
        <translation>Ordenando…</translation>
    </message>
    <message>
        <source>Nom</source>
        <translation>Nombre</translation>
    </message>
    <message>
        <source>Couleur</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>Routing</source>
        <translation>Ruteo</translation>
    </message>
</context>
</TS>
