<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es" sourcelanguage="fr">
<context>
    <name>TesmoraTemplate</name>
    <message>
        <source>TesmoraTemplate</source>
        <translation>TesmoraTemplate</translation>
    </message>
    <message>
        <source>Réglages</source>
        <translation>Ajustes</translation>
    </message>
    <message>
        <source>Mes patches</source>
        <translation>Mis patches</translation>
    </message>
    <message>
        <source>Mon template</source>
        <translation>Mi plantilla</translation>
    </message>
    <message>
        <source>Construire dans Logic</source>
        <translation>Construir en Logic</translation>
    </message>
    <message>
        <source>Ranger le projet</source>
        <translation>Ordenar el proyecto</translation>
    </message>
    <message>
        <source>Créez d’abord des patches à l’étape 1.</source>
        <translation>Cree primero patches en el paso 1.</translation>
    </message>
    <message>
        <source>Patches : ceux de votre Bibliothèque Logic. Libraries : les instruments trouvés sur vos disques qui n’ont pas encore de patch.</source>
        <translation>Patches: los de su biblioteca de Logic. Librerías: los instrumentos encontrados en sus discos que aún no tienen patch.</translation>
    </message>
    <message>
        <source>Ranger par éditeur, ou par famille d’instruments (Cordes, Cuivres, Bois…)</source>
        <translation>Ordenar por fabricante o por familia de instrumentos (Cuerdas, Metales, Maderas…)</translation>
    </message>
    <message>
        <source>Recherche</source>
        <translation>Búsqueda</translation>
    </message>
    <message>
        <source>L’abréviation de la banque est ajoutée devant le nom (« BS Full Strings »), dans la Bibliothèque de Logic. Les patches Apple ne peuvent pas être renommés : seuls les vôtres changent. Un journal permet de revenir en arrière. Redémarrez Logic ensuite.</source>
        <translation>La abreviatura del banco se añade delante del nombre («BS Full Strings»), en la biblioteca de Logic. Los patches de Apple no se pueden renombrar: solo cambian los suyos. Un registro permite volver atrás. Reinicie Logic después.</translation>
    </message>
    <message>
        <source>Renommer</source>
        <translation>Renombrar</translation>
    </message>
    <message>
        <source>Renommer la banque</source>
        <translation>Renombrar el banco</translation>
    </message>
    <message>
        <source>Seul le nom affiché dans Template change : le dossier et les patches ne sont pas renommés sur le disque.</source>
        <translation>Solo cambia el nombre que muestra Template: la carpeta y los patches no se renombran en el disco.</translation>
    </message>
    <message>
        <source>Nom de la banque</source>
        <translation>Nombre del banco</translation>
    </message>
    <message>
        <source>Montrer aussi les instruments qui ont déjà un patch</source>
        <translation>Mostrar también los instrumentos que ya tienen un patch</translation>
    </message>
    <message>
        <source>L’instrument est alors chargé par Kontakt tel qu’il est sur le disque, sans les réglages de son patch.</source>
        <translation>Kontakt carga entonces el instrumento tal como está en el disco, sin los ajustes de su patch.</translation>
    </message>
    <message>
        <source>Instruments avec patch : création ultra-rapide</source>
        <translation>Instrumentos con patch: creación ultrarrápida</translation>
    </message>
    <message>
        <source>Avec un patch, chaque piste se crée en 1 à 2 secondes, déjà réglée (nom, couleur, icône, sortie, corrections). Pour tes instruments qui n’en ont pas encore (onglet Libraries), prends le temps de les enregistrer en patch une fois : c’est un peu long la première fois, mais tu gagnes ensuite ce temps à chaque nouveau projet.</source>
        <translation>Con un patch, cada pista se crea en 1 a 2 segundos, ya ajustada (nombre, color, icono, salida, correcciones). Para sus instrumentos que aún no lo tienen (pestaña Librerías), tómese el tiempo de guardarlos como patch una vez: la primera vez tarda un poco, pero luego recupera ese tiempo en cada proyecto nuevo.</translation>
    </message>
    <message>
        <source>Créer des patchs</source>
        <translation>Crear patches</translation>
    </message>
    <message>
        <source>• En quelques secondes : SINE, banques Kontakt ouvertes, bibliothèques NKS (Spitfire, UJAM…), Serum, Pigments, Keyscape et les autres instruments pris en charge.</source>
        <translation>• En unos segundos: SINE, bancos de Kontakt abiertos, librerías NKS (Spitfire, UJAM…), Serum, Pigments, Keyscape y los demás instrumentos compatibles.</translation>
    </message>
    <message>
        <source>• Banques Kontakt protégées ou d’ancien format : Template ouvre votre Kontakt 8 dans sa propre fenêtre et crée les patches tout seul (Developer Options activées dans Kontakt). Ne touchez pas à la souris pendant la création.</source>
        <translation>• Bancos de Kontakt protegidos o de formato antiguo: Template abre su Kontakt 8 en su propia ventana y crea los patches por sí solo (Developer Options activadas en Kontakt). No toque el ratón durante la creación.</translation>
    </message>
    <message>
        <source>• Autres lecteurs (VSL, UVI…) : dans TesmoraDeck, utilisez « Capturer les sons en patches ». Ils apparaissent ensuite dans « Mes patchs ».</source>
        <translation>• Otros reproductores (VSL, UVI…): en TesmoraDeck, use «Capturar los sonidos en patches». Aparecerán después en «Mis patches».</translation>
    </message>
    <message>
        <source>Une fois en patch, chaque instrument se crée instantanément, déjà réglé.</source>
        <translation>Una vez en patch, cada instrumento se crea al instante, ya ajustado.</translation>
    </message>
</context>
</TS>
