<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>Mes banques</source>
        <translation>Mis bancos</translation>
    </message>
    <message>
        <source>Banques trouvées sur vos disques, d’après les noms des dossiers et des fichiers.</source>
        <translation>Bancos encontrados en sus discos, según los nombres de las carpetas y de los archivos.</translation>
    </message>
    <message>
        <source>Ajouter un dossier…</source>
        <translation>Añadir una carpeta…</translation>
    </message>
    <message>
        <source>Fermer</source>
        <translation>Cerrar</translation>
    </message>
    <message>
        <source>Retirer</source>
        <translation>Quitar</translation>
    </message>
    <message>
        <source>Banque, éditeur ou instrument</source>
        <translation>Banco, fabricante o instrumento</translation>
    </message>
    <message>
        <source>Empreinte : TesmoraAudio a déjà mesuré cet instrument (délais, gains, articulations). Son patch est créé déjà réglé, et TesmoraDeck le reconnaît tout de suite.</source>
        <translation>Huella: TesmoraAudio ya midió este instrumento (retardos, ganancias, articulaciones). Su patch se crea ya ajustado y TesmoraDeck lo reconoce enseguida.</translation>
    </message>
    <message>
        <source>Seuls les instruments qui n’ont pas encore de patch sont listés : une banque déjà créée n’apparaît plus.</source>
        <translation>Solo se listan los instrumentos que aún no tienen patch: un banco ya creado deja de aparecer.</translation>
    </message>
    <message>
        <source>Banques Kontakt protégées ou d’ancien format : cochez celles dont vous voulez les patches, puis cliquez « Créer les patches ». Kontakt 8 s’ouvre dans Template et crée chaque patch, sans Logic. Ne touchez pas à la souris pendant la création.</source>
        <translation>Bancos Kontakt protegidos o de formato antiguo: marque aquellos cuyos patches desea y haga clic en «Crear los patches». Kontakt 8 se abre dentro de Template y crea cada patch, sin Logic. No toque el ratón durante la creación.</translation>
    </message>
    <message>
        <source>Aucune analyse pour l’instant. Cliquez sur « Analyser les disques » : Template parcourt vos disques et les dossiers de vos banques, sans rien modifier.</source>
        <translation>Todavía no hay ningún análisis. Haga clic en «Analizar los discos»: Template recorre sus discos y las carpetas de sus bancos sin modificar nada.</translation>
    </message>
    <message>
        <source>Tout décocher</source>
        <translation>Desmarcar todo</translation>
    </message>
    <message>
        <source>Arrêter</source>
        <translation>Detener</translation>
    </message>
    <message>
        <source>Analyser les disques</source>
        <translation>Analizar los discos</translation>
    </message>
    <message>
        <source>macOS a refusé l’accès à : %@. Ouvrez Réglages Système &gt; Confidentialité et sécurité &gt; Accès complet au disque, activez TesmoraTemplate, puis relancez l’analyse.</source>
        <translation>macOS denegó el acceso a: %@. Abra Ajustes del Sistema &gt; Privacidad y seguridad &gt; Acceso total al disco, active TesmoraTemplate y vuelva a lanzar el análisis.</translation>
    </message>
    <message>
        <source>Dossiers ajoutés : %@</source>
        <translation>Carpetas añadidas: %@</translation>
    </message>
    <message>
        <source>Parcouru : %@</source>
        <translation>Recorrido: %@</translation>
    </message>
    <message>
        <source>%lld banque(s) cochée(s) · %lld patch(es)</source>
        <translation>%lld banco(s) marcado(s) · %lld patch(es)</translation>
    </message>
    <message>
        <source>Créer les patches (%lld)</source>
        <translation>Crear los patches (%lld)</translation>
    </message>
    <message>
        <source>%lld instr.</source>
        <translation>%lld instr.</translation>
    </message>
    <message>
        <source>%lld empreinte(s)</source>
        <translation>%lld huella(s)</translation>
    </message>
    <message>
        <source>%lld patch(es) à créer</source>
        <translation>%lld patch(es) por crear</translation>
    </message>
    <message>
        <source>Template ne sait pas encore créer les patches de cette banque.</source>
        <translation>Template aún no sabe crear los patches de este banco.</translation>
    </message>
    <message>
        <source>Empreinte disponible : délais, gains et articulations mesurés</source>
        <translation>Huella disponible: retardos, ganancias y articulaciones medidos</translation>
    </message>
    <message>
        <source>Pas encore d’empreinte</source>
        <translation>Aún sin huella</translation>
    </message>
    <message>
        <source>… et %lld autres</source>
        <translation>… y %lld más</translation>
    </message>
</context>
</TS>
