<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Revenir au nom d’origine (%@)</source>
        <translation>Volver al nombre original (%@)</translation>
    </message>
    <message>
        <source>Choisissez une banque.</source>
        <translation>Elija un banco.</translation>
    </message>
    <message>
        <source>Choisissez un éditeur.</source>
        <translation>Elija un fabricante.</translation>
    </message>
    <message>
        <source>Créer les patches de cette banque (%lld)</source>
        <translation>Crear los patches de este banco (%lld)</translation>
    </message>
    <message>
        <source>SINE : quelques secondes, sans ouvrir Logic</source>
        <translation>SINE: unos segundos, sin abrir Logic</translation>
    </message>
    <message>
        <source>C’est un patch Apple : il ne peut pas être renommé. Renommer l’autre (s’il est à vous) règle le problème.</source>
        <translation>Es un patch de Apple: no se puede renombrar. Renombrar el otro (si es suyo) resuelve el problema.</translation>
    </message>
    <message>
        <source>Solution : ⚙︎ › Renommer mes patches en double (ajoute l’abréviation de la banque devant le nom).</source>
        <translation>Solución: ⚙︎ › Renombrar mis patches duplicados (añade la abreviatura del banco delante del nombre).</translation>
    </message>
    <message>
        <source>Nom en double : clique pour l’explication</source>
        <translation>Nombre duplicado: haga clic para ver la explicación</translation>
    </message>
    <message>
        <source>Nom en double</source>
        <translation>Nombre duplicado</translation>
    </message>
    <message>
        <source>Un autre patch porte exactement le même nom. Pour créer la piste, l’appli tape ce nom dans la recherche de la Bibliothèque de Logic, qui affiche alors plusieurs lignes identiques : c’est la première qui est chargée, peut-être pas celle-ci.</source>
        <translation>Otro patch lleva exactamente el mismo nombre. Para crear la pista, la app escribe este nombre en la búsqueda de la Biblioteca de Logic, que muestra entonces varias líneas idénticas: se carga la primera, quizá no esta.</translation>
    </message>
    <message>
        <source>Même nom :</source>
        <translation>Mismo nombre:</translation>
    </message>
    <message>
        <source>%lld patch(es)</source>
        <translation>%lld patch(es)</translation>
    </message>
    <message>
        <source>%lld banque(s)</source>
        <translation>%lld banco(s)</translation>
    </message>
    <message>
        <source>Tout décocher</source>
        <translation>Desmarcar todo</translation>
    </message>
    <message>
        <source>Tout cocher</source>
        <translation>Marcar todo</translation>
    </message>
    <message>
        <source>Replier</source>
        <translation>Plegar</translation>
    </message>
    <message>
        <source>Afficher les %lld autres</source>
        <translation>Mostrar los %lld restantes</translation>
    </message>
    <message>
        <source>%@ — instrument %@ sans patch : il sera chargé par le lecteur</source>
        <translation>%@ — instrumento %@ sin patch: lo cargará el reproductor</translation>
    </message>
    <message>
        <source>Pas encore de patch : %@ chargera l’instrument</source>
        <translation>Aún sin patch: %@ cargará el instrumento</translation>
    </message>
    <message>
        <source>Empreinte disponible : délais, gains et articulations mesurés</source>
        <translation>Huella disponible: retardos, ganancias y articulaciones medidos</translation>
    </message>
    <message>
        <source>Historique (%lld)</source>
        <translation>Historial (%lld)</translation>
    </message>
    <message>
        <source>Glissez un éditeur sur un autre pour les ranger ensemble (rien n’est déplacé sur le disque).</source>
        <translation>Arrastre un fabricante sobre otro para agruparlos (no se mueve nada en el disco).</translation>
    </message>
    <message>
        <source>%@, %lld patch(es) choisi(s)</source>
        <translation>%@, %lld patch(es) elegido(s)</translation>
    </message>
    <message>
        <source>Aucun patch ne correspond.</source>
        <translation>Ningún patch coincide.</translation>
    </message>
    <message>
        <source> — les %lld premiers, précisez votre recherche</source>
        <translation> — los %lld primeros, precise su búsqueda</translation>
    </message>
    <message>
        <source>Ouvrir l’éditeur</source>
        <translation>Abrir el fabricante</translation>
    </message>
    <message>
        <source>Général</source>
        <translation>General</translation>
    </message>
</context>
</TS>
